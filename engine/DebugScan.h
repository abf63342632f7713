#pragma once
// Number scanning for the rows of a debug-information file, read the way the
// C library's "%d" and "%X" conversions read them (leading white space, an
// optional sign, a matching prefix of digits; "%X" also takes a "0x"
// prefix), but without undefined behaviour: a value that does not fit is no
// match.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace debugscan {

inline bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline int ScanHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters consumed, 0 when nothing matched.
inline std::size_t ScanDecimal(std::string_view text, int& value) {
    std::size_t pos = 0;
    while (pos < text.size() && IsScanSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const std::size_t digits = pos;
    std::int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        magnitude = magnitude * 10 + (text[pos++] - '0');
        if (magnitude > std::int64_t{1} << 31)
            return 0;
    }
    if (pos == digits)
        return 0;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX)
        return 0;
    value = static_cast<int>(signedValue);
    return pos;
}

// Characters consumed, 0 when nothing matched. A leading "-" negates modulo
// 2^32, as the C library does for unsigned conversions.
inline std::size_t ScanHex(std::string_view text, std::uint32_t& value) {
    std::size_t pos = 0;
    while (pos < text.size() && IsScanSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos + 2 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') && ScanHexDigit(text[pos + 2]) >= 0)
        pos += 2;
    const std::size_t digits = pos;
    std::uint64_t magnitude = 0;
    while (pos < text.size() && ScanHexDigit(text[pos]) >= 0) {
        magnitude = magnitude << 4 | static_cast<std::uint64_t>(ScanHexDigit(text[pos++]));
        if (magnitude > UINT32_MAX)
            return 0;
    }
    if (pos == digits)
        return 0;
    const auto magnitude32 = static_cast<std::uint32_t>(magnitude);
    value = negative ? static_cast<std::uint32_t>(0u - magnitude32) : magnitude32;
    return pos;
}

} // namespace debugscan
