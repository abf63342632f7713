#pragma once
// What the instructions compute, as pure functions: operands (masked to the
// operation's width) and the carry in, the result and the flags out. The
// reference path (Step's, through the operand decoders) and the threaded
// run's fast executors both call these, so each instruction's result and
// flags are stated here alone. The flags are put together without branches.
#include <cstdint>

#include "engine/MSP430_StatusRegister.h"

namespace msp430_arithmetic {

using msp430_status::kArithmeticFlags;
using msp430_status::kFlagC;
using msp430_status::kFlagN;
using msp430_status::kFlagV;
using msp430_status::kFlagZ;

// An operation of 8 or 16 bits: its value mask, sign bit and carry bit.
struct Width {
    uint32_t mask;
    uint32_t sign;
    uint32_t carry;
};
inline constexpr Width kWord{0xFFFF, 0x8000, 0x10000};
inline constexpr Width kByte{0xFF, 0x80, 0x100};
[[gnu::always_inline]] constexpr Width WidthOf(bool isByte) {
    return isByte ? kByte : kWord;
}

// DADD's refusal of an operand that is not decimal (the source is tested first).
enum class DecimalFault : uint8_t { None, Source, Destination };

// What an instruction computes: its result within its width, the flags it
// replaces (none for MOV, BIC, BIS and SWPB) and their new values.
struct Outcome {
    uint32_t result = 0;
    uint16_t flagMask = 0;
    uint16_t flags = 0;
    DecimalFault fault = DecimalFault::None; // DADD only: the instruction fails
};

// Format I operations: 4 MOV, 5 ADD, 6 ADDC, 7 SUBC, 8 SUB, 9 CMP, 10 DADD,
// 11 BIT, 12 BIC, 13 BIS, 14 XOR, 15 AND. CMP and BIT only set flags.
constexpr bool StoresResult(unsigned op) {
    return op != 0x9 && op != 0xB;
}

// Z and N of a result masked to its width, whose sign is bit top.
[[gnu::always_inline]] inline uint16_t ZeroNegativeFlags(uint32_t result, unsigned top) {
    return static_cast<uint16_t>((result == 0 ? kFlagZ : 0) | (((result >> top) & 1) << 2));
}
[[gnu::always_inline]] inline uint16_t ZeroNegativeFlags(uint32_t result, Width width) {
    return ZeroNegativeFlags(result & width.mask, width.mask == 0xFF ? 7 : 15);
}

// ADD, SUB and CMP: the result, with the machine's own carry and overflow.
template <bool Add, class Unsigned, class Signed>
[[gnu::always_inline]] inline uint32_t AddOrSubtractFlags(uint32_t s, uint32_t d, uint16_t& flags) {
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
            : [result] "+q"(result), [carryAndOverflow] "+Q"(carryAndOverflow), [zero] "+q"(zero),
              [negative] "+q"(negative)
            : [source] "q"(source)
            : "cc");
    else // C is the inverted borrow
        asm("sub %[source], %[result]\n\t"
            "setae %b[carryAndOverflow]\n\t"
            "seto %h[carryAndOverflow]\n\t"
            "sete %b[zero]\n\t"
            "sets %b[negative]"
            : [result] "+q"(result), [carryAndOverflow] "+Q"(carryAndOverflow), [zero] "+q"(zero),
              [negative] "+q"(negative)
            : [source] "q"(source)
            : "cc");
    flags = static_cast<uint16_t>(carryAndOverflow + 2 * zero + 4 * negative);
#else
    Signed signedResult;
    bool carry;
    bool overflow;
    if constexpr (Add) {
        carry = __builtin_add_overflow(static_cast<Unsigned>(d), static_cast<Unsigned>(s), &result);
        overflow =
            __builtin_add_overflow(static_cast<Signed>(d), static_cast<Signed>(s), &signedResult);
    } else {
        // C is the inverted borrow.
        carry =
            !__builtin_sub_overflow(static_cast<Unsigned>(d), static_cast<Unsigned>(s), &result);
        overflow =
            __builtin_sub_overflow(static_cast<Signed>(d), static_cast<Signed>(s), &signedResult);
    }
    flags = static_cast<uint16_t>((carry ? kFlagC : 0) | (result == 0 ? kFlagZ : 0) |
                                  (signedResult < 0 ? kFlagN : 0) | (overflow ? kFlagV : 0));
#endif
    static_assert(kFlagC == 1 && kFlagZ == 2 && kFlagN == 4 && kFlagV == 0x100);
    return result;
}

