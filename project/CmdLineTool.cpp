/*
 * Runs one console tool for a build and turns what it prints into posts to the build queue. Run
 * resets the per-run counts and flags, then calls OnStart, Execute and OnEnd in that order.
 * Execute starts the command line with its output going to a temporary capture file and waits.
 * Only after the process ends does it read that file line by line into the virtual OnOutputLine.
 * Every post goes through PostNotify and is dropped when no queue is set.
 */
#include "project/CmdLineTool.h"

#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Scan.h"
#include "platform/SystemError.h"
#include "platform/TextFileReader.h"
#include "platform/WindowMessages.h"
#include "project/BuildQueue.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

// The first four captured lines, counted from 1, are the banner that HandleToolOutputLine drops.
constexpr int kBannerLines = 4;

// Removes the capture file on every way out of a run.
class CaptureFile {
public:
    CaptureFile() = default;
    // The path is kept even when open fails, so a file that was created is still removed here.
    ~CaptureFile() {
        if (m_descriptor >= 0)
            close(m_descriptor);
        if (!m_path.empty())
            platform::RemoveFile(m_path);
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    bool Create(const std::string& folder, std::string& error) {
        // An empty folder means the current directory. On failure the path is cleared so the
        // destructor removes nothing, and the platform's message is replaced by a fixed one.
        if (!platform::CreateTemporaryFile(folder.empty() ? "." : folder, "MSP", m_path, error)) {
            m_path.clear();
            error = "Could not create temp tool files";
            return false;
        }
        m_descriptor = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        if (m_descriptor < 0) {
            error = platform::SystemErrorText(errno);
            return false;
        }
        return true;
    }
    int Descriptor() const { return m_descriptor; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_descriptor = -1;
};

// What "%d" of the C library's scanf accepts, clamped instead of overflowing.
bool ScanInt(std::string_view text, std::size_t& at, int& value) {
    // Saturate clamps an out-of-range number to the int range instead of failing. at moves past
    // what was consumed, and nothing consumed means no number.
    const std::size_t used =
        platform::ScanDecimal(text.substr(at), value, platform::ScanOverflow::Saturate);
    at += used;
    return used != 0;
}

// A format blank matches any run of white space, including none.
void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && platform::IsScanSpace(text[at]))
        ++at;
}

bool Literal(std::string_view text, std::size_t& at, std::string_view word) {
    if (text.substr(at, word.size()) != word)
        return false;
    at += word.size();
    return true;
}

// Reads the two counts the way scanf("%d errors, %d warnings") does: both
// numbers converted is a match, whatever follows.
bool ScanSummary(std::string_view line, int& errors, int& warnings) {
    // For "3 errors, 1 warnings": first is 3, the blank is skipped, "errors," matches and second
    // is 1. Text after the second number is never looked at. errors and warnings are left
    // untouched unless both numbers convert.
    std::size_t at = 0;
    int first = 0, second = 0;
    if (!ScanInt(line, at, first))
        return false;
    SkipSpace(line, at);
    if (!Literal(line, at, "errors,"))
        return false;
    SkipSpace(line, at);
    if (!ScanInt(line, at, second))
        return false;
    errors = first;
    warnings = second;
    return true;
}

} // namespace

// A line with a file is the text, a NUL, then detail; FromPost splits it again at the last NUL.
std::string BuildLine::PostText() const {
    if (file == File::None)
        return text;
    std::string packed = text;
    packed += '\0';
    packed += detail;
    return packed;
}

// With wParam 1, "x.asm(4): bad\0/src/x.asm" gives text "x.asm(4): bad", file Found and detail
// "/src/x.asm". Any other wParam, or a text with no NUL, gives the whole text as a plain line with
// file None.
BuildLine BuildLine::FromPost(uint64_t wParam, std::string text) {
    BuildLine line;
    const auto separator = text.rfind('\0');
    if ((wParam != uint64_t(File::Found) && wParam != uint64_t(File::NotFound)) ||
        separator == std::string::npos) {
        line.text = std::move(text);
        return line;
    }
    line.file = static_cast<File>(wParam);
    line.detail = text.substr(separator + 1);
    text.resize(separator);
    line.text = std::move(text);
    return line;
}

std::string CCmdLineTool::GetCommandLine() const {
    return platform::QuoteCommandLineArgument(m_executable) + " " + m_arguments;
}

// Resetting first makes the start status show zero counts and keeps anything from an earlier run
// out of this one. A false OnStart skips the process but still reaches OnEnd and returns true.
bool CCmdLineTool::Run() {
    m_errors = 0;
    m_warnings = 0;
    m_sawSummary = false;
    m_runFailed = false;
    m_stopped = false;
    if (!OnStart()) {
        OnEnd();
        return true;
    }
    int exitCode = -1;
    const bool ran = Execute(exitCode);
    // A run that went wrong counts as an error even where the tool said
    // nothing of it, so that its step is never taken for a good one: the
    // linker is skipped after it and the build ends flagged with errors.
    if (!ran || m_runFailed)
        m_errors = std::max(m_errors, 1);
    // OnEnd comes after the floor of one error, so the finished status and the queue's totals both
    // include it.
    OnEnd();
    return ran;
}

