/*
 * Reads a decimal int or a 32-bit hex value from the front of a text, skipping white space and one
 * sign first through a shared helper. Each scanner counts digits from the position just after the
 * sign and returns 0 when none follow. Otherwise it returns the characters consumed. It writes
 * value only on a match, so the caller's variable is untouched on any 0 result.
 */
#include "platform/Scan.h"

#include <climits>

namespace platform {

namespace {

// Returns the index where digits may start. A lone sign still advances it, and callers compare
// their end position against it, so "+" alone is no match rather than one character consumed.
std::size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
    std::size_t pos = 0;
    while (pos < text.size() && IsScanSpace(text[pos]))
        ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    return pos;
}

} // namespace

std::size_t ScanDecimal(std::string_view text, int& value, ScanOverflow overflow) {
    bool negative = false;
    std::size_t pos = SkipSpaceAndSign(text, negative);
    const std::size_t digits = pos;
    // One past INT_MAX's magnitude is enough to decide every case.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        magnitude = magnitude * 10 + (text[pos++] - '0');
        // Capping at kLimit keeps any run of digits from overflowing the 64-bit sum while still
        // telling INT_MIN from anything beyond it: "-2147483649" caps to 2147483648 with tooLarge
        // set and saturates to INT_MIN.
        if (magnitude > kLimit) {
            magnitude = kLimit;
            tooLarge = true;
        }
    }
    if (pos == digits)
        return 0;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Only a positive value can pass INT_MAX here. "2147483648" reaches kLimit exactly without the
    // loop's flag, while "-2147483648" gives INT_MIN and stays a match.
    if (signedValue > INT_MAX)
        tooLarge = true;
    if (tooLarge && overflow == ScanOverflow::NoMatch)
        return 0;
    value = static_cast<int>(signedValue > INT_MAX ? INT_MAX : signedValue);
    return pos;
}

std::size_t ScanHex(std::string_view text, std::uint32_t& value) {
    bool negative = false;
    std::size_t pos = SkipSpaceAndSign(text, negative);
    // The prefix is taken only when a hex digit follows it, so "0x" or "0xg" reads just the
    // leading 0 and returns 1.
    if (pos + 2 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') && ScanHexDigit(text[pos + 2]) >= 0)
        pos += 2;
    const std::size_t digits = pos;
    std::uint64_t magnitude = 0;
    while (pos < text.size() && ScanHexDigit(text[pos]) >= 0) {
        magnitude = magnitude << 4 | static_cast<std::uint64_t>(ScanHexDigit(text[pos++]));
        // The 64-bit sum holds one more digit than 32 bits, so a value past UINT32_MAX is seen and
        // refused at once instead of wrapping.
        if (magnitude > UINT32_MAX)
            return 0;
    }
    if (pos == digits)
        return 0;
    const auto magnitude32 = static_cast<std::uint32_t>(magnitude);
    // Negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF.
    value = negative ? static_cast<std::uint32_t>(0u - magnitude32) : magnitude32;
    return pos;
}

} // namespace platform
