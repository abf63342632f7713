#pragma once
// A condition that stops a run. The manager tests it after every instruction
// while it is enabled.
#include <string>

#include "platform/ErrorText.h"

class CMSP430;

class CBreakpoint {
public:
    CBreakpoint() = default;
    virtual ~CBreakpoint() = default;
    CBreakpoint(const CBreakpoint&) = delete;
    CBreakpoint& operator=(const CBreakpoint&) = delete;

    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool Test(CMSP430& processor);
    // False while disabled, else Test.
    bool Evaluate(CMSP430& processor) { return m_enabled && Test(processor); }
    bool IsEnabled() const { return m_enabled; }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Whether the manager deletes the breakpoint with itself.
    bool IsOwnedByManager() const { return m_ownedByManager; }
    void SetOwnedByManager(bool owned) { m_ownedByManager = owned; }

protected:
    platform::ErrorText m_error;

private:
    bool m_ownedByManager = true;
    bool m_enabled = true;
};