// A nibble above 9 has bit 3 and bit 2 or 1 set.
[[gnu::always_inline]] inline bool HasNonDecimalDigit(uint32_t value) {
    return (((value >> 3) & ((value >> 2) | (value >> 1))) & 0x1111) != 0;
}

// Decimal addition with carry of two or four digits: each digit is biased
// by 6 so that a digit sum above 9 carries out of its nibble, and the bias
// is taken back from the digits that did not carry. V is left as it is.
[[gnu::always_inline]] inline Outcome DecimalAdd(uint32_t s, uint32_t d, Width width,
                                                 bool carryIn) {
    Outcome outcome;
    if (HasNonDecimalDigit(s)) {
        outcome.fault = DecimalFault::Source;
        return outcome;
    }
    if (HasNonDecimalDigit(d)) {
        outcome.fault = DecimalFault::Destination;
        return outcome;
    }
    const bool byte = width.mask == 0xFF;
    const uint32_t biased = d + (byte ? 0x66u : 0x6666u);
    const uint32_t total = biased + s + (carryIn ? 1 : 0);
    const uint32_t carries = total ^ biased ^ s; // the carry into every bit
    const uint32_t noCarry = ~carries & (byte ? 0x110u : 0x11110u);
    outcome.result = (total - ((noCarry >> 2) | (noCarry >> 3))) & width.mask;
    const uint32_t carry = (total >> (byte ? 8 : 16)) & 1;
    outcome.flags = static_cast<uint16_t>(carry | ZeroNegativeFlags(outcome.result, byte ? 7 : 15));
    outcome.flagMask = kFlagC | kFlagZ | kFlagN;
    return outcome;
}

// One format I operation on its source s and destination d.
template <unsigned Op>
[[gnu::always_inline]] inline Outcome FormatOne(uint32_t s, uint32_t d, Width width, bool carryIn) {
    const unsigned top = width.mask == 0xFF ? 7 : 15; // the sign bit
    Outcome outcome;
    outcome.flagMask = kArithmeticFlags;
    if constexpr (Op == 0x4) { // MOV
        outcome.result = s;
        outcome.flagMask = 0;
    } else if constexpr (Op == 0x5 || Op == 0x8 || Op == 0x9) { // ADD, SUB, CMP
        if (width.mask == 0xFF)
            outcome.result = AddOrSubtractFlags<Op == 0x5, uint8_t, int8_t>(s, d, outcome.flags);
        else
            outcome.result = AddOrSubtractFlags<Op == 0x5, uint16_t, int16_t>(s, d, outcome.flags);
    } else if constexpr (Op == 0x6) { // ADDC
        const uint32_t sum = d + s + (carryIn ? 1 : 0);
        outcome.result = sum & width.mask;
        // V: s and d have equal signs and the result's differs.
        const uint32_t overflow = ((~(s ^ d) & (outcome.result ^ d)) >> top) & 1;
        outcome.flags = static_cast<uint16_t>(
            ((sum >> (top + 1)) & 1) | ZeroNegativeFlags(outcome.result, top) | (overflow << 8));
    } else if constexpr (Op == 0x7) { // SUBC
        const uint32_t borrow = carryIn ? 0 : 1;
        // C is the inverted borrow: d is at least s plus the borrow.
        const uint32_t carry = d >= s + borrow ? 1 : 0;
        outcome.result = (d - s - borrow) & width.mask;
        // V: s and d have different signs and the result's differs from d's.
        const uint32_t overflow = (((s ^ d) & (outcome.result ^ d)) >> top) & 1;
        outcome.flags =
            static_cast<uint16_t>(carry | ZeroNegativeFlags(outcome.result, top) | (overflow << 8));
    } else if constexpr (Op == 0xA) { // DADD
        return DecimalAdd(s, d, width, carryIn);
    } else if constexpr (Op == 0xC) { // BIC
        outcome.result = d & ~s & width.mask;
        outcome.flagMask = 0;
    } else if constexpr (Op == 0xD) { // BIS
        outcome.result = d | s;
        outcome.flagMask = 0;
    } else { // BIT, XOR, AND: C is the inverse of Z
        outcome.result = (Op == 0xE ? (d ^ s) : (d & s)) & width.mask;
        const uint32_t overflow = Op == 0xE ? ((s & d) >> top) & 1 : 0;
        outcome.flags =
            static_cast<uint16_t>((outcome.result != 0 ? 1 : 0) |
                                  ZeroNegativeFlags(outcome.result, top) | (overflow << 8));
    }
    return outcome;
}

