// The line assembler inside tormexal: a source with an include file, its
// listing and its messages.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(TormexalLines, IncludedLinesAreAssembledButNeverListed) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("main.asm",
                     "; main\n"
                     "\t.text 0F000h\n"
                     "start\tjmp later\n"
                     "\t.include \"inc.asm\"\n"
                     "\tmov #later,R5\n"
                     "later\tnop\n"
                     "\t.space 4\n");
    folder.WriteFile("inc.asm",
                     "\tjmp later\n"
                     "\tmov #later,R6\n");
    const testsupport::ProgramResult result = testsupport::RunProgram(
        {testsupport::StagedProgram("tormexal"), "-l", "main.asm"}, folder.Path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "Warning A2001, file main.asm, line 7:  Directive .space has "
                                     "no effect, line ignored"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "0 errors, 1 warnings")) << result.err;
    // Listing numbers likewise skip inc.asm; the .include and .space lines carry no address or
    // code.
    EXPECT_EQ(folder.ReadFile("main.lst"),
              "     1                    ; main\n"
              "     2                    \t.text 0F000h\n"
              "     3 F000  3C05         start\tjmp later\n"
              "     4                    \t.include \"inc.asm\"\n"
              "     5 F008  4035F00C     \tmov #later,R5\n"
              "     6 F00C  4303         later\tnop\n"
              "     7                    \t.space 4\n");
    // A warning alone does not stop the object file from being written.
    EXPECT_TRUE(folder.Exists("main.obj"));
}

TEST(TormexalLines, ErrorsAtTheEndCarryTheirLineAndPreventTheObject) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("e.asm",
                     "\tnop\n"
                     "\tjmp nowhere\n"
                     "\tmov r5,#0\n"
                     "\t.byte 300h+ext\n");
    const testsupport::ProgramResult result = testsupport::RunProgram(
        {testsupport::StagedProgram("tormexal"), "e.asm"}, folder.Path());
    // Without -l no listing is asked for; the errors alone give exit code 5.
    EXPECT_EQ(result.exitCode, 5) << result.err;
    EXPECT_TRUE(Contains(result.err, "Error A1200, file e.asm, line 3:  Invalid destination operand mode"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Error A1207, file e.asm, line 4:  Byte value '300h+ext' must be a constant"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Error A1212, file e.asm, line 2:  Label nowhere undefined"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Errors prevent writing object file")) << result.err;
    EXPECT_FALSE(folder.Exists("e.obj"));
}

} // namespace
