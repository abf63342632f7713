#pragma once
// The execution of instructions: one Step, or the steps of a batch, on a copy
// of the registers, the counters and the call depth held in locals (written
// back by Save), with the memory of the processor itself. Only the processor
// uses it, with its lock held for the whole of it.
//
// This header holds the execution's state and the reference path: Execute,
// which runs every opcode through the operand decoders, as Step does. The
// threaded run of a batch and its fast executors are in
// engine/MSP430_ThreadedRun.h; what both compute is in
// engine/MSP430_Arithmetic.h.
//
// Notify selects the executors: with notifications on, every register and
// memory store raises its event and each instruction ends with the step's
// events (PC, SR when it changed, the counters), exactly as a Step reports
// them; with notifications off (a run) no listener work is done at all.
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/BreakpointSet.h"
#include "engine/MSP430.h"
#include "engine/MSP430_Arithmetic.h"
#include "engine/MSP430_ConstantGenerator.h"
#include "engine/MSP430_Cycles.h"
#include "engine/MSP430_DoubleOperand.h"
#include "engine/MSP430_Forms.h"
#include "engine/MSP430_Operands.h"
#include "engine/MSP430_SingleOperand.h"
#include "platform/Format.h"

// The memory, the register file and PC of an execution, and the machine as
// the fast executors of a threaded run reach it, the operand rules' Access
// (msp430_operands): registers are slots of the register file, written alone
// (PC's rule), and extension words come through NextWord. An execution is
// one, so that the executors hand it on as themselves.
class CMSP430::Machine {
public:
    // The register file of an execution: R0 to R15, then the slots that the
    // fast executors address like registers (msp430_forms::ConstantSlot).
    using RegisterFile = uint16_t[msp430_forms::kSlots];

    [[gnu::always_inline]] Machine(uint8_t* memory, RegisterFile& registers)
        : m_memory(memory), m_registers(registers) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    [[gnu::always_inline]] uint16_t Reg(unsigned slot) const { return m_registers[slot]; }
    [[gnu::always_inline]] void StoreRegister(unsigned slot, uint16_t value) {
        m_registers[slot] = value;
    }
    [[gnu::always_inline]] uint8_t LoadByte(uint16_t address) const { return m_memory[address]; }
    // The memory's byte after 0xFFFF repeats 0x0000, so a word at 0xFFFF
    // reads without a test.
    [[gnu::always_inline]] uint16_t LoadWord(uint16_t address) const {
        uint16_t word;
        std::memcpy(&word, &m_memory[address], sizeof word);
        if constexpr (std::endian::native != std::endian::little)
            word = static_cast<uint16_t>((word >> 8) | (word << 8));
        return word;
    }
    [[gnu::always_inline]] uint16_t Fetch() { return NextWord(); }
    // The word at PC, PC past it; PC's slot is left as it is.
    [[gnu::always_inline]] uint16_t NextWord() {
        const uint16_t word = LoadWord(m_pc);
        m_pc = static_cast<uint16_t>(m_pc + 2);
        return word;
    }

protected:
    uint8_t* const m_memory;
    RegisterFile& m_registers; // PC and SR are kept in m_pc and m_sr too
    uint32_t m_pc = 0;         // 0 to 0xFFFF, held wide so that it indexes without widening
};

