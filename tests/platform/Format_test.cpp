/*
 * Checks printf-style formatting, including zero-padded widths and a result longer than any small
 * buffer, and the formatting of a local time.
 */
#include "platform/Format.h"
#include "platform/TimeFormat.h"

#include <gtest/gtest.h>

using platform::Format;

TEST(Format, PrintfConversionsAndLongTexts) {
    EXPECT_EQ(Format("Error A%04d, file %s, line %d:  %s", 12, "a.asm", 7, "x"),
              "Error A0012, file a.asm, line 7:  x");
    EXPECT_EQ(Format("0%04Xh", 0xF800u), "0F800h");
    EXPECT_EQ(Format("%s", ""), "");
    const std::string longText(5000, 'y');
    // 5000 characters plus the two brackets make 5002, so nothing is cut off.
    EXPECT_EQ(Format("<%s>", longText.c_str()).size(), 5002u);
}

TEST(TimeFormat, FormatsLocalTime) {
    // 2001-09-09 01:46:40 UTC; the local zone may shift the hour but not the year.
    EXPECT_EQ(platform::FormatLocalTime("%Y", 1000000000), "2001");
}
