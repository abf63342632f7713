#pragma once
// The threaded run: a batch of instructions without notifications, each
// executor jumping straight to the next one's.
//
// Its terms:
// - reference path: Execute and the operand decoders
//   (engine/MSP430_Execution.h), which run every opcode as Step does; the
//   threaded run must give exactly its results, cycles and failures.
// - fast form: an opcode that a fast executor below runs without the
//   decoders; every other opcode takes the reference path, out of line
//   (ExecuteOutOfLine).
// - kind: the number of a fast executor, and of its entry in the jump table
//   (kTargets); kind 0 is the reference path (engine/MSP430_Forms.h).
// - form: what a fast executor needs of its opcode (msp430_forms::Form):
//   kind, cycles, slots, the step of an auto-increment; worked out once for
//   each of the 65536 opcodes into the entry table, beside the executor's
//   address.
// - slot: an entry of the run's register file: R0 to R15, then the
//   constants of the constant generator, read like registers.
// - PC's rule: during a run PC lives in m_pc alone; its slot is brought up
//   to date only where something reads it: by an executor whose operand is
//   a register or an address (it may be PC), before the reference path runs,
//   and by Save.
// - run counters (m_runCounters): the cycles of the run in the high half,
//   the instructions it has left in the low half; a run takes at most
//   kMostInThreadedRun instructions, so neither half wraps.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "engine/MSP430_Execution.h"
#include "engine/MSP430_Forms.h"

// The source operand of a fast form (its extension word is fetched). The
// operand rules reach the machine as the run does (Machine).
template <bool Notify>
template <unsigned Class, bool Byte>
inline uint16_t CMSP430::Execution<Notify>::ReadOperand(const Form& form, uint16_t& address) {
    using namespace msp430_forms;
    using namespace msp430_operands;
    Machine& access = *this;
    const unsigned slot = form.source;
    if constexpr (Class == kRegister || Class == kIndexed || Class == kIndirect)
        m_registers[0] = static_cast<uint16_t>(m_pc);
    if constexpr (Class == kRegister || Class == kConstant) {
        return RegisterValue(m_registers[slot], Byte);
    } else if constexpr (Class == kImmediate) {
        return access.Fetch();
    } else {
        if constexpr (Class == kIndexed)
            address = IndexedAddress(access, m_registers[slot]); // the zero slot for absolute
        else if constexpr (Class == kIndirect)
            address = m_registers[slot];
        else
            address = AutoIncrementAddress(access, slot, form.increment);
        return LoadOperand(access, address, Byte);
    }
}

template <bool Notify>
template <unsigned Op, bool Byte, unsigned SourceClass, unsigned DestinationClass>
inline bool CMSP430::Execution<Notify>::ExecuteFormatOne(const Form& form, uint16_t opcode) {
    using namespace msp430_forms;
    using namespace msp430_operands;
    constexpr Width width = msp430_arithmetic::WidthOf(Byte);
    Machine& access = *this;
    uint16_t sourceAddress = 0;
    const uint32_t s = ReadOperand<SourceClass, Byte>(form, sourceAddress) & width.mask;
    uint32_t d = 0;
    uint16_t address = 0;
    if constexpr (DestinationClass == kToRegister) {
        d = RegisterValue(m_registers[form.destination], Byte);
    } else if constexpr (DestinationClass == kToIndexed) {
        m_registers[0] = static_cast<uint16_t>(m_pc);
        address = IndexedAddress(access, m_registers[form.destination]);
        d = LoadOperand(access, address, Byte);
    } else {
        d = m_pc & width.mask;
    }
    AddRunCycles(form.cycles);
    const Outcome outcome = msp430_arithmetic::FormatOne<Op>(s, d, width, FlagC());
    if (!ApplyFormatOneFlags(outcome, s, d, true))
        return false;
    if constexpr (msp430_arithmetic::StoresResult(Op)) {
        const uint16_t value = static_cast<uint16_t>(outcome.result);
        if constexpr (DestinationClass == kToRegister) {
            m_registers[form.destination] = value;
        } else if constexpr (DestinationClass == kToIndexed) {
            if constexpr (Byte)
                StoreByte(address, static_cast<uint8_t>(value));
            else
                StoreWord(address, value);
        } else {
            m_pc = value;
        }
    }
    if constexpr (Op == 0x4 && SourceClass == kAutoIncrement && DestinationClass == kToPC &&
                  !Byte) {
        if (ReturnReachesTarget(opcode))
            return StopAtTargetDepth();
    }
    return true;
}

