#pragma once
// Expressions are 32-bit; a byte or a word keeps only its low bits. A value
// that fits neither as an unsigned nor as a signed number of the field's
// width is stored cut all the same, and the line gets a warning, so that
// "#10000h" assembled as 0 does not pass unseen.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kTruncatedValueWarning = 2007;

// 0 to 2^bits - 1, or -2^(bits-1) to -1 as a 32-bit two's complement.
[[nodiscard]] constexpr bool FitsInBits(uint32_t value, int bits) {
    return value <= (0xFFFFFFFFu >> (32 - bits)) || value >= (0xFFFFFFFFu << (bits - 1));
}

// The text of warning 2007 for a value that does not fit in bits ("" when
// it fits); expression is the value as written.
[[nodiscard]] std::string TruncationMessage(std::string_view expression, uint32_t value, int bits);

// Warning 2007 on the line being assembled (none when no line is current).
void WarnIfTruncated(std::string_view expression, uint32_t value, int bits);
