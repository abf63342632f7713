#pragma once
// Expressions are 32-bit; a byte or a word keeps only its low bits. A value
// that fits neither as an unsigned nor as a signed number of the field's
// width is stored cut all the same, and the line gets a warning, so that
// "#10000h" assembled as 0 does not pass unseen.
//
// Beside its 32 bits every value is followed in wider arithmetic (its
// exact value), so that a number or an intermediate result beyond 32 bits,
// which the 32-bit arithmetic wraps, is told as well: "#4294967296" is no 0
// that the user wrote. That warning names the number or the part of the
// expression that went beyond 32 bits, not the whole expression: in
// "5<100000000h" it is the number that was cut, not the comparison.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CSourceLine;

inline constexpr int kTruncatedValueWarning = 2007;

// 0 to 2^bits - 1, or -2^(bits-1) to -1 as a 32-bit two's complement.
[[nodiscard]] constexpr bool FitsInBits(uint32_t value, int bits) {
    return value <= (0xFFFFFFFFu >> (32 - bits)) || value >= (0xFFFFFFFFu << (bits - 1));
}

// The value an expression stands for before the 32-bit arithmetic wraps it.
// Not known once it went beyond 64 bits, or through a step that works on 32
// bits only (a division, a comparison) with an operand beyond 32 bits.
struct ExactValue {
    int64_t value = 0;
    bool known = true;
};

// Its 32 bits are the value itself: -2^31 to 2^32 - 1.
[[nodiscard]] constexpr bool FitsIn32Bits(const ExactValue& exact) {
    return exact.known && exact.value >= -0x80000000LL && exact.value <= 0xFFFFFFFFLL;
}

// A number or an intermediate result beyond 32 bits whose cut changed what
// an expression gives: where it stands in the expression's text, what it
// was and the 32 bits the arithmetic went on with.
struct ValueCut {
    std::size_t offset = 0;
    std::size_t length = 0; // 0: nothing was cut
    ExactValue exact;
    uint32_t value = 0;

    [[nodiscard]] bool Happened() const { return length != 0; }
};

// What an evaluation tells beside its 32 bits.
struct ValueTrace {
    ExactValue exact; // the result before any cut
    ValueCut cut;
};

// The text of warning 2007 for a cut beyond 32 bits in expression ("" when
// there was none): the number or part of the expression, its exact value
// and its 32 bits.
[[nodiscard]] std::string CutMessage(std::string_view expression, const ValueCut& cut);
// The text of warning 2007 for a 32-bit value that does not fit in bits (8
// or 16; "" when it fits); expression is the value as written.
[[nodiscard]] std::string TruncationMessage(std::string_view expression, uint32_t value, int bits);
// The text for the immediate of a byte instruction: its word (or the
// constant generator's value) holds the low 16 bits, of which the
// instruction uses the low byte ("" when it fits).
[[nodiscard]] std::string ByteImmediateMessage(std::string_view expression, uint32_t value);

// Warning 2007 on the line being assembled (none when no line is current):
// for a cut beyond 32 bits, then, for bits below 32, for the value's own
// width.
void WarnIfTruncated(std::string_view expression, uint32_t value, const ValueTrace& trace,
                     int bits);
// The same on a line that the driver handles itself (.equ, .if).
void WarnIfTruncated(CSourceLine& line, std::string_view expression, uint32_t value,
                     const ValueTrace& trace, int bits);
