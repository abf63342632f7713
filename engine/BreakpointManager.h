#pragma once
// Run control: Step Into on the calling thread; Go, Step Over and Step Out on
// a run thread that executes until a stop request, a failing instruction, an
// enabled breakpoint or the call depth of a step target. Each run posts
// RUN_STARTED, one of RUN_STOPPED / RUN_ERROR / RUN_BREAK, and RUN_FINISHED
// last. The run thread is always joined: Stop, the next start and the
// destructor wait for it.
//
// The breakpoint list may be changed from any thread while a run goes:
// adding, removing, enabling and disabling are made under the processor's
// lock, so the run sees the list as it was before or after a change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Breakpoint.h"
#include "engine/BreakpointSet.h"
#include "platform/ErrorText.h"
#include "platform/ManualResetEvent.h"
#include "platform/PostTarget.h"
#include "platform/WorkerThread.h"

class CMSP430;

class CBreakpointManager {
public:
    explicit CBreakpointManager(CMSP430& processor);
    ~CBreakpointManager();
    CBreakpointManager(const CBreakpointManager&) = delete;
    CBreakpointManager& operator=(const CBreakpointManager&) = delete;

    // Where run notifications go: message number, wParam = run code, lParam =
    // this manager. They are posted on the run thread, without the processor
    // lock: RUN_STARTED before the first instruction, one of RUN_STOPPED,
    // RUN_ERROR or RUN_BREAK, then RUN_FINISHED after the processor has
    // re-announced its registers and counters and the manager has become
    // idle (IsRunning is false by then). Step Into posts nothing. The
    // receiver queues the message and returns: it must never block, and never
    // call back into the engine from the run thread. May be called while a
    // run goes: the posts that follow go to the new target.
    void SetNotify(platform::PostTarget target, uint32_t message);

    // The manager keeps and deletes the breakpoint. Returns its index, -1 for
    // no breakpoint.
    int AddBreakpoint(std::unique_ptr<CBreakpoint> breakpoint);
    // The caller keeps the breakpoint (the run-to-cursor breakpoint); adding
    // it again gives its index. The owner either takes it out with
    // RemoveBreakpoint before destroying it, which is safe while a run goes,
    // or destroys it only while no run is active (after Stop): destroying it
    // takes it out of the list. It may outlive the manager.
    int AddBreakpoint(CBreakpoint& breakpoint);
    // Takes the breakpoint out of the list; the run thread does not use it
    // once this returns. Hands a breakpoint the manager owned back to the
    // caller (empty for one the caller keeps, or one not in the list).
    std::unique_ptr<CBreakpoint> RemoveBreakpoint(const CBreakpoint& breakpoint);
    std::size_t GetBreakpointCount() const;
    // nullptr outside 0 to count - 1.
    [[nodiscard]] CBreakpoint* GetBreakpoint(std::size_t index) const;

    // The commands below are the user-interface thread's: that thread alone
    // gives them. Should a second thread command all the same, its command
    // waits for the one in progress (a Stop waits for the run's end) and then
    // takes its own turn, so two commands never act on the run thread at once.
    // Never give a command from a notification receiver or a listener: both
    // run on the run thread, or under the processor's lock.
    //
    // Each is refused (false, with the reason as the last-error text) while a
    // run is active.
    [[nodiscard]] bool Go();
    [[nodiscard]] bool StepInto();
    [[nodiscard]] bool StepOver();
    [[nodiscard]] bool StepOut();
    // Stops a run and waits for its thread; true in every case.
    bool Stop();
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

    // Copies the last-error text out and empties it. A command's own text (a
    // refusal, a failed Step Into) and the failure that ended a run are kept
    // apart, so neither overwrites the other: the command's text is given
    // first, the run's failure at the next call (the read after RUN_ERROR).
    [[nodiscard]] std::string GetError();

private:
    friend class CBreakpoint;

    enum class Leave : int { Stopped = 1, Error = 2, Break = 3 };

    int Adopt(CBreakpoint& breakpoint, std::unique_ptr<CBreakpoint> owned);
    // A breakpoint being destroyed leaves the list.
    void Forget(CBreakpoint& breakpoint);
    // Around a change of one of the breakpoints: holds the processor's lock,
    // and takes the change into the set the run tests.
    void BeginBreakpointChange();
    void EndBreakpointChange();

    bool RefuseWhileRunning(const char* command);
    void SetCommandError(std::string text);
    void StartRun(int targetDepth);
    void StopRunThread();
    void RunThread();
    Leave ExecuteUntilLeave();
    void Notify(uint16_t code);

    // Held for the whole of each command, so commands from two threads take
    // turns; the run thread never takes it.
    std::mutex m_commandMutex;
    std::mutex m_errorMutex; // guards the two texts
    platform::ErrorText m_error;
    bool m_commandErrorUnread = false;
    std::string m_runFailure; // empty when none is waiting to be read
    // Guarded by the processor's lock: the breakpoints in the order added,
    // those the manager owns, and the set the run tests.
    std::vector<CBreakpoint*> m_breakpoints;
    std::vector<std::unique_ptr<CBreakpoint>> m_ownedBreakpoints;
    CBreakpointSet m_breakpointSet;
    CMSP430& m_processor;
    std::mutex m_notifyMutex; // guards the target and the message
    platform::PostTarget m_notifyTarget;
    uint32_t m_notifyMessage = platform::WM_USER;
    int m_targetDepth = 0;
    platform::ManualResetEvent m_stopEvent;
    platform::ManualResetEvent m_doneEvent;
    std::atomic<bool> m_running{false};
    platform::WorkerThread m_thread; // last: joined before the rest goes
};
