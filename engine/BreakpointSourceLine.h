#pragma once
// A program-counter breakpoint placed on a source file and line through the
// debug information; Run to Cursor uses one.
#include <string>

#include "engine/BreakpointRegister.h"

class CDebugInfo;

class CBreakpointSourceLine : public CBreakpointRegister {
public:
    CBreakpointSourceLine() : CBreakpointRegister(0) {}

    // Places the breakpoint on the first line with code at or after line of
    // the file; stays disabled with the reason in the last-error text when
    // that cannot be done.
    [[nodiscard]] bool SetLocation(CDebugInfo* debugInfo, const std::string& fullPath, int line);
};