bool CCmdLineTool::Execute(int& exitCode) {
    exitCode = -1;
    m_exitCode = -1;
    // Without a queue the process gets an empty folder, and the capture file is created in ".".
    const std::string folder = m_queue != nullptr ? m_queue->GetDirectory() : std::string();
    CaptureFile capture;
    std::string error;
    if (!capture.Create(folder, error)) {
        PostError(error);
        return false;
    }
    platform::ProcessOutcome outcome;
    // The build's stop ends the tool instead of waiting for it.
    platform::ManualResetEvent* stop = m_queue != nullptr ? m_queue->GetStopEvent() : nullptr;
    if (!platform::RunProcessAndWait(platform::SplitCommandLine(GetCommandLine()), folder,
                                     capture.Descriptor(), outcome, error, stop)) {
        PostError(platform::Format("Unable to launch tool process %s", m_executable.c_str()));
        return false;
    }
    // ReadOutput runs before the outcome checks so that a summary line has set m_sawSummary before
    // it is tested. Lines are read even when the process was stopped or killed.
    exitCode = m_exitCode = outcome.exitCode;
    ReadOutput(capture.Path());
    // A tool the user stopped is no failed run: the build ends cancelled.
    if (outcome.stopped) {
        m_stopped = true;
    } else if (!outcome.exited) {
        PostError(platform::Format("Tool process %s was ended by signal %d", m_executable.c_str(),
                                   outcome.signal));
        m_runFailed = true;
    } else if (ReportsSummary() && !m_sawSummary) {
        PostError(platform::Format("Tool process %s ended without its summary line",
                                   m_executable.c_str()));
        m_runFailed = true;
    }
    return true;
}

// Lines are numbered from 1 in read order. A read failure partway through posts its error after
// the lines already handed on.
void CCmdLineTool::ReadOutput(const std::string& capturePath) {
    platform::TextFileReader reader;
    if (!reader.Open(capturePath)) {
        PostError(reader.Error());
        return;
    }
    std::string line;
    int number = 0;
    while (reader.ReadLine(line))
        OnOutputLine(++number, std::make_unique<std::string>(line));
    if (reader.Failed())
        PostError(reader.Error());
}

bool CCmdLineTool::OnStart() {
    PostToolStatus(msg::TOOL_STARTED);
    return true;
}

bool CCmdLineTool::OnEnd() {
    PostToolStatus(msg::TOOL_FINISHED);
    if (m_queue != nullptr)
        m_queue->AddCounts(m_errors, m_warnings);
    return true;
}

bool CCmdLineTool::OnOutputLine(int, std::unique_ptr<std::string> line) {
    PostNotify(msg::WM_BUILD_OUTPUT, 0, std::move(line));
    return true;
}

// The summary line is not posted, and when several match, the last one read sets the counts. Every
// other line past the banner goes to PostToolLine.
bool CCmdLineTool::HandleToolOutputLine(int lineNumber, std::unique_ptr<std::string> line) {
    if (lineNumber <= kBannerLines)
        return true;
    int errors = 0, warnings = 0;
    if (ScanSummary(*line, errors, warnings)) {
        m_errors = errors;
        m_warnings = warnings;
        m_sawSummary = true;
        return true;
    }
    PostToolLine(std::move(line));
    return true;
}

void CCmdLineTool::PostToolLine(std::unique_ptr<std::string> line) {
    PostNotify(msg::WM_BUILD_OUTPUT, 0, std::move(line));
}

void CCmdLineTool::PostToolStatus(uint16_t code) {
    // The code is packed with the current counts, so the start status carries the counts Run just
    // reset.
    PostNotify(msg::WM_BUILD_TOOL_STATUS,
               msg::BuildParam(code, msg::CountFlags(m_errors, m_warnings)));
}

void CCmdLineTool::PostNotify(uint32_t message, uint64_t wParam,
                              std::unique_ptr<std::string> text) {
    if (m_queue != nullptr)
        m_queue->PostNotify(message, wParam, std::move(text));
}

void CCmdLineTool::PostOutput(std::string text) {
    PostNotify(msg::WM_BUILD_OUTPUT, 0, std::make_unique<std::string>(std::move(text)));
}

// Pairs with BuildLine::FromPost on the receiving side: wParam gives the file kind, and the text
// holds the packed line.
void CCmdLineTool::PostOutput(const BuildLine& line) {
    PostNotify(msg::WM_BUILD_OUTPUT, line.PostParam(),
               std::make_unique<std::string>(line.PostText()));
}

void CCmdLineTool::PostError(std::string text) {
    PostNotify(msg::WM_BUILD_ERROR, 0, std::make_unique<std::string>(std::move(text)));
}
