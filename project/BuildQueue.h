#pragma once
// One build: the tool runs in queue order on a build thread that reports to
// the main frame only by posts (BUILD_STARTED, each tool's messages,
// BUILD_CANCELLED and "Build stopped" when stopped, the totals line and
// BUILD_FINISHED last), then sets the done event. A stop ends the running
// tool's process (terminated, then killed after a short grace) and cancels
// the rest, so stopping never waits for a tool that hangs; a stopped build
// counts at least one error, like a tool run that failed.
//
// Thread contract: the queue is made and filled on the user-interface
// thread; Start hands it to the build thread, and from then on only that
// thread touches it (and deletes it). The two sides share nothing but the
// stop event (set by the owner) and the done event (set by the build thread
// after its last post). Every post is made on the build thread through the
// window's PostTarget, which holds only the target's own short lock while
// the receiver queues the message: a post never waits for the window to
// handle it, and a post to a window that is gone is dropped with its text.
// The build thread takes no other lock and never calls into a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ErrorText.h"
#include "platform/ManualResetEvent.h"
#include "platform/PostTarget.h"
#include "platform/WorkerThread.h"

class CCmdLineTool;

class CBuildQueue {
public:
    // The line a stopped build shows before its totals.
    static constexpr const char* kStoppedText = "Build stopped";

    CBuildQueue(platform::PostTarget window, uint64_t cookie,
                std::shared_ptr<platform::ManualResetEvent> stop,
                std::shared_ptr<platform::ManualResetEvent> done);
    ~CBuildQueue();
    CBuildQueue(const CBuildQueue&) = delete;
    CBuildQueue& operator=(const CBuildQueue&) = delete;

    void AddTool(std::unique_ptr<CCmdLineTool> tool);

    // Starts the build thread on thread with the working folder; the queue
    // moves into the thread, which deletes it when the build ends. The
    // owner joins thread (after the done event) before it goes.
    static bool Start(std::unique_ptr<CBuildQueue> queue, const std::string& workingFolder,
                      platform::WorkerThread& thread);

    const std::string& GetDirectory() const { return m_workingFolder; }
    // The event the owner sets to stop the build; the running tool watches it.
    platform::ManualResetEvent* GetStopEvent() const { return m_stopEvent.get(); }
    // Adds a finished run's counts to the totals, which stop at INT_MAX
    // instead of wrapping round; a negative count (no tool of ours prints
    // one) adds nothing, so it cannot hide the errors of another run.
    void AddCounts(int errors, int warnings);
    void GetCounts(int& errors, int& warnings) const;

    // Posts message with wParam and the owned text, lParam the cookie; the
    // text is freed when the window is gone.
    void PostNotify(uint32_t message, uint64_t wParam,
                    std::unique_ptr<std::string> text = nullptr) const;
    void PostText(uint32_t message, std::string text) const;
    // WM_BUILD_ACTION with code and the flags of the totals so far.
    void PostStatus(uint16_t code) const;

    // The build thread's body; the result is whether a tool run failed.
    int ThreadProc();

private:
    uint16_t Flags() const;
    void Cancel();

    std::vector<std::unique_ptr<CCmdLineTool>> m_tools;
    bool m_cancelled = false;
    platform::PostTarget m_window;
    uint64_t m_cookie;
    std::shared_ptr<platform::ManualResetEvent> m_stopEvent;
    std::shared_ptr<platform::ManualResetEvent> m_doneEvent;
    platform::ErrorText m_error;
    std::string m_workingFolder;
    int m_warnings = 0;
    int m_errors = 0;
    bool m_failed = false;
};