// Format II: 0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH, 5 CALL.
template <bool Notify>
template <unsigned Operation, bool Byte, unsigned OperandClass>
inline bool CMSP430::Execution<Notify>::ExecuteFormatTwo(const Form& form) {
    using namespace msp430_forms;
    uint16_t address = 0;
    const uint16_t value = ReadOperand<OperandClass, Byte>(form, address);
    AddRunCycles(form.cycles);
    if constexpr (Operation == 4) {
        PushWord(msp430_arithmetic::PushedWord(value, Byte, OperandClass == kImmediate));
        return true;
    } else if constexpr (Operation == 5) {
        return Call<true>(value);
    } else {
        const Outcome outcome = msp430_arithmetic::FormatTwo<Operation>(
            value, msp430_arithmetic::WidthOf(Byte), FlagC());
        if (outcome.flagMask != 0)
            StoreFlags(outcome.flagMask, outcome.flags);
        const uint16_t result = static_cast<uint16_t>(outcome.result);
        if constexpr (OperandClass == kRegister)
            m_registers[form.source] = result;
        else if constexpr (Byte)
            StoreByte(address, static_cast<uint8_t>(result));
        else
            StoreWord(address, result);
        return true;
    }
}

// An opcode of no fast form, by the reference path out of line on the
// processor's own state: nothing out of line sees this object, and the
// fast executors keep the machine's registers for themselves. A CALL @SR+
// changes the call depth.
template <bool Notify> inline bool CMSP430::Execution<Notify>::ExecuteOutOfLine(uint16_t opcode) {
    FoldRunCycles();
    Save();
    const bool executed = m_processor.ExecuteByReference(opcode);
    Load();
    if (executed && m_callDepth <= m_targetDepth)
        return StopAtTargetDepth();
    return executed;
}

// The entry table of a threaded run: for every opcode, its executor (from
// the run's jump table) beside its form. Out of line: it is made once, and
// the run keeps the machine's registers for the executors.
namespace msp430_threaded_run {

template <class Entry>
[[gnu::cold, gnu::noinline]] std::unique_ptr<Entry[]> MakeEntries(const void* const* targets) {
    auto made = std::make_unique<Entry[]>(0x10000);
    for (unsigned opcode = 0; opcode < 0x10000; ++opcode) {
        const msp430_forms::Form form = msp430_forms::FormOf(static_cast<uint16_t>(opcode));
        made[opcode] = Entry{targets[form.kind], form};
    }
    return made;
}

} // namespace msp430_threaded_run

