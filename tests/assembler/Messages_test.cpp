/*
 * Checks how assembler messages are reported on standard error: the exact text of error, warning
 * and command-line lines, the separate error and warning counts, the error limit whose reaching
 * answers Stop, and the exit code that each kind of message sets. It also checks the banner on
 * standard output and the reset done by InitGlobals. All of this state is global, so the fixture
 * resets it before and after every test, and each test reads what was written through
 * CaptureErrors.
 */
#include <gtest/gtest.h>

#include <string>

#include "assembler/AssemblerMain.h"

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }

    // Captures standard error only around the action and returns what it wrote, so each check sees
    // just its own messages.
    static std::string CaptureErrors(const std::function<void()>& action) {
        ::testing::internal::CaptureStderr();
        action();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(MessagesTest, ErrorAndWarningLinesHaveTheirExactFormat) {
    const std::string text = CaptureErrors([] {
        EXPECT_EQ(ReportError(1200, "main.asm", 7, "Bad thing"), Flow::GoOn);
        EXPECT_EQ(ReportWarning(2006, "inc.h", 12, "Odd thing", "Try @R5"), Flow::GoOn);
        EXPECT_EQ(ReportError(3, "a.asm", 1, "With hint", "Look here"), Flow::GoOn);
    });
    // The code follows A in four digits (3 gives A0003), two spaces come before the text, and a
    // hint takes its own line after a tab.
    EXPECT_EQ(text, "Error A1200, file main.asm, line 7:  Bad thing\n"
                    "Warning A2006, file inc.h, line 12:  Odd thing\n\tHint:  Try @R5\n"
                    "Error A0003, file a.asm, line 1:  With hint\n\tHint:  Look here\n");
    EXPECT_EQ(GetErrorCount(), 2);
    EXPECT_EQ(GetWarningCount(), 1);
    EXPECT_EQ(GetExitCode(), kExitErrors);
}

TEST_F(MessagesTest, TheErrorAtTheLimitIsPrintedAndAnswersStop) {
    CaptureErrors([] {
        // Errors 1 to 29 answer GoOn; the count of 30 checked below makes the default limit 30,
        // and the error that reaches it answers Stop while still being printed.
        for (int i = 1; i < kDefaultErrorLimit; ++i)
            ASSERT_EQ(ReportError(1200, "f", i, "e"), Flow::GoOn) << i;
    });
    std::string last;
    last = CaptureErrors([] { EXPECT_EQ(ReportError(1200, "f", 30, "thirtieth"), Flow::Stop); });
    EXPECT_EQ(last, "Error A1200, file f, line 30:  thirtieth\n");
    EXPECT_EQ(GetErrorCount(), 30);
}

TEST_F(MessagesTest, ALimitOfZeroOrBelowStopsAtTheFirstError) {
    for (int limit : {0, -5, 1}) {
        // InitGlobals on each pass brings the count back to zero, so each limit meets its own
        // first error.
        InitGlobals();
        SetErrorLimit(limit);
        CaptureErrors([] { EXPECT_EQ(ReportError(1, "f", 1, "e"), Flow::Stop); });
    }
}

TEST_F(MessagesTest, WarningsNeverStopNorChangeTheExitCode) {
    SetErrorLimit(0);
    CaptureErrors([] {
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(ReportWarning(2005, "f", i, "w"), Flow::GoOn);
    });
    EXPECT_EQ(GetExitCode(), kExitSuccess);
    EXPECT_EQ(GetErrorCount(), 0);
}

TEST_F(MessagesTest, CommandLineErrorsCountAndSetTheirExitCodes) {
    const std::string text = CaptureErrors([] {
        // Only the parsing kind adds the heading line seen in the expected text; both kinds count
        // as errors, as the summary of 2 errors shows, and each sets its own exit code.
        EXPECT_EQ(ReportCommandLineError("Input file not defined", kCommandLineErrorParsing),
                  Flow::GoOn);
        EXPECT_EQ(GetExitCode(), kExitCommandLine);
        EXPECT_EQ(
            ReportCommandLineError("Errors prevent writing object file", kCommandLineErrorPlain),
            Flow::GoOn);
        EXPECT_EQ(GetExitCode(), kExitObjectNotWritten);
        PrintSummary();
    });
    EXPECT_EQ(text, "Error processing command line:\nInput file not defined\n"
                    "Errors prevent writing object file\n"
                    "2 errors, 0 warnings\n");
}

TEST_F(MessagesTest, TheLastExitCodeSetWins) {
    CaptureErrors([] {
        static_cast<void>(ReportCommandLineError("x", kCommandLineErrorPlain));
        static_cast<void>(ReportError(1, "f", 1, "e"));
    });
    // The plain command-line error set kExitObjectNotWritten first, and the ordinary error then
    // replaced it.
    EXPECT_EQ(GetExitCode(), kExitErrors);
}

TEST_F(MessagesTest, BannerIsFourLinesOnStandardOutput) {
    ::testing::internal::CaptureStdout();
    PrintBanner();
    const std::string banner = ::testing::internal::GetCapturedStdout();
    // rfind with a start of 0 can match only at the front, so this is a starts-with test; the last
    // two characters make the fourth newline a closing empty line.
    EXPECT_EQ(banner.rfind("TORMEXAL MSP430 Macro Assembler, v0.0.4 18-May-02\n", 0), 0u);
    EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 4);
    EXPECT_EQ(banner.substr(banner.size() - 2), "\n\n");
}

TEST_F(MessagesTest, InitGlobalsResetsTheRunState) {
    CaptureErrors([] { static_cast<void>(ReportError(1, "f", 1, "e")); });
    SetErrorLimit(3);
    SetMainSourceName("/src/main.asm");
    InitGlobals();
    EXPECT_EQ(GetErrorCount(), 0);
    EXPECT_EQ(GetErrorLimit(), kDefaultErrorLimit);
    EXPECT_EQ(GetExitCode(), kExitSuccess);
    EXPECT_EQ(GetMainSourceName(), "");
    EXPECT_EQ(GetCurrentLine(), nullptr);
}

} // namespace
