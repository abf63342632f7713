// The threaded run of a batch that tests PC breakpoints and the breakpoints
// of one register but SR after each instruction.
#include "engine/MSP430_ThreadedRun.h"

template CMSP430::BatchEnd CMSP430::RunThreadedBatch<CMSP430::BatchTests::OneRegister>(
    uint32_t count, const CBreakpointSet& breakpoints, int targetDepth);