// Every executor ends in its own copy of the tests that follow an
// instruction and of the dispatch of the next one, so that each has an
// indirect jump of its own for the machine to predict and nothing runs
// between two instructions but those tests.
//
// Clang takes many minutes to add the sanitizers' checks to a function of so
// many computed jumps, so its builds (the fuzz targets, which never run the
// processor) leave them out here; the GCC sanitizer build keeps them.
template <bool Notify>
template <CMSP430::BatchTests Tests>
#if defined(__clang__)
[[clang::no_sanitize("address", "undefined")]]
#endif
CMSP430::BatchEnd
CMSP430::Execution<Notify>::RunThreaded(CMSP430& processor, uint32_t count,
                                        const CBreakpointSet& breakpoints, int targetDepth) {
    static_assert(!Notify, "the fast executors raise no events");
    using namespace msp430_forms;
    // Computed jumps keep this function from being inlined: the state is an
    // object of its own, which the compiler keeps in the machine's
    // registers.
    RegisterFile registers;
    Execution run(processor, registers);
    run.SetTargetDepth(targetDepth);
    const uint8_t* const pcBreaks = breakpoints.PCBreaks();
    // The breakpoints on registers but PC, tested from the register file
    // itself: the values of the first such register, then the others.
    const CBreakpointSet::RegisterMap* const watched = breakpoints.FirstRegisterMap();
    const bool moreThanOneRegister = breakpoints.HasMoreThanOneRegisterMap();
    const bool generic = breakpoints.HasGeneric();
    const uint16_t* const watchedRegister =
        watched != nullptr ? run.m_registers + watched->index : nullptr;
    // One register watched (not SR, which the run that tests every kind
    // watches): its breakpoints are tested again only after an executor
    // that can have written it; until then they cannot hold.
    const unsigned watchedIndex = watched != nullptr ? watched->index : kNoSlot;
    run.m_runCounters = count;
    BatchEnd end = BatchEnd::Limit;
    uint16_t opcode = 0;
    struct alignas(16) Entry {
        const void* executor;
        Form form;
    };
    const Entry* entry = nullptr;
    bool executed = false;
    // The tests after an instruction and the dispatch of the next.
    // writes: the registers but PC and SR the executor can have written
    // (msp430_forms::kWrites...).
#define MSP_NEXT(writes)                                                                           \
    if (!executed) [[unlikely]]                                                                    \
        goto stopped;                                                                              \
    if (pcBreaks[run.m_pc] != 0) [[unlikely]]                                                      \
        goto atBreakpoint;                                                                         \
    if constexpr (Tests == BatchTests::OneRegister && (writes) != kWritesNothing) {                \
        if ((((writes)&kWritesAnything) != 0 ||                                                    \
             (((writes)&kWritesDestination) != 0 && entry->form.destination == watchedIndex) ||    \
             (((writes)&kWritesSource) != 0 && entry->form.source == watchedIndex) ||              \
             (((writes)&kWritesSP) != 0 && watchedIndex == 1)) &&                                  \
            CBreakpointSet::HoldsAt(*watched, *watchedRegister)) [[unlikely]]                      \
            goto atBreakpoint;                                                                     \
    } else if constexpr (Tests == BatchTests::Any) {                                               \
        goto testOthers;                                                                           \
    }                                                                                              \
    MSP_DISPATCH()
#define MSP_DISPATCH()                                                                             \
    if (static_cast<uint32_t>(run.m_runCounters) == 0) [[unlikely]]                                \
        goto limit;                                                                                \
    --run.m_runCounters;                                                                           \
    opcode = run.NextWord();                                                                       \
    entry = &entries[opcode];                                                                      \
    goto * entry->executor;

    // The executors' labels and the jump table, from the lists of the kinds
    // (engine/MSP430_Forms.h), so that entry k of the table is kind k.
#define MSP_FORM1_LABEL(op, byte, source, destination)                                             \
    form1_##op##_##byte##_##source##_##destination
#define MSP_FORM2_LABEL(operation, byte, operand) form2_##operation##_##byte##_##operand
#define MSP_REFERENCE_TARGET() &&reference,
#define MSP_FORM1_TARGET(op, byte, source, destination)                                            \
    &&MSP_FORM1_LABEL(op, byte, source, destination),
#define MSP_JUMP_TARGET(condition) &&jump##condition,
// A refused byte form has a kind, which no opcode takes (FormOf): its entry
// is the reference path's and its label is never reached.
#define MSP_FORM2_TARGET(operation, byte, operand)                                                 \
    msp430_arithmetic::IsRefusedByteForm(operation, byte)                                          \
        ? &&reference                                                                              \
        : &&MSP_FORM2_LABEL(operation, byte, operand),
#define MSP_RETI_TARGET() &&reti
#define MSP_FORM1_EXECUTOR(op, byte, source, destination)                                          \
    MSP_FORM1_LABEL(op, byte, source, destination) : {                                             \
        executed = run.ExecuteFormatOne<op, byte, source, destination>(entry->form, opcode);       \
        MSP_NEXT((FormatOneWrites(op, source, destination)))                                       \
    }
#define MSP_JUMP_EXECUTOR(condition)                                                               \
    jump##condition : {                                                                            \
        executed = run.ExecuteJump<condition, true>(opcode);                                       \
        MSP_NEXT(kWritesNothing)                                                                   \
    }
