// The threaded run of a batch that tests every kind of breakpoint after
// each instruction.
#include "engine/MSP430_ThreadedRun.h"

template CMSP430::BatchEnd CMSP430::RunThreadedBatch<CMSP430::BatchTests::Any>(
    uint32_t count, const CBreakpointSet& breakpoints, int targetDepth);
