#include "engine/BreakpointManager.h"

#include "engine/MSP430.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"

#include <mutex>

namespace {
// Instructions executed under one hold of the processor lock: short enough
// that an edit from the user interface waits well under a millisecond, long
// enough that the lock costs little per instruction.
constexpr int kStepsPerLockHold = 256;
} // namespace

CBreakpointManager::CBreakpointManager(CMSP430& processor) : m_processor(processor) {}

CBreakpointManager::~CBreakpointManager() {
    StopRunThread();
}

void CBreakpointManager::SetNotify(platform::PostTarget target, uint32_t message) {
    m_notifyTarget = std::move(target);
    m_notifyMessage = message;
}

int CBreakpointManager::AddBreakpoint(std::unique_ptr<CBreakpoint> breakpoint) {
    breakpoint->SetOwnedByManager(true);
    m_breakpoints.push_back(breakpoint.get());
    m_ownedBreakpoints.push_back(std::move(breakpoint));
    return static_cast<int>(m_breakpoints.size() - 1);
}

int CBreakpointManager::AddBreakpoint(CBreakpoint& breakpoint) {
    breakpoint.SetOwnedByManager(false);
    m_breakpoints.push_back(&breakpoint);
    return static_cast<int>(m_breakpoints.size() - 1);
}

bool CBreakpointManager::RefuseWhileRunning(const char* command) {
    if (!IsRunning())
        return false;
    m_error.Set(platform::Format("Cannot execute '%s' while already running", command));
    return true;
}

bool CBreakpointManager::Go() {
    if (RefuseWhileRunning("Go"))
        return false;
    StartRun(-1);
    return true;
}

bool CBreakpointManager::StepInto() {
    if (RefuseWhileRunning("Step Into"))
        return false;
    if (m_processor.Step())
        return true;
    return platform::RelayError(m_error, m_processor);
}

bool CBreakpointManager::StepOver() {
    if (RefuseWhileRunning("Step Over"))
        return false;
    StartRun(m_processor.GetCallDepth());
    return true;
}

bool CBreakpointManager::StepOut() {
    if (RefuseWhileRunning("Step Out"))
        return false;
    StartRun(m_processor.GetCallDepth() - 1);
    return true;
}

bool CBreakpointManager::Stop() {
    StopRunThread();
    return true;
}

void CBreakpointManager::StartRun(int targetDepth) {
    StopRunThread();
    m_targetDepth = targetDepth;
    m_running.store(true, std::memory_order_release);
    m_stopEvent.Reset();
    m_doneEvent.Reset();
    m_thread.Start([this] { RunThread(); });
}

void CBreakpointManager::StopRunThread() {
    if (!m_thread.IsRunning())
        return;
    m_stopEvent.Set();
    m_doneEvent.Wait();
    m_thread.Join();
}

void CBreakpointManager::RunThread() {
    Notify(msg::RUN_STARTED);
    m_processor.SuspendNotifications();
    const Leave leave = ExecuteUntilLeave();
    switch (leave) {
    case Leave::Stopped:
        Notify(msg::RUN_STOPPED);
        break;
    case Leave::Error:
        Notify(msg::RUN_ERROR);
        break;
    case Leave::Break:
        Notify(msg::RUN_BREAK);
        break;
    }
    m_processor.ResumeNotifications();
    Notify(msg::RUN_FINISHED);
    // Cleared before done is signalled, so a waiter that returns sees an idle manager.
    m_running.store(false, std::memory_order_release);
    m_doneEvent.Set();
}

CBreakpointManager::Leave CBreakpointManager::ExecuteUntilLeave() {
    for (;;) {
        std::lock_guard lock(m_processor.GetLock());
        for (int i = 0; i < kStepsPerLockHold; ++i) {
            if (m_stopEvent.IsSet())
                return Leave::Stopped;
            if (!m_processor.Step()) {
                (void)platform::RelayError(m_error, m_processor);
                return Leave::Error;
            }
            // Signed: the target -1 of Go never holds.
            if (m_processor.GetCallDepth() <= m_targetDepth || AnyBreakpointHolds())
                return Leave::Break;
        }
    }
}

bool CBreakpointManager::AnyBreakpointHolds() {
    for (CBreakpoint* breakpoint : m_breakpoints)
        if (breakpoint->Evaluate(m_processor))
            return true;
    return false;
}

void CBreakpointManager::Notify(uint16_t code) {
    m_notifyTarget.Post(m_notifyMessage, code, reinterpret_cast<intptr_t>(this));
}
