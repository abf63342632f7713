/*
 * Drives processor runs on a worker thread and keeps the breakpoint list those runs test. Every
 * list change holds the processor lock and rebuilds m_breakpointSet, which RunBatch reads under
 * that same lock. Commands take turns on m_commandMutex, and each new run first stops and joins
 * the previous one. RunThread posts its notifications, clears m_running and then sets the done
 * event, which StopRunThread waits on before it joins. A command's error and a run's failure are
 * stored apart under m_errorMutex.
 */
#include "engine/BreakpointManager.h"

#include "engine/MSP430.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"

#include <algorithm>

namespace {
// Instructions executed under one hold of the processor lock, between two
// tests of the stop event: short enough that an edit from the user interface
// and a Stop wait well under a millisecond, long enough that the lock and the
// test cost nothing per instruction.
constexpr uint32_t kInstructionsPerBatch = 4096;
} // namespace

CBreakpointManager::CBreakpointManager(CMSP430& processor) : m_processor(processor) {}

CBreakpointManager::~CBreakpointManager() {
    {
        // Holding the command mutex keeps a command from another thread from starting a run after
        // this one has been stopped.
        std::lock_guard command(m_commandMutex);
        StopRunThread();
    }
    // Each listed breakpoint loses its manager pointer under the lock, so neither a kept
    // breakpoint's later destructor nor an owned one's destructor below calls Forget on this
    // manager.
    std::lock_guard lock(m_processor.GetLock());
    // Breakpoints their callers keep outlive the manager; owned ones go with it.
    for (CBreakpoint* breakpoint : m_breakpoints)
        breakpoint->m_manager = nullptr;
    m_breakpoints.clear();
    // Clearing the owned vector deletes those breakpoints; their m_manager is already null, so
    // their destructors skip Forget.
    m_ownedBreakpoints.clear();
}

void CBreakpointManager::SetNotify(platform::PostTarget target, uint32_t message) {
    std::lock_guard lock(m_notifyMutex);
    m_notifyTarget = std::move(target);
    m_notifyMessage = message;
}

int CBreakpointManager::AddBreakpoint(std::unique_ptr<CBreakpoint> breakpoint) {
    if (!breakpoint)
        return -1;
    CBreakpoint& added = *breakpoint;
    added.SetOwnedByManager(true);
    return Adopt(added, std::move(breakpoint));
}

int CBreakpointManager::AddBreakpoint(CBreakpoint& breakpoint) {
    breakpoint.SetOwnedByManager(false);
    return Adopt(breakpoint, nullptr);
}

int CBreakpointManager::Adopt(CBreakpoint& breakpoint, std::unique_ptr<CBreakpoint> owned) {
    // A breakpoint belongs to at most one manager, so one listed elsewhere leaves that list first.
    if (breakpoint.m_manager != nullptr && breakpoint.m_manager != this)
        (void)breakpoint.m_manager->RemoveBreakpoint(breakpoint);
    std::lock_guard lock(m_processor.GetLock());
    // A breakpoint already listed gives its existing index, and nothing is added twice.
    const auto found = std::find(m_breakpoints.begin(), m_breakpoints.end(), &breakpoint);
    if (found != m_breakpoints.end())
        return static_cast<int>(found - m_breakpoints.begin());
    breakpoint.m_manager = this;
    m_breakpoints.push_back(&breakpoint);
    if (owned)
        m_ownedBreakpoints.push_back(std::move(owned));
    // The set is rebuilt before the lock is released, so the run thread's next batch sees the
    // whole new list.
    m_breakpointSet.Rebuild(m_breakpoints);
    return static_cast<int>(m_breakpoints.size() - 1);
}

std::unique_ptr<CBreakpoint> CBreakpointManager::RemoveBreakpoint(const CBreakpoint& breakpoint) {
    std::lock_guard lock(m_processor.GetLock());
    const auto found = std::find(m_breakpoints.begin(), m_breakpoints.end(), &breakpoint);
    if (found == m_breakpoints.end())
        return nullptr;
    (*found)->m_manager = nullptr;
    m_breakpoints.erase(found);
    m_breakpointSet.Rebuild(m_breakpoints);
    std::unique_ptr<CBreakpoint> owned;
    // Only breakpoints the manager owns are in m_ownedBreakpoints; a kept one yields an empty
    // pointer.
    const auto ownedEntry = std::find_if(m_ownedBreakpoints.begin(), m_ownedBreakpoints.end(),
                                         [&breakpoint](const std::unique_ptr<CBreakpoint>& held) {
                                             return held.get() == &breakpoint;
                                         });
    if (ownedEntry != m_ownedBreakpoints.end()) {
        owned = std::move(*ownedEntry);
        m_ownedBreakpoints.erase(ownedEntry);
    }
    return owned;
}

void CBreakpointManager::Forget(CBreakpoint& breakpoint) {
    // Called from the breakpoint's destructor: one the manager owned is
    // already being deleted.
    std::unique_ptr<CBreakpoint> owned = RemoveBreakpoint(breakpoint);
    (void)owned.release();
}

std::size_t CBreakpointManager::GetBreakpointCount() const {
    std::lock_guard lock(m_processor.GetLock());
    return m_breakpoints.size();
}

CBreakpoint* CBreakpointManager::GetBreakpoint(std::size_t index) const {
    std::lock_guard lock(m_processor.GetLock());
    return index < m_breakpoints.size() ? m_breakpoints[index] : nullptr;
}

void CBreakpointManager::BeginBreakpointChange() {
    // Locked here and unlocked in EndBreakpointChange, so a ChangeGuard holds the lock across the
    // whole change.
    m_processor.GetLock().lock();
}

