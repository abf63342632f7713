/*
 * Checks that case folding touches only ASCII letters, and how the no-case compare, equality,
 * prefix, suffix and find helpers answer.
 */
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
    // The byte above 0x7F passes through unchanged.
    EXPECT_EQ(AsciiToUpper("mov.b R5_x\xe9"), "MOV.B R5_X\xe9");
    EXPECT_EQ(AsciiToLower("FILES.CMD"), "files.cmd");
}

TEST(AsciiCase, ComparesCaseInsensitively) {
    EXPECT_EQ(AsciiCompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(AsciiCompareNoCase("abc", "abd"), 0);
    // With equal prefixes, the longer string sorts after.
    EXPECT_GT(AsciiCompareNoCase("abcd", "ABC"), 0);
    // Folding is to lower case, so "_" (0x5F) sorts before letters.
    EXPECT_LT(AsciiCompareNoCase("_", "a"), 0);
    EXPECT_LT(AsciiCompareNoCase("_", "A"), 0);
    EXPECT_TRUE(AsciiEqualNoCase(".Cmd", ".CMD"));
    EXPECT_FALSE(AsciiEqualNoCase(".cm", ".cmd"));
    EXPECT_TRUE(AsciiEndsWithNoCase("prog.OBJ", ".obj"));
    // A suffix longer than the text never matches.
    EXPECT_FALSE(AsciiEndsWithNoCase("obj", ".obj"));
    EXPECT_TRUE(AsciiStartsWithNoCase(".SECT x", ".sect"));
    // Gives the offset of the first match.
    EXPECT_EQ(AsciiFindNoCase("link.cmd.bak", ".CMD"), 4u);
    EXPECT_EQ(AsciiFindNoCase("a", "abc"), std::string_view::npos);
}
