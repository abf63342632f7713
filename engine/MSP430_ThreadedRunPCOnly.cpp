// The threaded run of a batch that tests PC breakpoints alone after
// each instruction.
#include "engine/MSP430_ThreadedRun.h"

template CMSP430::BatchEnd CMSP430::RunThreadedBatch<CMSP430::BatchTests::PCOnly>(
    uint32_t count, const CBreakpointSet& breakpoints, int targetDepth);