void CBreakpointManager::EndBreakpointChange() {
    // The set is rebuilt before unlocking, so the run never tests a changed breakpoint against a
    // stale set.
    m_breakpointSet.Rebuild(m_breakpoints);
    m_processor.GetLock().unlock();
}

void CBreakpointManager::SetCommandError(std::string text) {
    std::lock_guard lock(m_errorMutex);
    m_error.Set(std::move(text));
    m_commandErrorUnread = true;
}

std::string CBreakpointManager::GetError() {
    std::lock_guard lock(m_errorMutex);
    if (!m_commandErrorUnread && !m_runFailure.empty())
        m_error.Set(std::exchange(m_runFailure, std::string()));
    m_commandErrorUnread = false;
    return m_error.Take();
}

bool CBreakpointManager::RefuseWhileRunning(const char* command) {
    if (!IsRunning())
        return false;
    // For example, Go during a run leaves "Cannot execute 'Go' while already running" as the error
    // text.
    SetCommandError(platform::Format("Cannot execute '%s' while already running", command));
    return true;
}

bool CBreakpointManager::Go() {
    std::lock_guard command(m_commandMutex);
    if (RefuseWhileRunning("Go"))
        return false;
    // Target depths: Go passes -1, StepOver the current call depth, and StepOut one less. At depth
    // 3, those give 3 and 2.
    StartRun(-1);
    return true;
}

bool CBreakpointManager::StepInto() {
    std::lock_guard command(m_commandMutex);
    if (RefuseWhileRunning("Step Into"))
        return false;
    // Step Into runs on the calling thread and posts nothing; on failure, the processor's text
    // becomes the command's error.
    if (m_processor.Step())
        return true;
    SetCommandError(m_processor.GetError());
    return false;
}

bool CBreakpointManager::StepOver() {
    std::lock_guard command(m_commandMutex);
    if (RefuseWhileRunning("Step Over"))
        return false;
    StartRun(m_processor.GetCallDepth());
    return true;
}

bool CBreakpointManager::StepOut() {
    std::lock_guard command(m_commandMutex);
    if (RefuseWhileRunning("Step Out"))
        return false;
    StartRun(m_processor.GetCallDepth() - 1);
    return true;
}

bool CBreakpointManager::Stop() {
    std::lock_guard command(m_commandMutex);
    StopRunThread();
    return true;
}

void CBreakpointManager::StartRun(int targetDepth) {
    // A run that has cleared m_running may still be posting RUN_FINISHED. Joining it first keeps
    // that post ahead of the new run's RUN_STARTED.
    StopRunThread();
    m_targetDepth = targetDepth;
    // m_running is set before the thread starts, so IsRunning is true as soon as the command
    // returns. Both events are reset so the new run neither stops at once nor lets a waiter pass
    // on the old done signal.
    m_running.store(true, std::memory_order_release);
    m_stopEvent.Reset();
    m_doneEvent.Reset();
    m_thread.Start([this] { RunThread(); });
}

void CBreakpointManager::StopRunThread() {
    if (!m_thread.IsRunning())
        return;
    // Setting the event only asks the run to stop; the run notices it between batches. Waiting for
    // done and then joining reclaims the thread.
    m_stopEvent.Set();
    m_doneEvent.Wait();
    m_thread.Join();
}

void CBreakpointManager::RunThread() {
    Notify(msg::RUN_STARTED);
    // Processor notifications are suspended for the length of the run and resumed before
    // RUN_FINISHED.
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
    // Cleared before RUN_FINISHED is posted, so that the window that updates
    // its commands on it finds the manager idle, and before done is
    // signalled, so that a waiter that returns does too. A command given in
    // between waits for done before it starts another run, so this run's
    // RUN_FINISHED still comes before the next run's RUN_STARTED.
    m_running.store(false, std::memory_order_release);
    Notify(msg::RUN_FINISHED);
    m_doneEvent.Set();
}

CBreakpointManager::Leave CBreakpointManager::ExecuteUntilLeave() {
    CMSP430::RecursiveLock& lock = m_processor.GetLock();
    for (;;) {
        // Stop is tested only between batches, so a Stop waits for at most one batch of
        // kInstructionsPerBatch instructions.
        if (m_stopEvent.IsSet())
            return Leave::Stopped;
        // The batch reads the breakpoint set under the lock it holds.
        switch (m_processor.RunBatch(kInstructionsPerBatch, m_breakpointSet, m_targetDepth)) {
        case CMSP430::BatchEnd::Limit:
            // Limit means the batch used its whole budget without a break or a failure, so the
            // loop goes on.
            break;
        case CMSP430::BatchEnd::Failed: {
            // The processor's text is copied before m_errorMutex is taken, so that mutex is held
            // only for the store.
            std::string failure = m_processor.GetError();
            std::lock_guard errorLock(m_errorMutex);
            m_runFailure = std::move(failure);
            return Leave::Error;
        }
        case CMSP430::BatchEnd::Break:
            return Leave::Break;
        }
        // Between batches, threads waiting for the lock get a turn, so breakpoint edits and
        // look-ups are not held off for a whole run.
        lock.YieldToWaiters();
    }
}

void CBreakpointManager::Notify(uint16_t code) {
    platform::PostTarget target;
    uint32_t message = 0;
    {
        std::lock_guard lock(m_notifyMutex);
        // Target and message are copied under m_notifyMutex and posted outside it, so the post
        // never holds the mutex while a SetNotify during a run affects the following posts.
        target = m_notifyTarget;
        message = m_notifyMessage;
    }
    target.Post(message, code, reinterpret_cast<intptr_t>(this));
}
