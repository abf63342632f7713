#pragma once
// A condition that stops a run. The manager tests it after every instruction
// while it is enabled.
//
// A breakpoint belongs to at most one manager. Its changes (SetEnabled, and
// those of the derived classes) are made under the processor's lock, so a
// run going on the run thread sees a breakpoint as it was before or after a
// change, never half-way. Destroying a breakpoint takes it out of its
// manager; see CBreakpointManager::AddBreakpoint for what an owner that
// keeps a breakpoint itself must do.
//
// The manager reads a breakpoint's register condition while it rebuilds the
// set the run tests, which another thread's change of another breakpoint
// may cause while this one is being destroyed. The condition is therefore
// kept here, in the base, as plain values: reading it calls nothing virtual,
// so the derived part may already be gone until the base takes the
// breakpoint out of its manager.
#include <cstdint>
#include <string>

#include "platform/ErrorText.h"

class CBreakpointManager;
class CMSP430;

class CBreakpoint {
public:
    CBreakpoint() = default;
    virtual ~CBreakpoint();
    CBreakpoint(const CBreakpoint&) = delete;
    CBreakpoint& operator=(const CBreakpoint&) = delete;

    virtual void SetEnabled(bool enabled);
    // Called on the run thread with the processor's lock held: it must not
    // block, and reads the processor only through its accessors.
    [[nodiscard]] virtual bool Test(CMSP430& processor);
    // False while disabled, else Test.
    [[nodiscard]] bool Evaluate(CMSP430& processor) { return m_enabled && Test(processor); }
    bool IsEnabled() const { return m_enabled; }
    // A breakpoint that holds exactly when a register has a value gives both,
    // so that the run can test it without calling it.
    bool GetRegisterCondition(uint16_t& index, uint16_t& value) const {
        index = m_conditionRegister;
        value = m_conditionValue;
        return m_hasRegisterCondition;
    }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Whether the manager deletes the breakpoint with itself.
    bool IsOwnedByManager() const { return m_ownedByManager; }
    void SetOwnedByManager(bool owned) { m_ownedByManager = owned; }

protected:
    // Holds the manager's lock for a change of the breakpoint (nothing when
    // the breakpoint belongs to no manager) and lets the manager take the
    // change in when it ends.
    class ChangeGuard {
    public:
        explicit ChangeGuard(CBreakpoint& breakpoint);
        ~ChangeGuard();
        ChangeGuard(const ChangeGuard&) = delete;
        ChangeGuard& operator=(const ChangeGuard&) = delete;

    private:
        CBreakpointManager* m_manager;
    };

    // For a derived class that holds exactly when the register has the
    // value: called from its constructor, and within a ChangeGuard at every
    // change of either.
    void SetRegisterCondition(uint16_t index, uint16_t value) {
        m_hasRegisterCondition = true;
        m_conditionRegister = index;
        m_conditionValue = value;
    }

    platform::ErrorText m_error;

private:
    friend class CBreakpointManager;

    CBreakpointManager* m_manager = nullptr; // the manager holding it, if any
    bool m_ownedByManager = true;
    bool m_enabled = true;
    bool m_hasRegisterCondition = false;
    uint16_t m_conditionRegister = 0;
    uint16_t m_conditionValue = 0;
};
