/*
 * Resolves a file and line to an address through the debug information and arms the
 * program-counter breakpoint there.
 */
#include "engine/BreakpointSourceLine.h"

#include "engine/DebugInfo.h"

bool CBreakpointSourceLine::SetLocation(CDebugInfo* debugInfo, const std::string& fullPath,
                                        int line) {
    // Disabled first, so any failure leaves it disabled rather than at its old address.
    SetEnabled(false);
    if (debugInfo == nullptr) {
        m_error.Set("No debugging info, rebuild required");
        return false;
    }
    uint16_t address = 0;
    if (!debugInfo->FindAddress(address, fullPath, line))
        return platform::RelayError(m_error, *debugInfo);
    SetValue(address);
    SetEnabled(true);
    return true;
}