// Format II operations that compute a result: 0 RRC, 1 SWPB, 2 RRA, 3 SXT
// (SWPB and SXT are word operations), on the operand's value.
template <unsigned Operation>
[[gnu::always_inline]] inline Outcome FormatTwo(uint32_t value, Width width, bool carryIn) {
    Outcome outcome;
    if constexpr (Operation == 1) { // SWPB
        outcome.result = ((value >> 8) | (value << 8)) & 0xFFFF;
    } else if constexpr (Operation == 3) { // SXT: C is the inverse of Z
        uint32_t result = value & 0x00FF;
        if (result & 0x0080)
            result |= 0xFF00;
        outcome.result = result;
        outcome.flagMask = kArithmeticFlags;
        outcome.flags =
            static_cast<uint16_t>(ZeroNegativeFlags(result, kWord) | (result != 0 ? kFlagC : 0));
    } else { // RRC, RRA: C is the bit shifted out
        const uint32_t operand = value & width.mask;
        uint32_t shifted = operand >> 1;
        bool overflow = false;
        if constexpr (Operation == 0) {
            if (carryIn)
                shifted |= width.sign;
            overflow = (operand & width.sign) == 0 && carryIn;
        } else {
            shifted |= operand & width.sign;
        }
        outcome.result = shifted;
        outcome.flagMask = kArithmeticFlags;
        // Bit by bit: in one expression GCC's code for the threaded run
        // gives every executor its own copy of the run's end, and the fast
        // executors lose machine registers to it.
        uint16_t flags = ZeroNegativeFlags(static_cast<uint16_t>(shifted), width);
        if (operand & 1)
            flags |= kFlagC;
        if (overflow)
            flags |= kFlagV;
        outcome.flags = flags;
    }
    return outcome;
}

// The format II operations of words alone: the byte forms of SWPB, SXT
// and CALL fail the instruction with their text (none for the others).
constexpr const char* RefusedByteFormText(unsigned operation) {
    switch (operation) {
    case 1:
        return "Invalid use of SWPB.B";
    case 3:
        return "Invalid use of SXT.B";
    case 5:
        return "Invalid use of CALL.B";
    default:
        return nullptr;
    }
}
[[gnu::always_inline]] constexpr bool IsRefusedByteForm(unsigned operation, bool byte) {
    return byte && RefusedByteFormText(operation) != nullptr;
}

// What PUSH pushes: a byte operand with a zero high byte, except PUSH.B #n,
// which keeps its whole extension word.
[[gnu::always_inline]] inline uint16_t PushedWord(uint16_t value, bool byte, bool immediate) {
    return byte && !immediate ? static_cast<uint16_t>(value & 0x00FF) : value;
}

// Whether a jump (opcode bits 12-10 give the condition) is taken on SR.
template <unsigned Condition> [[gnu::always_inline]] inline bool JumpTaken(uint16_t sr) {
    const bool c = (sr & kFlagC) != 0;
    const bool z = (sr & kFlagZ) != 0;
    const bool n = (sr & kFlagN) != 0;
    const bool v = (sr & kFlagV) != 0;
    if constexpr (Condition == 0) // JNE, JNZ
        return !z;
    else if constexpr (Condition == 1) // JEQ, JZ
        return z;
    else if constexpr (Condition == 2) // JNC, JLO
        return !c;
    else if constexpr (Condition == 3) // JC, JHS
        return c;
    else if constexpr (Condition == 4) // JN
        return n;
    else if constexpr (Condition == 5) // JGE
        return n == v;
    else if constexpr (Condition == 6) // JL
        return n != v;
    else // JMP
        return true;
}

// A jump's signed 10-bit word offset, in bytes.
[[gnu::always_inline]] inline int32_t JumpOffset(uint16_t opcode) {
    return static_cast<int32_t>(static_cast<uint32_t>(opcode) << 22) >> 21;
}

} // namespace msp430_arithmetic