#define MSP_FORM2_EXECUTOR(operation, byte, operand)                                               \
    MSP_FORM2_LABEL(operation, byte, operand) : {                                                  \
        if constexpr (msp430_arithmetic::IsRefusedByteForm(operation, byte)) {                     \
            __builtin_unreachable();                                                               \
        } else {                                                                                   \
            executed = run.ExecuteFormatTwo<operation, byte, operand>(entry->form);                \
            MSP_NEXT((FormatTwoWrites(operation, operand)))                                        \
        }                                                                                          \
    }

    static const void* const kTargets[] = {MSP_EVERY_KIND(MSP_REFERENCE_TARGET, MSP_FORM1_TARGET,
                                                          MSP_JUMP_TARGET, MSP_FORM2_TARGET,
                                                          MSP_RETI_TARGET)};
    static_assert(std::size(kTargets) == kKinds, "an executor for every kind");
    // For every opcode, its executor beside its form: the dispatch is a
    // jump through the entry of the opcode.
    static const std::unique_ptr<Entry[]> table = msp430_threaded_run::MakeEntries<Entry>(kTargets);
    const Entry* const entries = table.get();

    if constexpr (Tests == BatchTests::OneRegister) {
        if (CBreakpointSet::HoldsAt(*watched, *watchedRegister)) {
            // They hold already: the first instruction is tested whatever it writes.
            --run.m_runCounters;
            opcode = run.Fetch();
            executed = run.ExecuteOutOfLine(opcode);
            if (!executed)
                goto stopped;
            if (breakpoints.HoldsAtPC(run.PC()) ||
                CBreakpointSet::HoldsAt(*watched, *watchedRegister))
                goto atBreakpoint;
        }
    }

    MSP_DISPATCH()

    MSP_FORMS1(MSP_FORM1_EXECUTOR)
    MSP_JUMPS(MSP_JUMP_EXECUTOR)
    MSP_FORMS2(MSP_FORM2_EXECUTOR)
reti : {
    run.AddRunCycles(entry->form.cycles);
    executed = run.ReturnFromInterrupt<true>();
    MSP_NEXT(kWritesAnything)
}
reference : {
    executed = run.ExecuteOutOfLine(opcode);
    MSP_NEXT(kWritesAnything)
}
testOthers: // reached only when every kind is tested
    __attribute__((unused));
    if (watched != nullptr &&
        (CBreakpointSet::HoldsAt(*watched, *watchedRegister) ||
         (moreThanOneRegister && breakpoints.AnyRegisterConditionHolds(run.m_registers))))
        goto atBreakpoint;
    if (generic) {
        // These read the processor through its accessors.
        const uint32_t remaining = run.FoldRunCycles();
        run.AddInstructions(count - remaining);
        count = remaining;
        run.Save();
        const bool holds = breakpoints.AnyGenericHolds(processor);
        run.Load();
        if (holds)
            goto atBreakpoint;
    }
    MSP_DISPATCH()

#undef MSP_FORM2_EXECUTOR
#undef MSP_JUMP_EXECUTOR
#undef MSP_FORM1_EXECUTOR
#undef MSP_RETI_TARGET
#undef MSP_FORM2_TARGET
#undef MSP_JUMP_TARGET
#undef MSP_FORM1_TARGET
#undef MSP_REFERENCE_TARGET
#undef MSP_FORM2_LABEL
#undef MSP_FORM1_LABEL
#undef MSP_DISPATCH
#undef MSP_NEXT

stopped:
    end = run.ReachedTargetDepth() ? BatchEnd::Break : BatchEnd::Failed;
    goto finished;
atBreakpoint:
    end = BatchEnd::Break;
    goto finished;
limit:
    end = BatchEnd::Limit;
finished:
    run.AddInstructions(count - run.FoldRunCycles());
    run.Save();
    if (end == BatchEnd::Failed)
        run.ReportFailure();
    return end;
}

// A threaded run sums its cycles in 32 bits: a longer batch is run in parts
// short enough that the sum cannot wrap. A part that ends at its count stops
// where nothing holds (a breakpoint or the target depth would have ended
// it), so the next goes on as the same run.
template <CMSP430::BatchTests Tests>
CMSP430::BatchEnd CMSP430::RunThreadedBatch(uint32_t count, const CBreakpointSet& breakpoints,
                                            int targetDepth) {
    for (;;) {
        const uint32_t part = std::min(count, Execution<false>::kMostInThreadedRun);
        const BatchEnd end =
            Execution<false>::template RunThreaded<Tests>(*this, part, breakpoints, targetDepth);
        count -= part;
        if (end != BatchEnd::Limit || count == 0)
            return end;
    }
}