template <bool Notify> class CMSP430::Execution : public CMSP430::Machine {
public:
    using RegisterFile = Machine::RegisterFile;

    // registers: the caller's frame holds the register file while the
    // execution lasts, apart from this object, which the compiler can then
    // keep whole in the machine's registers.
    [[gnu::always_inline]] Execution(CMSP430& processor, RegisterFile& registers)
        : Machine(processor.m_memory.data(), registers), m_processor(processor) {
        for (unsigned mode = 0; mode < 4; ++mode)
            FillConstantSlot(3, mode);
        FillConstantSlot(2, 2);
        FillConstantSlot(2, 3);
        Load();
    }
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // The state from the processor, and back.
    [[gnu::always_inline]] void Load() {
        std::memcpy(m_registers, m_processor.m_registers.data(), 16 * sizeof(uint16_t));
        m_pc = m_registers[0];
        m_sr = m_registers[2];
        m_cycles = m_processor.m_cycles;
        m_instructions = m_processor.m_instructions;
        m_callDepth = m_processor.m_callDepth.load(std::memory_order_relaxed);
    }
    [[gnu::always_inline]] void Save() {
        m_registers[0] = static_cast<uint16_t>(m_pc);
        std::memcpy(m_processor.m_registers.data(), m_registers, 16 * sizeof(uint16_t));
        m_processor.m_cycles = m_cycles;
        m_processor.m_instructions = m_instructions;
        m_processor.m_callDepth.store(m_callDepth, std::memory_order_relaxed);
    }

    // One instruction: fetch, execute and, with notifications on, count it
    // and report the step (without them the caller counts, see
    // AddInstructions). False when it failed (the reason is the processor's
    // last-error text) or reached the target depth.
    [[gnu::always_inline]] bool Step() {
        if constexpr (Notify)
            m_srChanged = false;
        const uint16_t opcode = Fetch();
        const bool executed = Execute(opcode);
        if constexpr (Notify) {
            ++m_instructions;
            CArrayListenerMSP430& listeners = m_processor.m_listeners;
            listeners.OnRegisterChanged(0, m_pc);
            if (m_srChanged)
                listeners.OnRegisterChanged(2, m_sr);
            listeners.OnCountersChanged(m_cycles, m_instructions);
        }
        return executed;
    }

    // One instruction whose opcode was fetched, by the reference path.
    [[gnu::always_inline]] bool ExecuteDecoded(uint16_t opcode) { return Execute(opcode); }

    [[gnu::always_inline]] void AddInstructions(uint32_t count) {
        if constexpr (!Notify)
            m_instructions += count;
    }

    [[gnu::always_inline]] uint16_t PC() const { return static_cast<uint16_t>(m_pc); }
    // A run's target: the call depth at or below which it stops (a depth
    // already there before is the batch's own test). None for a Step.
    void SetTargetDepth(int depth) { m_targetDepth = depth; }
    // Whether the last instruction answered false because it reached the target depth.
    [[gnu::always_inline]] bool ReachedTargetDepth() const { return m_targetDepthReached; }
    [[gnu::always_inline]] int CallDepth() const { return m_callDepth; }
    [[gnu::always_inline]] const uint16_t* Registers() const { return m_registers; }

    // What the operand decoders use (with LoadByte and LoadWord). PC and SR
    // are also held apart, in the machine's registers; on the reference path
    // the register file always holds them as well.
    [[gnu::always_inline]] uint16_t Reg(unsigned index) const { return m_registers[index]; }
    [[gnu::always_inline]] void StoreRegister(unsigned index, uint16_t value) {
        m_registers[index] = value;
        if (index == 0)
            m_pc = value;
        if (index == 2)
            m_sr = value;
        if constexpr (Notify) {
            if (index == 2)
                m_srChanged = true;
            m_processor.m_listeners.OnRegisterChanged(static_cast<uint16_t>(index), value);
        }
    }
    [[gnu::always_inline]] void StoreByte(uint16_t address, uint8_t value) {
        m_memory[address] = value;
        if (address == 0) [[unlikely]]
            m_memory[kMemorySize] = value;
        if constexpr (Notify)
            m_processor.m_listeners.OnMemoryChanged(address, value, true);
    }
    [[gnu::always_inline]] void StoreWord(uint16_t address, uint16_t value) {
        uint16_t stored = value;
        if constexpr (std::endian::native != std::endian::little)
            stored = static_cast<uint16_t>((value >> 8) | (value << 8));
        std::memcpy(&m_memory[address], &stored, sizeof stored);
        // A word at 0xFFFF puts its high byte at 0x0000; the repeat of 0x0000 follows it.
        if (static_cast<uint16_t>(address + 1) <= 1) [[unlikely]] {
            m_memory[0] =
                address == 0 ? static_cast<uint8_t>(value) : static_cast<uint8_t>(value >> 8);
            m_memory[kMemorySize] = m_memory[0];
        }
        if constexpr (Notify)
            m_processor.m_listeners.OnMemoryChanged(address, value, false);
    }
    // The word at PC, PC past it in its slot too.
    [[gnu::always_inline]] uint16_t Fetch() {
        const uint16_t word = LoadWord(m_pc);
        SetPC(static_cast<uint16_t>(m_pc + 2));
        return word;
    }
    [[gnu::always_inline]] bool Fail(const char* text) {
        m_failureText = text;
        return Note(Failure::Text);
    }
    // After an instruction that failed: its text as the processor's last error.
    [[gnu::always_inline]] void ReportFailure() {
        SetFailureText(m_processor, m_failure, m_failureText, m_failureValue, m_failureAddress);
    }

    // The most instructions one threaded run takes: its cycles, summed in 32
    // bits (m_runCounters), cannot wrap.
    static constexpr uint32_t kMostInThreadedRun =
        std::numeric_limits<uint32_t>::max() / msp430_cycles::MostOfOneInstruction();

    // A batch of count instructions (at most kMostInThreadedRun) without
    // notifications, counted into the instruction counter; in
    // engine/MSP430_ThreadedRun.h.
    template <BatchTests Tests>
#if defined(__clang__)
    [[clang::no_sanitize("address", "undefined")]]
#endif
    static BatchEnd
    RunThreaded(CMSP430& processor, uint32_t count, const CBreakpointSet& breakpoints,
                int targetDepth);

private:
    using DoubleOperand = CMSP430_DoubleOperand<Execution>;
    using SingleOperand = CMSP430_SingleOperand<Execution>;
    using Form = msp430_forms::Form;
    using Width = msp430_arithmetic::Width;
    using Outcome = msp430_arithmetic::Outcome;

    // The exact word of RET (MOV @SP+,PC), which ends a call level.
    static constexpr uint16_t kReturnOpcode = 0x4130;

    [[gnu::always_inline]] void FillConstantSlot(unsigned reg, unsigned mode) {
        m_registers[msp430_forms::ConstantSlot(reg, mode)] = msp430_constants::Generated(reg, mode);
    }

    [[gnu::always_inline]] bool FlagC() const {
        return (m_sr & kFlagC) != 0;
    }
    // PC changes without an event (fetches, the store-back of jumps).
    [[gnu::always_inline]] void SetPC(uint16_t value) {
        m_pc = value;
        m_registers[0] = value;
    }
    // PC as an instruction writes it: through its slot with an event on the
    // reference path, in m_pc alone in a threaded run.
    template <bool InRun> [[gnu::always_inline]] void WritePC(uint16_t value) {
        if constexpr (InRun)
            m_pc = value;
        else
            StoreRegister(0, value);
    }
    // Replaces the flags of mask by flags (SR keeps its other bits).
    [[gnu::always_inline]] void StoreFlags(uint16_t mask, uint16_t flags) {
        m_sr = static_cast<uint16_t>((m_sr & ~mask) | flags);
        m_registers[2] = m_sr;
        if constexpr (Notify)
            m_srChanged = true;
    }

    // A failure is only noted while instructions execute; its text is made
    // once the execution is over (ReportFailure), so that no call is made on
    // the way and the compiler keeps the state in the machine's registers.
    enum class Failure : uint8_t {
        None,
        Text,
        InvalidInstruction,
        InvalidOpcode,
        DecimalSource,
        DecimalDestination
    };
    [[gnu::always_inline]] bool Note(Failure failure, uint32_t value = 0, uint32_t address = 0) {
        m_failure = failure;
        m_failureValue = value;
        m_failureAddress = address;
        return false;
    }
    [[gnu::always_inline]] bool FailInvalidInstruction(uint16_t opcode) {
        return Note(Failure::InvalidInstruction, opcode, static_cast<uint16_t>(m_pc - 2));
    }
    // DADD's refusal of the operand (s or d) that is not decimal.
    [[gnu::always_inline]] bool FailDecimal(msp430_arithmetic::DecimalFault fault, uint32_t s,
                                            uint32_t d) {
        return fault == msp430_arithmetic::DecimalFault::Source
                   ? Note(Failure::DecimalSource, s)
                   : Note(Failure::DecimalDestination, d);
    }
    [[gnu::cold, gnu::noinline]] static void SetFailureText(CMSP430& processor, Failure failure,
                                                            const char* text, uint32_t value,
                                                            uint32_t address) {
        switch (failure) {
        case Failure::None:
            break;
        case Failure::Text:
            processor.m_error.Set(text);
            break;
        case Failure::InvalidInstruction:
            processor.m_error.Set(platform::Format("Invalid instruction %04lX at %04lX",
                                                   static_cast<unsigned long>(value),
                                                   static_cast<unsigned long>(address)));
            break;
        case Failure::InvalidOpcode:
            processor.m_error.Set(platform::Format("Invalid opcode %04X", value));
            break;
        case Failure::DecimalSource:
        case Failure::DecimalDestination:
            processor.m_error.Set(platform::Format(
                "Invalid decimally-coded value for %s parameter %04X",
                failure == Failure::DecimalSource ? "source" : "destination", value));
            break;
        }
    }

    // The call depth changes only here, so only here is it compared with a
    // run's target: true when the target is reached. The executor then
    // answers false with no failure noted, which ends a batch at this
    // instruction.
    [[gnu::always_inline]] bool EnterCall() {
        ++m_callDepth;
        return m_callDepth <= m_targetDepth;
    }
    // Never below 0.
    [[gnu::always_inline]] bool LeaveCall() {
        if (m_callDepth > 0)
            --m_callDepth;
        return m_callDepth <= m_targetDepth;
    }
    [[gnu::always_inline]] bool StopAtTargetDepth() {
        m_targetDepthReached = true;
        return false;
    }
    // RET ends a call level (whatever its result): true when that reaches
    // the target depth.
    [[gnu::always_inline]] bool ReturnReachesTarget(uint16_t opcode) {
        return opcode == kReturnOpcode && LeaveCall();
    }
    [[gnu::always_inline]] void PushWord(uint16_t value) {
        StoreRegister(1, static_cast<uint16_t>(m_registers[1] - 2));
        StoreWord(m_registers[1], value);
    }
    [[gnu::always_inline]] uint16_t PopWord() {
        const uint16_t value = LoadWord(m_registers[1]);
        StoreRegister(1, static_cast<uint16_t>(m_registers[1] + 2));
        return value;
    }

    // The flags of a format I outcome, unless SR is the destination of a
    // register form (flagsToSR false). False when DADD refused an operand,
    // which fails the instruction; else the caller stores the result unless
    // the operation only sets flags (msp430_arithmetic::StoresResult).
    [[gnu::always_inline]] bool ApplyFormatOneFlags(const Outcome& outcome, uint32_t s, uint32_t d,
                                                    bool flagsToSR) {
        if (outcome.fault != msp430_arithmetic::DecimalFault::None)
            return FailDecimal(outcome.fault, s, d);
        if (outcome.flagMask != 0 && flagsToSR)
            StoreFlags(outcome.flagMask, outcome.flags);
        return true;
    }

    // Shared by both paths (InRun: the threaded run, as for WritePC): a
    // jump, CALL's push and transfer, RETI's pops.
    template <unsigned Condition, bool InRun = false>
    [[gnu::always_inline]] bool ExecuteJump(uint16_t opcode) {
        if (msp430_arithmetic::JumpTaken<Condition>(m_sr)) {
            const uint16_t target =
                static_cast<uint16_t>(m_pc + msp430_arithmetic::JumpOffset(opcode));
            if constexpr (InRun)
                m_pc = target;
            else
                SetPC(target);
            if constexpr (Notify)
                m_processor.m_listeners.OnRegisterChanged(0, m_pc);
        }
        if constexpr (InRun)
            AddRunCycles(msp430_cycles::kJump);
        else
            m_cycles += msp430_cycles::kJump;
        return true;
    }
    // PC (past the whole instruction) pushed, a call level more, PC = target.
    template <bool InRun> [[gnu::always_inline]] bool Call(uint16_t target) {
        PushWord(static_cast<uint16_t>(m_pc));
        const bool atTarget = EnterCall();
        WritePC<InRun>(target);
        return atTarget ? StopAtTargetDepth() : true;
    }
    // SR, then PC from the stack, a call level less.
    template <bool InRun> [[gnu::always_inline]] bool ReturnFromInterrupt() {
        StoreRegister(2, PopWord());
        WritePC<InRun>(PopWord());
        return LeaveCall() ? StopAtTargetDepth() : true;
    }

    // -----------------------------------------------------------------
    // The reference path: every opcode, through the operand decoders.

    // Dispatch on the opcode's top six bits: the format, and the condition
    // of a jump or the operation of format I.
    [[gnu::always_inline]] bool Execute(uint16_t opcode) {
#define MSP_JUMP_CASE(condition)                                                                   \
    case 8 + condition:                                                                            \
        return ExecuteJump<condition>(opcode);
#define MSP_FORMAT1_CASES(op)                                                                      \
    case (op << 2):                                                                                \
    case (op << 2) | 1:                                                                            \
    case (op << 2) | 2:                                                                            \
    case (op << 2) | 3:                                                                            \
        return (opcode & 0x0040) != 0 ? ExecuteFormat1<op, true>(opcode)                           \
                                      : ExecuteFormat1<op, false>(opcode);
        switch (opcode >> 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            return FailInvalidInstruction(opcode);
        case 4:
        case 5:
        case 6:
        case 7:
            return ExecuteFormat2(opcode);
            MSP_JUMP_CASE(0)
            MSP_JUMP_CASE(1)
            MSP_JUMP_CASE(2)
            MSP_JUMP_CASE(3)
            MSP_JUMP_CASE(4)
            MSP_JUMP_CASE(5)
            MSP_JUMP_CASE(6)
            MSP_JUMP_CASE(7)
            MSP_FORMAT1_CASES(0x4)
            MSP_FORMAT1_CASES(0x5)
            MSP_FORMAT1_CASES(0x6)
            MSP_FORMAT1_CASES(0x7)
            MSP_FORMAT1_CASES(0x8)
            MSP_FORMAT1_CASES(0x9)
            MSP_FORMAT1_CASES(0xA)
            MSP_FORMAT1_CASES(0xB)
            MSP_FORMAT1_CASES(0xC)
            MSP_FORMAT1_CASES(0xD)
            MSP_FORMAT1_CASES(0xE)
            MSP_FORMAT1_CASES(0xF)
        default:
            __builtin_unreachable();
        }
#undef MSP_FORMAT1_CASES
#undef MSP_JUMP_CASE
    }

    // Register destinations (not the constant generator) with a register or
    // constant-generator source need no memory and no extension word; every
    // other form goes through the decoder. Both give the same results and
    // cycles.
    template <unsigned Op, bool Byte> [[gnu::always_inline]] bool ExecuteFormat1(uint16_t opcode) {
        const unsigned sourceMode = (opcode >> 4) & 3;
        const unsigned sourceRegister = (opcode >> 8) & 0xF;
        const unsigned destinationRegister = opcode & 0xF;
        constexpr Width width = msp430_arithmetic::WidthOf(Byte);
        const bool constantSource = msp430_constants::IsGenerated(sourceRegister, sourceMode);
        bool executed = true;
        if ((opcode & 0x0080) == 0 && destinationRegister != 3 &&
            (sourceMode == 0 || constantSource)) {
            const uint32_t s =
                msp430_operands::RegisterSource(*this, sourceRegister, sourceMode, Byte) &
                width.mask;
            const uint32_t d = msp430_operands::RegisterValue(Reg(destinationRegister), Byte);
            m_cycles += msp430_cycles::FormatOneCycles(sourceMode, sourceRegister, false,
                                                       destinationRegister);
            const Outcome outcome = msp430_arithmetic::FormatOne<Op>(s, d, width, FlagC());
            executed = ApplyFormatOneFlags(outcome, s, d, destinationRegister != 2);
            if (executed && msp430_arithmetic::StoresResult(Op))
                StoreRegister(destinationRegister, static_cast<uint16_t>(outcome.result));
        } else {
            executed = ExecuteFormat1Decoded<Op>(opcode);
        }
        if (Op == 0x4 && ReturnReachesTarget(opcode) && executed)
            return StopAtTargetDepth();
        return executed;
    }

    template <unsigned Op> [[gnu::always_inline]] bool ExecuteFormat1Decoded(uint16_t opcode) {
        const Width width = msp430_arithmetic::WidthOf((opcode & 0x0040) != 0);
        DoubleOperand operand;
        uint16_t source = 0;
        uint16_t destination = 0;
        const bool decoded = operand.Decode(*this, opcode, source, destination);
        // A failed instruction still took its cycles.
        m_cycles += static_cast<uint32_t>(operand.GetCycles());
        if (!decoded)
            return false;
        const uint32_t s = source & width.mask;
        const uint32_t d = destination & width.mask;
        const Outcome outcome = msp430_arithmetic::FormatOne<Op>(s, d, width, FlagC());
        if (!ApplyFormatOneFlags(outcome, s, d, !operand.IsDestinationSR()))
            return false;
        if constexpr (msp430_arithmetic::StoresResult(Op))
            operand.StoreDestination(*this, static_cast<uint16_t>(outcome.result));
        return true;
    }

    // Format II: after each executor the cycles of the decoded operand are
    // added, also when the executor failed.
    [[gnu::always_inline]] bool ExecuteFormat2(uint16_t opcode) {
        switch (opcode & 0x0F80) {
        case 0x000:
            return ExecuteFormat2Operation<0>(opcode);
        case 0x080:
            return ExecuteFormat2Operation<1>(opcode);
        case 0x100:
            return ExecuteFormat2Operation<2>(opcode);
        case 0x180:
            return ExecuteFormat2Operation<3>(opcode);
        case 0x200:
            return ExecuteFormat2Operation<4>(opcode);
        case 0x280:
            return ExecuteFormat2Operation<5>(opcode);
        case 0x300: {
            const bool executed = ExecuteRETI(opcode);
            m_cycles += static_cast<uint32_t>(SingleOperand::GetRetiCycles());
            return executed;
        }
        default:
            return FailInvalidInstruction(opcode);
        }
    }

    // Operation: 0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH, 5 CALL. The byte form
    // of a word-only operation is refused once the operand is decoded (its
    // extension word fetched, its auto-increment made).
    template <unsigned Operation>
    [[gnu::always_inline]] bool ExecuteFormat2Operation(uint16_t opcode) {
        SingleOperand operand;
        const uint16_t value = operand.Decode(*this, opcode);
        bool executed = false;
        if (msp430_arithmetic::IsRefusedByteForm(Operation, operand.IsByte()))
            executed = Fail(msp430_arithmetic::RefusedByteFormText(Operation));
        else if constexpr (Operation == 4)
            executed = ExecutePUSH(operand, value);
        else if constexpr (Operation == 5)
            executed = Call<false>(value);
        else
            executed = ExecuteFormat2Result<Operation>(operand, value);
        m_cycles +=
            static_cast<uint32_t>(operand.GetCycles(msp430_cycles::FormatTwoColumnOf(Operation)));
        return executed;
    }

    // RRC, SWPB, RRA and SXT: the flags unless SR is the register
    // destination, then the store.
    template <unsigned Operation>
    [[gnu::always_inline]] bool ExecuteFormat2Result(SingleOperand& operand, uint16_t value) {
        const Outcome outcome = msp430_arithmetic::FormatTwo<Operation>(
            value, msp430_arithmetic::WidthOf(operand.IsByte()), FlagC());
        if (outcome.flagMask != 0 && !operand.IsDestinationSR())
            StoreFlags(outcome.flagMask, outcome.flags);
        return operand.StoreDestination(*this, static_cast<uint16_t>(outcome.result));
    }

    [[gnu::always_inline]] bool ExecutePUSH(const SingleOperand& operand, uint16_t value) {
        PushWord(msp430_arithmetic::PushedWord(value, operand.IsByte(), operand.IsImmediate()));
        return true;
    }

    [[gnu::always_inline]] bool ExecuteRETI(uint16_t opcode) {
        if (opcode != 0x1300)
            return Note(Failure::InvalidOpcode, opcode);
        return ReturnFromInterrupt<false>();
    }

    // -----------------------------------------------------------------
    // The fast executors of the threaded run, in engine/MSP430_ThreadedRun.h.

    template <unsigned Class, bool Byte>
    [[gnu::always_inline]] uint16_t ReadOperand(const Form& form, uint16_t& address);
    template <unsigned Op, bool Byte, unsigned SourceClass, unsigned DestinationClass>
    [[gnu::always_inline]] bool ExecuteFormatOne(const Form& form, uint16_t opcode);
    template <unsigned Operation, bool Byte, unsigned OperandClass>
    [[gnu::always_inline]] bool ExecuteFormatTwo(const Form& form);
    [[gnu::always_inline]] bool ExecuteOutOfLine(uint16_t opcode);

    // The counters of a threaded run in one machine register: the cycles of
    // its fast executors in the high half, the instructions it has left in
    // the low half (kMostInThreadedRun keeps either from wrapping).
    [[gnu::always_inline]] void AddRunCycles(uint32_t cycles) {
        m_runCounters += uint64_t{cycles} << 32;
    }
    // Moves the run's cycles to the cycle counter; answers the instructions left.
    [[gnu::always_inline]] uint32_t FoldRunCycles() {
        m_cycles += m_runCounters >> 32;
        m_runCounters &= 0xFFFFFFFFu;
        return static_cast<uint32_t>(m_runCounters);
    }

    CMSP430& m_processor;
    uint16_t m_sr;
    MSP430Counter m_cycles;
    MSP430Counter m_instructions;
    uint64_t m_runCounters = 0;
    int m_callDepth;
    int m_targetDepth = std::numeric_limits<int>::min();
    bool m_targetDepthReached = false;
    // Whether the instruction wrote SR (its event ends the step).
    bool m_srChanged = false;
    Failure m_failure = Failure::None;
    const char* m_failureText = nullptr;
    uint32_t m_failureValue = 0;
    uint32_t m_failureAddress = 0;
};
