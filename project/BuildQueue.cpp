/*
 * Runs one build's tools in order on the build thread and reports to the window only through posts
 * tagged with the cookie. Start moves the queue into the thread's function, which runs ThreadProc
 * and then deletes the queue. A stop seen between tools, or by the running tool, cancels the
 * build; a tool whose Run fails ends it as failed. In every case the totals line and
 * BUILD_FINISHED are posted before the done event is set.
 */
#include "project/BuildQueue.h"

#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "project/CmdLineTool.h"

#include <algorithm>
#include <climits>

CBuildQueue::CBuildQueue(platform::PostTarget window, uint64_t cookie,
                         std::shared_ptr<platform::ManualResetEvent> stop,
                         std::shared_ptr<platform::ManualResetEvent> done)
    : m_window(std::move(window)), m_cookie(cookie), m_stopEvent(std::move(stop)),
      m_doneEvent(std::move(done)) {}

CBuildQueue::~CBuildQueue() = default;

void CBuildQueue::AddTool(std::unique_ptr<CCmdLineTool> tool) {
    // The tool reaches the working folder through this back pointer; the queue owns the tool, so
    // the pointer stays valid while the tool lives.
    tool->SetQueue(this);
    m_tools.push_back(std::move(tool));
}

bool CBuildQueue::Start(std::unique_ptr<CBuildQueue> queue, const std::string& workingFolder,
                        platform::WorkerThread& thread) {
    // Set before the thread starts, so the tools see it from the first run on.
    queue->m_workingFolder = workingFolder;
    thread.Start([owned = std::move(queue)]() mutable {
        owned->ThreadProc();
        // The queue and its tools are deleted on the build thread, so the owner's join also waits
        // for that deletion.
        owned.reset();
    });
    return true;
}

namespace {

int AddSaturated(int total, int count) {
    if (count <= 0)
        return total;
    // Checked before adding, so no signed overflow happens: a total of INT_MAX-2 plus 5 gives
    // INT_MAX.
    return total > INT_MAX - count ? INT_MAX : total + count;
}

} // namespace

void CBuildQueue::AddCounts(int errors, int warnings) {
    m_errors = AddSaturated(m_errors, errors);
    m_warnings = AddSaturated(m_warnings, warnings);
}

void CBuildQueue::GetCounts(int& errors, int& warnings) const {
    errors = m_errors;
    warnings = m_warnings;
}

void CBuildQueue::PostNotify(uint32_t message, uint64_t wParam,
                             std::unique_ptr<std::string> text) const {
    m_window.Post(message, wParam, static_cast<int64_t>(m_cookie), std::move(text));
}

void CBuildQueue::PostText(uint32_t message, std::string text) const {
    PostNotify(message, 0, std::make_unique<std::string>(std::move(text)));
}

uint16_t CBuildQueue::Flags() const {
    uint16_t flags = msg::CountFlags(m_errors, m_warnings);
    if (m_cancelled)
        flags |= msg::BUILD_FLAG_CANCELLED;
    return flags;
}

void CBuildQueue::Cancel() {
    // A stopped build counts as a failed one, so its totals never read as
    // a clean build and nothing is reloaded from what it left.
    m_cancelled = true;
    m_errors = std::max(m_errors, 1);
    PostStatus(msg::BUILD_CANCELLED);
    PostText(msg::WM_BUILD_OUTPUT, kStoppedText);
}

void CBuildQueue::PostStatus(uint16_t code) const {
    PostNotify(msg::WM_BUILD_ACTION, msg::BuildParam(code, Flags()));
}

int CBuildQueue::ThreadProc() {
    m_errors = 0;
    m_warnings = 0;
    m_cancelled = false;
    PostStatus(msg::BUILD_STARTED);
    for (const auto& tool : m_tools) {
        // A stop set between runs starts no further tool.
        if (m_stopEvent->IsSet()) {
            Cancel();
            break;
        }
        // A failed run is not a cancel: no BUILD_CANCELLED is posted and the counts stay as they
        // are.
        if (!tool->Run()) {
            m_failed = true;
            break;
        }
        if (tool->WasStopped()) {
            Cancel();
            break;
        }
    }
    PostText(msg::WM_BUILD_OUTPUT,
             platform::Format("%d errors, %d warnings", m_errors, m_warnings));
    PostStatus(msg::BUILD_FINISHED);
    const int result = m_failed ? 1 : 0;
    // Set only after the last post, so an owner that waits on it sees every message already
    // posted.
    m_doneEvent->Set();
    return result;
}
