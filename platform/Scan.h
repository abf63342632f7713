#pragma once
// Number scanning the way the C library's "%d" and "%X" conversions read
// text (leading white space, an optional sign, a matching prefix of digits;
// "%X" also takes a "0x" prefix), without undefined behaviour. Each returns
// the characters consumed, 0 when nothing matched; what follows the digits
// is left to the caller.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// What a decimal value beyond int gives: no match, or the nearest int.
enum class ScanOverflow { NoMatch, Saturate };

inline bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// 0 to 15, or -1 for a character that is no hex digit.
inline int ScanHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t ScanDecimal(std::string_view text, int& value,
                        ScanOverflow overflow = ScanOverflow::NoMatch);
// A value past 32 bits is no match; a leading "-" negates modulo 2^32, as
// the C library does for unsigned conversions.
std::size_t ScanHex(std::string_view text, std::uint32_t& value);

} // namespace platform
