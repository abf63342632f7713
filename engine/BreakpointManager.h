#pragma once
// Run control: Step Into on the calling thread; Go, Step Over and Step Out on
// a run thread that executes until a stop request, a failing instruction, an
// enabled breakpoint or the call depth of a step target. Each run posts
// RUN_STARTED, one of RUN_STOPPED / RUN_ERROR / RUN_BREAK, and RUN_FINISHED
// last. The run thread is always joined: Stop, the next start and the
// destructor wait for it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Breakpoint.h"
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
    // re-announced its registers and counters. Step Into posts nothing. The
    // receiver queues the message and returns: it must never block, and never
    // call back into the engine from the run thread.
    void SetNotify(platform::PostTarget target, uint32_t message);

    // The manager keeps and deletes the breakpoint. Returns its index.
    int AddBreakpoint(std::unique_ptr<CBreakpoint> breakpoint);
    // The caller keeps the breakpoint and deletes it after the manager is
    // done with it (the run-to-cursor breakpoint). Returns its index.
    int AddBreakpoint(CBreakpoint& breakpoint);
    std::size_t GetBreakpointCount() const { return m_breakpoints.size(); }
    CBreakpoint* GetBreakpoint(std::size_t index) const { return m_breakpoints.at(index); }

    // Each is refused (false, with the reason as the last-error text) while a
    // run is active.
    [[nodiscard]] bool Go();
    [[nodiscard]] bool StepInto();
    [[nodiscard]] bool StepOver();
    [[nodiscard]] bool StepOut();
    // Stops a run and waits for its thread; true in every case.
    bool Stop();
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    enum class Leave : int { Stopped = 1, Error = 2, Break = 3 };

    bool RefuseWhileRunning(const char* command);
    void StartRun(int targetDepth);
    void StopRunThread();
    void RunThread();
    Leave ExecuteUntilLeave();
    bool AnyBreakpointHolds();
    void Notify(uint16_t code);

    platform::ErrorText m_error;
    std::vector<CBreakpoint*> m_breakpoints;
    std::vector<std::unique_ptr<CBreakpoint>> m_ownedBreakpoints;
    CMSP430& m_processor;
    platform::PostTarget m_notifyTarget;
    uint32_t m_notifyMessage = platform::WM_USER;
    int m_targetDepth = 0;
    platform::ManualResetEvent m_stopEvent;
    platform::ManualResetEvent m_doneEvent;
    std::atomic<bool> m_running{false};
    platform::WorkerThread m_thread; // last: joined before the rest goes
};
