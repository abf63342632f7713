#pragma once
// The execution of instructions: one Step, or the steps of a batch, on a copy
// of the registers, the counters and the call depth held in locals (written
// back by Save), with the memory of the processor itself. Only the processor
// uses it, with its lock held for the whole of it.
//
// Notify selects the executors: with notifications on, every register and
// memory store raises its event and each instruction ends with the step's
// events (PC, SR when it changed, the counters), exactly as a Step reports
// them; with notifications off (a run) no listener work is done at all.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/BreakpointSet.h"
#include "engine/MSP430.h"
#include "engine/MSP430_DoubleOperand.h"
#include "engine/MSP430_SingleOperand.h"
#include "platform/Format.h"

template <bool Notify> class CMSP430::Execution {
public:
    // The register file of an execution: R0 to R15, then slots that the
    // fast executors address like registers: one that reads 0 (the base of
    // absolute addresses and the constant 0), the other constants of the
    // constant generator, and one nothing reads.
    static constexpr unsigned kZeroSlot = 16;
    static constexpr unsigned kOneSlot = 17;
    static constexpr unsigned kTwoSlot = 18;
    static constexpr unsigned kFourSlot = 19;
    static constexpr unsigned kEightSlot = 20;
    static constexpr unsigned kMinusOneSlot = 21;
    static constexpr unsigned kSlots = 24;
    using RegisterFile = uint16_t[kSlots];

    // registers: the caller's frame holds the register file while the
    // execution lasts, apart from this object, which the compiler can then
    // keep whole in the machine's registers.
    [[gnu::always_inline]] Execution(CMSP430& processor, RegisterFile& registers)
        : m_processor(processor), m_memory(processor.m_memory.data()), m_registers(registers) {
        m_registers[kZeroSlot] = 0;
        m_registers[kOneSlot] = 1;
        m_registers[kTwoSlot] = 2;
        m_registers[kFourSlot] = 4;
        m_registers[kEightSlot] = 8;
        m_registers[kMinusOneSlot] = 0xFFFF;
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
    // What the fast executors need of an opcode, worked out once for each of
    // the 65536 values: which executor (kind; 0 for Execute's way), the
    // instruction's cycles, the slots of its source and destination, and the
    // step of an auto-increment.
    struct alignas(8) Form {
        uint16_t kind = 0;
        uint8_t cycles = 0;
        uint8_t source = 0;
        uint8_t destination = 0;
        uint8_t increment = 0;
    };
    // An opcode's form beside the address of its executor in a threaded run.
    struct alignas(16) Entry {
        const void* executor;
        Form form;
    };

    // One instruction whose opcode was fetched, through the decoders.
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

    // What the operand decoders use. PC and SR are also held apart, in the
    // machine's registers; the register file always holds them as well.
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
    [[gnu::always_inline]] uint16_t Fetch() {
        const uint16_t word = LoadWord(m_pc);
        SetPC(static_cast<uint16_t>(m_pc + 2));
        return word;
    }
    // The same in a threaded run, which leaves PC's slot as it is.
    [[gnu::always_inline]] uint16_t NextWord() {
        const uint16_t word = LoadWord(m_pc);
        m_pc = static_cast<uint16_t>(m_pc + 2);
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

private:
    using DoubleOperand = CMSP430_DoubleOperand<Execution>;
    using SingleOperand = CMSP430_SingleOperand<Execution>;

    static constexpr uint16_t kArithmeticFlags = kFlagC | kFlagZ | kFlagN | kFlagV;

    struct Width {
        uint32_t mask;
        uint32_t sign;
        uint32_t carry;
    };
    static constexpr Width kWord{0xFFFF, 0x8000, 0x10000};
    static constexpr Width kByte{0xFF, 0x80, 0x100};
    [[gnu::always_inline]] static constexpr Width WidthOf(bool isByte) {
        return isByte ? kByte : kWord;
    }

    [[gnu::always_inline]] bool FlagC() const { return (m_sr & kFlagC) != 0; }
    // PC changes without an event (fetches, the store-back of jumps).
    [[gnu::always_inline]] void SetPC(uint16_t value) {
        m_pc = value;
        m_registers[0] = value;
    }
    // Replaces the flags of mask by flags (SR keeps its other bits).
    [[gnu::always_inline]] void StoreFlags(uint16_t mask, uint16_t flags) {
        m_sr = static_cast<uint16_t>((m_sr & ~mask) | flags);
        m_registers[2] = m_sr;
        if constexpr (Notify)
            m_srChanged = true;
    }
    // Z and N of a result masked to its width, whose sign is bit top.
    [[gnu::always_inline]] static uint16_t ZeroNegativeFlags(uint32_t result, unsigned top) {
        return static_cast<uint16_t>((result == 0 ? kFlagZ : 0) | (((result >> top) & 1) << 2));
    }
    [[gnu::always_inline]] static uint16_t ZeroNegativeFlags(uint32_t result, Width width) {
        return ZeroNegativeFlags(result & width.mask, width.mask == 0xFF ? 7 : 15);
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
    [[gnu::always_inline]] void PushWord(uint16_t value) {
        StoreRegister(1, static_cast<uint16_t>(m_registers[1] - 2));
        StoreWord(m_registers[1], value);
    }
    [[gnu::always_inline]] uint16_t PopWord() {
        const uint16_t value = LoadWord(m_registers[1]);
        StoreRegister(1, static_cast<uint16_t>(m_registers[1] + 2));
        return value;
    }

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

    // The arithmetic of one format I instruction (4 MOV, 5 ADD, 6 ADDC, 7
    // SUBC, 8 SUB, 9 CMP, 10 DADD, 11 BIT, 12 BIC, 13 BIS, 14 XOR, 15 AND) on
    // operands masked to the width: the result, which flags it replaces and
    // their new values. False (DADD's invalid digits) fails the instruction.
    // The flags are put together without branches.
    template <unsigned Op>
    [[gnu::always_inline]] bool ComputeFormat1(uint32_t s, uint32_t d, Width width,
                                               uint32_t& result, uint16_t& flagMask,
                                               uint16_t& flags) {
        const unsigned top = width.mask == 0xFF ? 7 : 15; // the sign bit
        flagMask = kArithmeticFlags;
        if constexpr (Op == 0x4) { // MOV
            result = s;
            flagMask = 0;
        } else if constexpr (Op == 0x5 || Op == 0x8 || Op == 0x9) {
            // ADD, SUB, CMP: the machine's own carry and overflow.
            if (width.mask == 0xFF)
                result = AddOrSubtractFlags<Op == 0x5, uint8_t, int8_t>(s, d, flags);
            else
                result = AddOrSubtractFlags<Op == 0x5, uint16_t, int16_t>(s, d, flags);
        } else if constexpr (Op == 0x6) { // ADDC
            const uint32_t sum = d + s + (FlagC() ? 1 : 0);
            result = sum & width.mask;
            // V: s and d have equal signs and the result's differs.
            const uint32_t overflow = ((~(s ^ d) & (result ^ d)) >> top) & 1;
            flags = static_cast<uint16_t>(((sum >> (top + 1)) & 1) |
                                          ZeroNegativeFlags(result, top) | (overflow << 8));
        } else if constexpr (Op == 0x7) { // SUBC
            const uint32_t borrow = FlagC() ? 0 : 1;
            // C is the inverted borrow: d is at least s plus the borrow.
            const uint32_t carry = d >= s + borrow ? 1 : 0;
            result = (d - s - borrow) & width.mask;
            // V: s and d have different signs and the result's differs from d's.
            const uint32_t overflow = (((s ^ d) & (result ^ d)) >> top) & 1;
            flags = static_cast<uint16_t>(carry | ZeroNegativeFlags(result, top) | (overflow << 8));
        } else if constexpr (Op == 0xA) { // DADD
            return ComputeDecimalAdd(s, d, width, result, flagMask, flags);
        } else if constexpr (Op == 0xC) { // BIC
            result = d & ~s & width.mask;
            flagMask = 0;
        } else if constexpr (Op == 0xD) { // BIS
            result = d | s;
            flagMask = 0;
        } else { // BIT, XOR, AND: C is the inverse of Z
            result = (Op == 0xE ? (d ^ s) : (d & s)) & width.mask;
            const uint32_t overflow = Op == 0xE ? ((s & d) >> top) & 1 : 0;
            flags = static_cast<uint16_t>((result != 0 ? 1 : 0) | ZeroNegativeFlags(result, top) |
                                          (overflow << 8));
        }
        return true;
    }

    template <bool Add, class Unsigned, class Signed>
    [[gnu::always_inline]] static uint32_t AddOrSubtractFlags(uint32_t s, uint32_t d,
                                                              uint16_t& flags) {
        Unsigned result = static_cast<Unsigned>(d);
#if defined(__x86_64__) || defined(__i386__)
        // One instruction of the width sets all four of the machine's flags
        // (the compiler cannot take carry and overflow from one operation);
        // each is stored where SR wants it: C in bit 0 and V in bit 8 of one
        // register (its low and second bytes), Z and N in registers that are
        // then scaled into bits 1 and 2.
        const Unsigned source = static_cast<Unsigned>(s);
        uint32_t carryAndOverflow = 0;
        uint32_t zero = 0;
        uint32_t negative = 0;
        if constexpr (Add)
            asm("add %[source], %[result]\n\t"
                "setc %b[carryAndOverflow]\n\t"
                "seto %h[carryAndOverflow]\n\t"
                "sete %b[zero]\n\t"
                "sets %b[negative]"
                : [result] "+q"(result), [carryAndOverflow] "+Q"(carryAndOverflow),
                  [zero] "+q"(zero), [negative] "+q"(negative)
                : [source] "q"(source)
                : "cc");
        else // C is the inverted borrow
            asm("sub %[source], %[result]\n\t"
                "setae %b[carryAndOverflow]\n\t"
                "seto %h[carryAndOverflow]\n\t"
                "sete %b[zero]\n\t"
                "sets %b[negative]"
                : [result] "+q"(result), [carryAndOverflow] "+Q"(carryAndOverflow),
                  [zero] "+q"(zero), [negative] "+q"(negative)
                : [source] "q"(source)
                : "cc");
        flags = static_cast<uint16_t>(carryAndOverflow + 2 * zero + 4 * negative);
#else
        Signed signedResult;
        bool carry;
        bool overflow;
        if constexpr (Add) {
            carry =
                __builtin_add_overflow(static_cast<Unsigned>(d), static_cast<Unsigned>(s), &result);
            overflow = __builtin_add_overflow(static_cast<Signed>(d), static_cast<Signed>(s),
                                              &signedResult);
        } else {
            // C is the inverted borrow.
            carry = !__builtin_sub_overflow(static_cast<Unsigned>(d), static_cast<Unsigned>(s),
                                            &result);
            overflow = __builtin_sub_overflow(static_cast<Signed>(d), static_cast<Signed>(s),
                                              &signedResult);
        }
        flags = static_cast<uint16_t>((carry ? kFlagC : 0) | (result == 0 ? kFlagZ : 0) |
                                      (signedResult < 0 ? kFlagN : 0) | (overflow ? kFlagV : 0));
#endif
        static_assert(kFlagC == 1 && kFlagZ == 2 && kFlagN == 4 && kFlagV == 0x100);
        return result;
    }

    // A nibble above 9 has bit 3 and bit 2 or 1 set.
    [[gnu::always_inline]] static bool HasNonDecimalDigit(uint32_t value) {
        return (((value >> 3) & ((value >> 2) | (value >> 1))) & 0x1111) != 0;
    }
    // Decimal addition with carry of two or four digits: each digit is
    // biased by 6 so that a digit sum above 9 carries out of its nibble, and
    // the bias is taken back from the digits that did not carry.
    [[gnu::always_inline]] bool ComputeDecimalAdd(uint32_t s, uint32_t d, Width width,
                                                  uint32_t& result, uint16_t& flagMask,
                                                  uint16_t& flags) {
        const bool byte = width.mask == 0xFF;
        // The source is tested first.
        if (HasNonDecimalDigit(s))
            return Note(Failure::DecimalSource, s);
        if (HasNonDecimalDigit(d))
            return Note(Failure::DecimalDestination, d);
        const uint32_t biased = d + (byte ? 0x66u : 0x6666u);
        const uint32_t total = biased + s + (FlagC() ? 1 : 0);
        const uint32_t carries = total ^ biased ^ s; // the carry into every bit
        const uint32_t noCarry = ~carries & (byte ? 0x110u : 0x11110u);
        result = (total - ((noCarry >> 2) | (noCarry >> 3))) & width.mask;
        const uint32_t carry = (total >> (byte ? 8 : 16)) & 1;
        flags = static_cast<uint16_t>(carry | ZeroNegativeFlags(result, byte ? 7 : 15));
        flagMask = kFlagC | kFlagZ | kFlagN; // V unchanged
        return true;
    }

    // Register destinations (not the constant generator) with a register or
    // constant-generator source need no memory and no extension word; every
    // other form goes through the decoder. Both give the same results and
    // cycles.
    template <unsigned Op, bool Byte> [[gnu::always_inline]] bool ExecuteFormat1(uint16_t opcode) {
        constexpr bool kStores = Op != 0x9 && Op != 0xB; // CMP and BIT only set flags
        const unsigned sourceMode = (opcode >> 4) & 3;
        const unsigned sourceRegister = (opcode >> 8) & 0xF;
        const unsigned destinationRegister = opcode & 0xF;
        constexpr Width width = Byte ? kByte : kWord;
        const bool constantSource = sourceRegister == 3 || (sourceRegister == 2 && sourceMode >= 2);
        bool executed = true;
        if ((opcode & 0x0080) == 0 && destinationRegister != 3 &&
            (sourceMode == 0 || constantSource)) {
            static constexpr uint16_t kConstants[2][4] = {{0, 0, 4, 8}, {0, 1, 2, 0xFFFF}};
            uint32_t s = 0;
            if (sourceRegister == 2 || sourceRegister == 3) {
                s = sourceMode == 0 && sourceRegister == 2
                        ? m_sr
                        : kConstants[sourceRegister - 2][sourceMode];
            } else {
                s = Reg(sourceRegister);
            }
            s &= width.mask;
            const uint32_t d = Reg(destinationRegister) & width.mask;
            // Cycles: 1, or 2 with PC as the destination except for constant 1.
            m_cycles +=
                (destinationRegister == 0 && !(sourceMode == 1 && sourceRegister == 3)) ? 2 : 1;
            uint32_t result = 0;
            uint16_t flagMask = 0;
            uint16_t flags = 0;
            if (ComputeFormat1<Op>(s, d, width, result, flagMask, flags)) {
                if (flagMask != 0 && destinationRegister != 2)
                    StoreFlags(flagMask, flags);
                if constexpr (kStores)
                    StoreRegister(destinationRegister, static_cast<uint16_t>(result & width.mask));
            } else {
                executed = false;
            }
        } else {
            executed = ExecuteFormat1Decoded<Op>(opcode);
        }
        // RET: the exact word of MOV @SP+,PC ends a call level, whatever the result.
        if (Op == 0x4 && opcode == 0x4130 && LeaveCall() && executed)
            return StopAtTargetDepth();
        return executed;
    }

    template <unsigned Op> [[gnu::always_inline]] bool ExecuteFormat1Decoded(uint16_t opcode) {
        constexpr bool kStores = Op != 0x9 && Op != 0xB;
        const Width width = WidthOf((opcode & 0x0040) != 0);
        DoubleOperand operand;
        uint16_t source = 0;
        uint16_t destination = 0;
        const bool decoded = operand.Decode(*this, opcode, source, destination);
        // A failed instruction still took its cycles.
        m_cycles += static_cast<uint32_t>(operand.GetCycles());
        if (!decoded)
            return false;
        uint32_t result = 0;
        uint16_t flagMask = 0;
        uint16_t flags = 0;
        if (!ComputeFormat1<Op>(source & width.mask, destination & width.mask, width, result,
                                flagMask, flags))
            return false;
        if (flagMask != 0 && !operand.IsDestinationSR())
            StoreFlags(flagMask, flags);
        if constexpr (kStores)
            operand.StoreDestination(*this, static_cast<uint16_t>(result & width.mask));
        return true;
    }

    // Jumps (opcode bits 12-10 give the condition), on the flags as they
    // are before the jump.
    template <unsigned Condition, bool InRun = false>
    [[gnu::always_inline]] bool ExecuteJump(uint16_t opcode) {
        const bool c = (m_sr & kFlagC) != 0;
        const bool z = (m_sr & kFlagZ) != 0;
        const bool n = (m_sr & kFlagN) != 0;
        const bool v = (m_sr & kFlagV) != 0;
        bool taken = true;
        if constexpr (Condition == 0) // JNE, JNZ
            taken = !z;
        else if constexpr (Condition == 1) // JEQ, JZ
            taken = z;
        else if constexpr (Condition == 2) // JNC, JLO
            taken = !c;
        else if constexpr (Condition == 3) // JC, JHS
            taken = c;
        else if constexpr (Condition == 4) // JN
            taken = n;
        else if constexpr (Condition == 5) // JGE
            taken = n == v;
        else if constexpr (Condition == 6) // JL
            taken = n != v;
        if (taken) {
            // A signed 10-bit word offset.
            const int32_t offset = static_cast<int32_t>(static_cast<uint32_t>(opcode) << 22) >> 21;
            if constexpr (InRun)
                m_pc = static_cast<uint16_t>(m_pc + offset);
            else
                SetPC(static_cast<uint16_t>(m_pc + offset));
            if constexpr (Notify)
                m_processor.m_listeners.OnRegisterChanged(0, m_pc);
        }
        if constexpr (InRun)
            AddRunCycles(2);
        else
            m_cycles += 2;
        return true;
    }

    // Format II: after each executor the cycles of the decoded operand are
    // added, also when the executor failed.
    [[gnu::always_inline]] bool ExecuteFormat2(uint16_t opcode) {
        SingleOperand operand;
        bool executed = false;
        switch (opcode & 0x0F80) {
        case 0x000:
            executed = ExecuteRRC(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetShiftCycles());
            break;
        case 0x080:
            executed = ExecuteSWPB(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetShiftCycles());
            break;
        case 0x100:
            executed = ExecuteRRA(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetShiftCycles());
            break;
        case 0x180:
            executed = ExecuteSXT(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetShiftCycles());
            break;
        case 0x200:
            executed = ExecutePUSH(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetPushCycles());
            break;
        case 0x280:
            executed = ExecuteCALL(operand, opcode);
            m_cycles += static_cast<uint32_t>(operand.GetCallCycles());
            break;
        case 0x300:
            executed = ExecuteRETI(opcode);
            m_cycles += static_cast<uint32_t>(SingleOperand::GetRetiCycles());
            break;
        default:
            return FailInvalidInstruction(opcode);
        }
        return executed;
    }

    // RRC and RRA: flags unless SR is the register destination, then the store.
    [[gnu::always_inline]] bool StoreShiftResult(SingleOperand& operand, uint16_t result,
                                                 bool carry, bool overflow) {
        if (!operand.IsDestinationSR()) {
            uint16_t flags = ZeroNegativeFlags(result, WidthOf(operand.IsByte()));
            if (carry)
                flags |= kFlagC;
            if (overflow)
                flags |= kFlagV;
            StoreFlags(kArithmeticFlags, flags);
        }
        return operand.StoreDestination(*this, result);
    }

    [[gnu::always_inline]] bool ExecuteRRC(SingleOperand& operand, uint16_t opcode) {
        const uint16_t value16 = operand.Decode(*this, opcode);
        const Width width = WidthOf(operand.IsByte());
        const uint32_t value = value16 & width.mask;
        const bool carryIn = FlagC();
        uint32_t result = value >> 1;
        if (carryIn)
            result |= width.sign;
        const bool overflow = (value & width.sign) == 0 && carryIn;
        return StoreShiftResult(operand, static_cast<uint16_t>(result), (value & 1) != 0, overflow);
    }

    [[gnu::always_inline]] bool ExecuteRRA(SingleOperand& operand, uint16_t opcode) {
        const uint16_t value16 = operand.Decode(*this, opcode);
        const Width width = WidthOf(operand.IsByte());
        const uint32_t value = value16 & width.mask;
        const uint32_t result = (value >> 1) | (value & width.sign);
        return StoreShiftResult(operand, static_cast<uint16_t>(result), (value & 1) != 0, false);
    }

    [[gnu::always_inline]] bool ExecuteSWPB(SingleOperand& operand, uint16_t opcode) {
        const uint16_t value = operand.Decode(*this, opcode);
        if (operand.IsByte())
            return Fail("Invalid use of SWPB.B");
        return operand.StoreDestination(*this, static_cast<uint16_t>((value >> 8) | (value << 8)));
    }

    [[gnu::always_inline]] bool ExecuteSXT(SingleOperand& operand, uint16_t opcode) {
        const uint16_t value = operand.Decode(*this, opcode);
        if (operand.IsByte())
            return Fail("Invalid use of SXT.B");
        uint16_t result = value & 0x00FF;
        if (result & 0x0080)
            result |= 0xFF00;
        if (!operand.IsDestinationSR()) {
            uint16_t flags = ZeroNegativeFlags(result, kWord);
            if (result != 0)
                flags |= kFlagC;
            StoreFlags(kArithmeticFlags, flags);
        }
        return operand.StoreDestination(*this, result);
    }

    [[gnu::always_inline]] bool ExecutePUSH(SingleOperand& operand, uint16_t opcode) {
        uint16_t value = operand.Decode(*this, opcode);
        // PUSH.B #n keeps its whole extension word; every other byte operand
        // is pushed with a zero high byte.
        if (operand.IsByte() && !operand.IsImmediate())
            value &= 0x00FF;
        PushWord(value);
        return true;
    }

    [[gnu::always_inline]] bool ExecuteCALL(SingleOperand& operand, uint16_t opcode) {
        const uint16_t target = operand.Decode(*this, opcode);
        if (operand.IsByte())
            return Fail("Invalid use of CALL.B");
        PushWord(m_pc);
        const bool atTarget = EnterCall();
        StoreRegister(0, target);
        return atTarget ? StopAtTargetDepth() : true;
    }

    [[gnu::always_inline]] bool ExecuteRETI(uint16_t opcode) {
        if (opcode != 0x1300)
            return Note(Failure::InvalidOpcode, opcode);
        StoreRegister(2, PopWord());
        StoreRegister(0, PopWord());
        return LeaveCall() ? StopAtTargetDepth() : true;
    }

    // ---------------------------------------------------------------------
    // The fast executors. Their kinds number the forms:
    //   format I:  1 + ((operation * 2 + byte) * 6 + source class) * 3 + destination class
    //   jumps:     kJumpKinds + condition
    //   format II: kFormatTwoKinds + (operation * 2 + byte) * 6 + operand class
    //   RETI:      kRetiKind
    // Source and operand classes: a register, an immediate, an indexed
    // (absolute, symbolic) address, an indirect one, an auto-increment, a
    // constant of the constant generator (its slot). Destination classes: a
    // register, an indexed (absolute, symbolic) address, PC.
    //
    // In a threaded run PC is kept in m_pc alone: the executors that can
    // read PC's slot (a register or address operand) bring it up to date
    // first, and so does Save. Every form whose result or failure needs more
    // (SR or R3 as a destination, SR auto-increment, the refused byte forms,
    // invalid opcodes, ...) takes Execute's way, which gives the same results.
    enum Source : unsigned {
        kRegister,
        kImmediate,
        kIndexed,
        kIndirect,
        kAutoIncrement,
        kConstant
    };
    static constexpr unsigned kSourceClasses = 6;
    enum Destination : unsigned { kToRegister, kToIndexed, kToPC };
    static constexpr unsigned kFormatOneKinds = 1;
    static constexpr unsigned kJumpKinds = kFormatOneKinds + 12 * 2 * kSourceClasses * 3;
    static constexpr unsigned kFormatTwoKinds = kJumpKinds + 8;
    static constexpr unsigned kRetiKind = kFormatTwoKinds + 6 * 2 * kSourceClasses;
    static constexpr unsigned FormatOneKind(unsigned op, bool byte, unsigned source,
                                            unsigned destination) {
        return kFormatOneKinds + (((op - 4) * 2 + (byte ? 1 : 0)) * kSourceClasses + source) * 3 +
               destination;
    }
    static constexpr unsigned FormatTwoKind(unsigned operation, bool byte, unsigned operand) {
        return kFormatTwoKinds + (operation * 2 + (byte ? 1 : 0)) * kSourceClasses + operand;
    }

    static Form FormOf(uint16_t opcode) {
        Form form;
        const unsigned op = opcode >> 12;
        const bool byte = (opcode & 0x0040) != 0;
        const unsigned mode = (opcode >> 4) & 3;
        if (op >= 4) {
            const unsigned sourceRegister = (opcode >> 8) & 0xF;
            const unsigned destinationRegister = opcode & 0xF;
            const bool indexedDestination = (opcode & 0x0080) != 0;
            unsigned source = kRegister;
            unsigned slot = sourceRegister;
            if (sourceRegister == 3) {
                static constexpr unsigned kConstants[4] = {kZeroSlot, kOneSlot, kTwoSlot,
                                                           kMinusOneSlot};
                source = kConstant;
                slot = kConstants[mode];
            } else if (sourceRegister == 2 && mode >= 2) {
                source = kConstant;
                slot = mode == 2 ? kFourSlot : kEightSlot;
            } else if (mode == 1) {
                source = kIndexed; // absolute through the zero slot, symbolic through PC
                if (sourceRegister == 2)
                    slot = kZeroSlot;
            } else if (mode == 2) {
                source = kIndirect;
            } else if (mode == 3) {
                source = sourceRegister == 0 ? kImmediate : kAutoIncrement;
            }
            unsigned destination = kToRegister;
            unsigned destinationSlot = destinationRegister;
            if (indexedDestination) {
                if (destinationRegister == 3)
                    return form; // refused: Execute's way
                destination = kToIndexed;
                if (destinationRegister == 2)
                    destinationSlot = kZeroSlot;
            } else if (destinationRegister == 0) {
                destination = kToPC;
            } else if (destinationRegister == 2 || destinationRegister == 3) {
                return form; // SR keeps its flags, R3 drops the result
            }
            form.kind = static_cast<uint16_t>(FormatOneKind(op, byte, source, destination));
            form.source = static_cast<uint8_t>(slot);
            form.destination = static_cast<uint8_t>(destinationSlot);
            form.increment = (byte && sourceRegister != 1) ? 1 : 2;
            const unsigned column = indexedDestination ? 2 : (destinationRegister == 0 ? 1 : 0);
            form.cycles = msp430_cycles::kFormatOne.cycles[mode][sourceRegister][column];
            return form;
        }
        if (op >= 2) {
            form.kind = static_cast<uint16_t>(kJumpKinds + ((opcode >> 10) & 7));
            form.cycles = 2;
            return form;
        }
        if (op == 0)
            return form;
        if (opcode == 0x1300) {
            form.kind = kRetiKind;
            form.cycles = static_cast<uint8_t>(SingleOperand::GetRetiCycles());
            return form;
        }
        const unsigned operation =
            (opcode >> 7) & 0x1F; // 0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH, 5 CALL
        if (operation > 5)
            return form;
        const unsigned reg = opcode & 0xF;
        const bool stores = operation < 4;
        // SWPB, SXT and CALL refuse the byte form.
        if (byte && (operation == 1 || operation == 3 || operation == 5))
            return form;
        unsigned operand = kRegister;
        unsigned slot = reg;
        if (reg == 3) {
            // Constants have nowhere to be stored.
            if (stores)
                return form;
            static constexpr unsigned kConstants[4] = {kZeroSlot, kOneSlot, kTwoSlot,
                                                       kMinusOneSlot};
            operand = kConstant;
            slot = kConstants[mode];
        } else if (mode == 0) {
            // A shift of PC or SR leaves it to Execute.
            if (stores && (reg == 0 || reg == 2))
                return form;
        } else if (mode == 1) {
            operand = kIndexed;
            if (reg == 2)
                slot = kZeroSlot;
        } else if (mode == 2) {
            operand = kIndirect; // R2 too: an ordinary pointer here (no constant)
        } else if (reg == 0) {
            if (stores)
                return form; // an immediate has nowhere to be stored
            operand = kImmediate;
        } else {
            if (reg == 2)
                return form; // SR's auto-increment
            operand = kAutoIncrement;
        }
        form.kind = static_cast<uint16_t>(FormatTwoKind(operation, byte, operand));
        form.source = static_cast<uint8_t>(slot);
        form.increment = (byte && reg != 1) ? 1 : 2;
        const unsigned row = (mode == 0 || reg == 3 || (mode != 1 && reg == 2)) ? 0 : mode;
        static constexpr uint8_t kShift[4] = {1, 4, 3, 3};
        static constexpr uint8_t kPush[4] = {3, 5, 4, 4};
        static constexpr uint8_t kCall[4] = {4, 5, 4, 5};
        form.cycles = operation == 4 ? kPush[row] : operation == 5 ? kCall[row] : kShift[row];
        return form;
    }

    // The source operand of a fast form (its extension word is fetched).
    template <unsigned Class, bool Byte>
    [[gnu::always_inline]] uint16_t ReadOperand(const Form& form, uint16_t& address) {
        const unsigned slot = form.source;
        if constexpr (Class == kRegister || Class == kIndexed || Class == kIndirect)
            m_registers[0] = static_cast<uint16_t>(m_pc);
        if constexpr (Class == kRegister || Class == kConstant) {
            return Byte ? (m_registers[slot] & 0xFF) : m_registers[slot];
        } else if constexpr (Class == kImmediate) {
            return NextWord();
        } else {
            if constexpr (Class == kIndexed) {
                // The base is read before the extension word is fetched: for PC
                // that is the address of the extension word.
                const uint16_t base = m_registers[slot];
                address = static_cast<uint16_t>(base + NextWord());
            } else if constexpr (Class == kIndirect) {
                address = m_registers[slot];
            } else {
                address = m_registers[slot];
                m_registers[slot] = static_cast<uint16_t>(address + form.increment);
            }
            return Byte ? LoadByte(address) : LoadWord(address);
        }
    }

    template <unsigned Op, bool Byte, unsigned SourceClass, unsigned DestinationClass>
    [[gnu::always_inline]] bool ExecuteFormatOne(const Form& form, uint16_t opcode) {
        constexpr bool kStores = Op != 0x9 && Op != 0xB; // CMP and BIT only set flags
        constexpr Width width = Byte ? kByte : kWord;
        uint16_t sourceAddress = 0;
        const uint32_t s = ReadOperand<SourceClass, Byte>(form, sourceAddress) & width.mask;
        uint32_t d = 0;
        uint16_t address = 0;
        if constexpr (DestinationClass == kToRegister) {
            d = m_registers[form.destination] & width.mask;
        } else if constexpr (DestinationClass == kToIndexed) {
            m_registers[0] = static_cast<uint16_t>(m_pc);
            const uint16_t base = m_registers[form.destination];
            address = static_cast<uint16_t>(base + NextWord());
            d = (Byte ? LoadByte(address) : LoadWord(address)) & width.mask;
        } else {
            d = m_pc & width.mask;
        }
        AddRunCycles(form.cycles);
        uint32_t result = 0;
        uint16_t flagMask = 0;
        uint16_t flags = 0;
        if (!ComputeFormat1<Op>(s, d, width, result, flagMask, flags))
            return false;
        if (flagMask != 0)
            StoreFlags(flagMask, flags);
        if constexpr (kStores) {
            const uint16_t value = static_cast<uint16_t>(result & width.mask);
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
        // RET: the exact word of MOV @SP+,PC ends a call level.
        if constexpr (Op == 0x4 && SourceClass == kAutoIncrement && DestinationClass == kToPC &&
                      !Byte) {
            if (opcode == 0x4130 && LeaveCall())
                return StopAtTargetDepth();
        }
        return true;
    }

    // Format II: 0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH, 5 CALL.
    template <unsigned Operation, bool Byte, unsigned OperandClass>
    [[gnu::always_inline]] bool ExecuteFormatTwo(const Form& form) {
        constexpr Width width = Byte ? kByte : kWord;
        uint16_t address = 0;
        uint16_t value = ReadOperand<OperandClass, Byte>(form, address);
        AddRunCycles(form.cycles);
        if constexpr (Operation == 4) { // PUSH: PUSH.B #n keeps the whole word
            if (Byte && OperandClass != kImmediate)
                value &= 0x00FF;
            PushWord(value);
            return true;
        } else if constexpr (Operation == 5) { // CALL
            PushWord(m_pc);
            const bool atTarget = EnterCall();
            m_pc = value;
            return atTarget ? StopAtTargetDepth() : true;
        } else {
            uint16_t result = 0;
            if constexpr (Operation == 1) { // SWPB
                result = static_cast<uint16_t>((value >> 8) | (value << 8));
            } else if constexpr (Operation == 3) { // SXT
                result = value & 0x00FF;
                if (result & 0x0080)
                    result |= 0xFF00;
                uint16_t flags = ZeroNegativeFlags(result, kWord);
                if (result != 0)
                    flags |= kFlagC;
                StoreFlags(kArithmeticFlags, flags);
            } else { // RRC, RRA
                const uint32_t operand = value & width.mask;
                bool overflow = false;
                uint32_t shifted = operand >> 1;
                if constexpr (Operation == 0) {
                    const bool carryIn = FlagC();
                    if (carryIn)
                        shifted |= width.sign;
                    overflow = (operand & width.sign) == 0 && carryIn;
                } else {
                    shifted |= operand & width.sign;
                }
                result = static_cast<uint16_t>(shifted);
                uint16_t flags = ZeroNegativeFlags(result, width);
                if (operand & 1)
                    flags |= kFlagC;
                if (overflow)
                    flags |= kFlagV;
                StoreFlags(kArithmeticFlags, flags);
            }
            if constexpr (OperandClass == kRegister)
                m_registers[form.source] = Byte ? (result & 0x00FF) : result;
            else if constexpr (Byte)
                StoreByte(address, static_cast<uint8_t>(result));
            else
                StoreWord(address, result);
            return true;
        }
    }

    // A form without a fast executor, out of line on the processor's own
    // state: nothing out of line sees this object, and the common path keeps
    // the machine's registers for itself. A CALL @SR+ changes the call depth.
    [[gnu::always_inline]] bool ExecuteUncommon(uint16_t opcode) {
        FoldRunCycles();
        Save();
        const bool executed = m_processor.ExecuteUncommon(opcode);
        Load();
        if (executed && m_callDepth <= m_targetDepth)
            return StopAtTargetDepth();
        return executed;
    }

public:
    // A batch of count instructions without notifications, counted into the
    // instruction counter. Every executor ends in its own copy of the tests
    // that follow an instruction and of the dispatch of the next one, so that
    // each has an indirect jump of its own for the machine to predict and
    // nothing runs between two instructions but those tests.
    //
    // Clang takes many minutes to add the sanitizers' checks to a function of
    // so many computed jumps, so its builds (the fuzz targets, which never
    // run the processor) leave them out here; the GCC sanitizer build keeps
    // them.
    template <BatchTests Tests>
#if defined(__clang__)
    [[clang::no_sanitize("address", "undefined")]]
#endif
    static BatchEnd
    RunThreaded(CMSP430& processor, uint32_t count, const CBreakpointSet& breakpoints,
                int targetDepth) {
        static_assert(!Notify, "the fast executors raise no events");
        // Computed jumps keep this function from being inlined: the state is
        // an object of its own, which the compiler keeps in the machine's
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
        const Entry* entry = nullptr;
        bool executed = false;
        // The tests after an instruction and the dispatch of the next.
        // writes: the registers but PC and SR the executor can have written (kWrites...).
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

        // The executors, one label each, in the order of their kinds.
#define MSP_FORM1_LABEL(op, byte, source, destination)                                             \
    form1_##op##_##byte##_##source##_##destination
#define MSP_FORM2_LABEL(operation, byte, operand) form2_##operation##_##byte##_##operand
#define MSP_FORM1_TARGET(op, byte, source, destination)                                            \
    &&MSP_FORM1_LABEL(op, byte, source, destination),
#define MSP_FORM1_EXECUTOR(op, byte, source, destination)                                          \
    MSP_FORM1_LABEL(op, byte, source, destination) : {                                             \
        executed = run.ExecuteFormatOne<op, byte, source, destination>(entry->form, opcode);       \
        MSP_NEXT((FormatOneWrites<op, source, destination>()))                                     \
    }
#define MSP_FORM1_DESTINATIONS(F, op, byte, source)                                                \
    F(op, byte, source, kToRegister) F(op, byte, source, kToIndexed) F(op, byte, source, kToPC)
#define MSP_FORM1_SOURCES(F, op, byte)                                                             \
    MSP_FORM1_DESTINATIONS(F, op, byte, kRegister)                                                 \
    MSP_FORM1_DESTINATIONS(F, op, byte, kImmediate)                                                \
    MSP_FORM1_DESTINATIONS(F, op, byte, kIndexed)                                                  \
    MSP_FORM1_DESTINATIONS(F, op, byte, kIndirect)                                                 \
    MSP_FORM1_DESTINATIONS(F, op, byte, kAutoIncrement)                                            \
    MSP_FORM1_DESTINATIONS(F, op, byte, kConstant)
#define MSP_FORM1_OPERATION(F, op) MSP_FORM1_SOURCES(F, op, false) MSP_FORM1_SOURCES(F, op, true)
#define MSP_FORMS1(F)                                                                              \
    MSP_FORM1_OPERATION(F, 0x4)                                                                    \
    MSP_FORM1_OPERATION(F, 0x5)                                                                    \
    MSP_FORM1_OPERATION(F, 0x6)                                                                    \
    MSP_FORM1_OPERATION(F, 0x7)                                                                    \
    MSP_FORM1_OPERATION(F, 0x8)                                                                    \
    MSP_FORM1_OPERATION(F, 0x9)                                                                    \
    MSP_FORM1_OPERATION(F, 0xA)                                                                    \
    MSP_FORM1_OPERATION(F, 0xB)                                                                    \
    MSP_FORM1_OPERATION(F, 0xC)                                                                    \
    MSP_FORM1_OPERATION(F, 0xD)                                                                    \
    MSP_FORM1_OPERATION(F, 0xE)                                                                    \
    MSP_FORM1_OPERATION(F, 0xF)
#define MSP_JUMP_TARGETS &&jump0, &&jump1, &&jump2, &&jump3, &&jump4, &&jump5, &&jump6, &&jump7,
#define MSP_JUMP_EXECUTOR(condition)                                                               \
    jump##condition : {                                                                            \
        executed = run.ExecuteJump<condition, true>(opcode);                                       \
        MSP_NEXT(kWritesNothing)                                                                   \
    }
#define MSP_FORM2_TARGET(operation, byte, operand) &&MSP_FORM2_LABEL(operation, byte, operand),
#define MSP_FORM2_REFUSED_TARGET(operation, byte, operand) &&uncommon,
#define MSP_FORM2_EXECUTOR(operation, byte, operand)                                               \
    MSP_FORM2_LABEL(operation, byte, operand) : {                                                  \
        executed = run.ExecuteFormatTwo<operation, byte, operand>(entry->form);                    \
        MSP_NEXT((FormatTwoWrites<operation, operand>()))                                          \
    }
#define MSP_NOTHING(operation, byte, operand)
#define MSP_FORM2_OPERANDS(F, operation, byte)                                                     \
    F(operation, byte, kRegister)                                                                  \
    F(operation, byte, kImmediate)                                                                 \
    F(operation, byte, kIndexed)                                                                   \
    F(operation, byte, kIndirect)                                                                  \
    F(operation, byte, kAutoIncrement)                                                             \
    F(operation, byte, kConstant)
        // SWPB, SXT and CALL refuse the byte form: Execute's way says so.
#define MSP_FORMS2(F, REFUSED)                                                                     \
    MSP_FORM2_OPERANDS(F, 0, false)                                                                \
    MSP_FORM2_OPERANDS(F, 0, true)                                                                 \
    MSP_FORM2_OPERANDS(F, 1, false)                                                                \
    MSP_FORM2_OPERANDS(REFUSED, 1, true)                                                           \
    MSP_FORM2_OPERANDS(F, 2, false)                                                                \
    MSP_FORM2_OPERANDS(F, 2, true)                                                                 \
    MSP_FORM2_OPERANDS(F, 3, false)                                                                \
    MSP_FORM2_OPERANDS(REFUSED, 3, true)                                                           \
    MSP_FORM2_OPERANDS(F, 4, false)                                                                \
    MSP_FORM2_OPERANDS(F, 4, true)                                                                 \
    MSP_FORM2_OPERANDS(F, 5, false)                                                                \
    MSP_FORM2_OPERANDS(REFUSED, 5, true)

        static const void* const kTargets[] = {
            &&uncommon, MSP_FORMS1(MSP_FORM1_TARGET) MSP_JUMP_TARGETS MSP_FORMS2(
                            MSP_FORM2_TARGET, MSP_FORM2_REFUSED_TARGET) &&
                            reti};
        static_assert(std::size(kTargets) == kRetiKind + 1, "an executor for every kind");
        // For every opcode, its executor beside its form: the dispatch is a
        // jump through the entry of the opcode.
        static const std::unique_ptr<Entry[]> table = [] {
            auto made = std::make_unique<Entry[]>(0x10000);
            for (unsigned opcode = 0; opcode < 0x10000; ++opcode) {
                const Form form = FormOf(static_cast<uint16_t>(opcode));
                made[opcode] = Entry{kTargets[form.kind], form};
            }
            return made;
        }();
        const Entry* const entries = table.get();

        if constexpr (Tests == BatchTests::OneRegister) {
            if (CBreakpointSet::HoldsAt(*watched, *watchedRegister)) {
                // They hold already: the first instruction is tested whatever it writes.
                --run.m_runCounters;
                opcode = run.Fetch();
                executed = run.ExecuteUncommon(opcode);
                if (!executed)
                    goto stopped;
                if (breakpoints.HoldsAtPC(run.PC()) ||
                    CBreakpointSet::HoldsAt(*watched, *watchedRegister))
                    goto atBreakpoint;
            }
        }

        MSP_DISPATCH()

        MSP_FORMS1(MSP_FORM1_EXECUTOR)
        MSP_JUMP_EXECUTOR(0)
        MSP_JUMP_EXECUTOR(1)
        MSP_JUMP_EXECUTOR(2)
        MSP_JUMP_EXECUTOR(3)
        MSP_JUMP_EXECUTOR(4)
        MSP_JUMP_EXECUTOR(5)
        MSP_JUMP_EXECUTOR(6)
        MSP_JUMP_EXECUTOR(7)
        MSP_FORMS2(MSP_FORM2_EXECUTOR, MSP_NOTHING)
    reti : {
        run.AddRunCycles(entry->form.cycles);
        run.StoreRegister(2, run.PopWord());
        run.m_pc = run.PopWord();
        executed = !run.LeaveCall() || run.StopAtTargetDepth();
        MSP_NEXT(kWritesAnything)
    }
    uncommon : {
        executed = run.ExecuteUncommon(opcode);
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

#undef MSP_FORMS2
#undef MSP_FORM2_OPERANDS
#undef MSP_NOTHING
#undef MSP_FORM2_EXECUTOR
#undef MSP_FORM2_REFUSED_TARGET
#undef MSP_FORM2_TARGET
#undef MSP_JUMP_EXECUTOR
#undef MSP_JUMP_TARGETS
#undef MSP_FORMS1
#undef MSP_FORM1_OPERATION
#undef MSP_FORM1_SOURCES
#undef MSP_FORM1_DESTINATIONS
#undef MSP_FORM1_EXECUTOR
#undef MSP_FORM1_TARGET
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

private:
    // The registers but PC and SR an executor can write (a run that watches
    // SR tests it after every instruction): the register of its form's
    // destination slot, that of its source slot, SP, or any (kWrites...).
    static constexpr unsigned kWritesNothing = 0;
    static constexpr unsigned kWritesDestination = 1;
    static constexpr unsigned kWritesSource = 2;
    static constexpr unsigned kWritesSP = 4;
    static constexpr unsigned kWritesAnything = 8;
    static constexpr unsigned kNoSlot = 0xFF;
    // Format I: its destination register, the register of an auto-increment.
    template <unsigned Op, unsigned SourceClass, unsigned DestinationClass>
    static constexpr unsigned FormatOneWrites() {
        constexpr bool kStores = Op != 0x9 && Op != 0xB;
        return (kStores && DestinationClass == kToRegister ? kWritesDestination : 0) |
               (SourceClass == kAutoIncrement ? kWritesSource : 0);
    }
    // Format II: a register operand of RRC, SWPB, RRA and SXT, the register
    // of an auto-increment, SP for PUSH and CALL.
    template <unsigned Operation, unsigned OperandClass>
    static constexpr unsigned FormatTwoWrites() {
        return ((OperandClass == kRegister && Operation < 4) || OperandClass == kAutoIncrement
                    ? kWritesSource
                    : 0) |
               (Operation >= 4 ? kWritesSP : 0);
    }

    // The counters of a threaded run in one machine register: the cycles of
    // its fast executors in the high half, the instructions it has left in
    // the low half (a batch has far fewer than 2^32 of either).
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
    uint8_t* const m_memory;
    RegisterFile& m_registers; // PC and SR are kept in m_pc and m_sr too
    uint32_t m_pc;             // 0 to 0xFFFF, held wide so that it indexes without widening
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
