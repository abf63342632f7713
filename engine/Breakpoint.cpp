#include "engine/Breakpoint.h"

#include "engine/BreakpointManager.h"

CBreakpoint::~CBreakpoint() {
    // The derived part is gone already; the manager reads only the base's
    // fields while it takes the breakpoint out.
    if (m_manager != nullptr)
        m_manager->Forget(*this);
}

void CBreakpoint::SetEnabled(bool enabled) {
    ChangeGuard guard(*this);
    m_enabled = enabled;
}

bool CBreakpoint::Test(CMSP430&) {
    return false;
}

CBreakpoint::ChangeGuard::ChangeGuard(CBreakpoint& breakpoint) : m_manager(breakpoint.m_manager) {
    if (m_manager != nullptr)
        m_manager->BeginBreakpointChange();
}

CBreakpoint::ChangeGuard::~ChangeGuard() {
    if (m_manager != nullptr)
        m_manager->EndBreakpointChange();
}
