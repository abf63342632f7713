#include "engine/Breakpoint.h"

bool CBreakpoint::Test(CMSP430&) {
    return false;
}
