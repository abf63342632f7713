/*
 * Checks ScanDecimal and ScanHex, which read a number at the start of text like %d and %x. Each
 * returns how many characters it used, 0 when there is no number, and stores the value. For
 * decimals, ScanOverflow decides whether an out-of-range number counts as no match or is clamped
 * to INT_MAX or INT_MIN with all its digits used.
 */
#include "platform/Scan.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform;

// Worked example: "  -7 errors" uses 4 characters (two blanks, the sign and the digit).
// "2147483648" is one over INT_MAX: it is no match by default, while Saturate uses all 10
// characters and gives INT_MAX.
TEST(Scan, DecimalReadsAsPercentDAndHandlesOverflowByPolicy) {
    struct Case {
        const char* text;
        std::size_t used;         // with NoMatch
        int value;                // when used
        std::size_t usedSaturate; // with Saturate
        int saturated;
    } const cases[] = {
        {"42", 2, 42, 2, 42},
        {"  -7 errors", 4, -7, 4, -7},
        {"+3x", 2, 3, 2, 3},
        {"-", 0, 0, 0, 0},
        {"x1", 0, 0, 0, 0},
        {"2147483647", 10, INT_MAX, 10, INT_MAX},
        {"-2147483648", 11, INT_MIN, 11, INT_MIN},
        {"2147483648", 0, 0, 10, INT_MAX},
        {"-99999999999999999999", 0, 0, 21, INT_MIN},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ScanDecimal(c.text, value), c.used) << c.text;
        if (c.used != 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        int saturated = 0;
        EXPECT_EQ(ScanDecimal(c.text, saturated, ScanOverflow::Saturate), c.usedSaturate) << c.text;
        if (c.usedSaturate != 0) {
            EXPECT_EQ(saturated, c.saturated) << c.text;
        }
    }
}

// The "h" suffix is not read, so "F800h" uses 4 characters. "0x" alone uses only the "0". Nine
// significant digits overflow 32 bits and give no match, and "-1" wraps to 0xFFFFFFFF as %x does.
TEST(Scan, HexReadsAsPercentXWithin32Bits) {
    struct Case {
        const char* text;
        std::size_t used;
        std::uint32_t value;
    } const cases[] = {
        {"F800h", 4, 0xF800}, {" 0x1aG", 5, 0x1A},   {"0x", 1, 0}, {"FFFFFFFF", 8, 0xFFFFFFFF},
        {"100000000", 0, 0},  {"-1", 2, 0xFFFFFFFF}, {"g", 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t value = 0;
        EXPECT_EQ(ScanHex(c.text, value), c.used) << c.text;
        if (c.used != 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
