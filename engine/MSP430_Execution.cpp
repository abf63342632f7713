// The processor's execution of instructions: Step, the reference path that
// a threaded run hands its uncommon opcodes to, and RunBatch, which chooses
// how a batch runs. The threaded runs themselves are built in translation
// units of their own (engine/MSP430_ThreadedRun*.cpp).
#include "engine/MSP430.h"

#include "engine/BreakpointSet.h"
#include "engine/MSP430_Execution.h"

template <bool Notify> bool CMSP430::StepWith() {
    typename Execution<Notify>::RegisterFile registers;
    Execution<Notify> step(*this, registers);
    const bool executed = step.Step();
    step.AddInstructions(1);
    step.Save();
    if (!executed)
        step.ReportFailure();
    return executed;
}

bool CMSP430::ExecuteByReference(uint16_t opcode) {
    typename Execution<false>::RegisterFile registers;
    Execution<false> step(*this, registers);
    const bool executed = step.ExecuteDecoded(opcode);
    step.Save();
    if (!executed)
        step.ReportFailure();
    return executed;
}

bool CMSP430::Step() {
    RecursiveLock::ScopedHold hold(m_lock);
    // Events are switched on only under the lock, so they stay as they are
    // for the whole step.
    return m_listeners.IsEnabled() ? StepWith<true>() : StepWith<false>();
}

namespace {

// A batch with notifications: the instructions as Steps, each followed by
// the tests of every kind of breakpoint the set has.
template <class Execution>
CMSP430::BatchEnd RunNotifiedSteps(CMSP430& processor, Execution& run, uint32_t count,
                                   const CBreakpointSet& breakpoints) {
    const CBreakpointSet::RegisterMap* const watched = breakpoints.FirstRegisterMap();
    const bool generic = breakpoints.HasGeneric();
    for (uint32_t done = 1; done <= count; ++done) {
        const bool executed = run.Step();
        if (!executed)
            return run.ReachedTargetDepth() ? CMSP430::BatchEnd::Break : CMSP430::BatchEnd::Failed;
        if (breakpoints.HoldsAtPC(run.PC()))
            return CMSP430::BatchEnd::Break;
        if (watched != nullptr && breakpoints.AnyRegisterConditionHolds(run.Registers()))
            return CMSP430::BatchEnd::Break;
        if (generic) {
            // These read the processor through its accessors.
            run.Save();
            const bool holds = breakpoints.AnyGenericHolds(processor);
            run.Load();
            if (holds)
                return CMSP430::BatchEnd::Break;
        }
    }
    return CMSP430::BatchEnd::Limit;
}

} // namespace

CMSP430::BatchEnd CMSP430::RunNotifiedBatch(uint32_t count, const CBreakpointSet& breakpoints,
                                            int targetDepth) {
    typename Execution<true>::RegisterFile registers;
    Execution<true> run(*this, registers);
    run.SetTargetDepth(targetDepth);
    const BatchEnd end = RunNotifiedSteps(*this, run, count, breakpoints);
    run.Save();
    if (end == BatchEnd::Failed)
        run.ReportFailure();
    return end;
}

CMSP430::BatchEnd CMSP430::RunBatch(uint32_t count, const CBreakpointSet& breakpoints,
                                    int targetDepth) {
    RecursiveLock::ScopedHold hold(m_lock);
    if (count == 0)
        return BatchEnd::Limit;
    if (GetCallDepth() <= targetDepth) {
        // The target holds already: the depth after the first instruction
        // decides (an instruction that leaves the depth as it is stops here).
        if (!Step())
            return BatchEnd::Failed;
        if (GetCallDepth() <= targetDepth || breakpoints.HoldsAfter(*this))
            return BatchEnd::Break;
        if (--count == 0)
            return BatchEnd::Limit;
    }
    const bool others = breakpoints.FirstRegisterMap() != nullptr || breakpoints.HasGeneric();
    if (m_listeners.IsEnabled())
        return RunNotifiedBatch(count, breakpoints, targetDepth);
    if (!others)
        return RunThreadedBatch<BatchTests::PCOnly>(count, breakpoints, targetDepth);
    // One register but SR watched, as a run to a register value has it: its
    // own loop.
    if (!breakpoints.HasMoreThanOneRegisterMap() && !breakpoints.HasGeneric() &&
        breakpoints.FirstRegisterMap()->index != 2)
        return RunThreadedBatch<BatchTests::OneRegister>(count, breakpoints, targetDepth);
    return RunThreadedBatch<BatchTests::Any>(count, breakpoints, targetDepth);
}
