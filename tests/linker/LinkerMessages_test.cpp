/*
 * Tests the linker's console messages. ReportError and ReportWarning each print one line to stderr
 * and update shared global state: the counters, the current object file, the error limit and the
 * exit code. InitGlobals resets all of that. The fixture calls InitGlobals before and after every
 * test, so counts from one test never reach the next.
 */
#include "linker/LinkerMessages.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Captures stderr around one report and returns what was printed. The Flow result is dropped, so
// tests of stopping call ReportError directly.
std::string ReportAndCapture(int code, const char* text, const char* extra, bool warning = false) {
    testing::internal::CaptureStderr();
    if (warning)
        (void)ReportWarning(code, text, extra);
    else
        (void)ReportError(code, text, extra);
    return testing::internal::GetCapturedStderr();
}

class LinkerMessagesTest : public testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }
};

TEST_F(LinkerMessagesTest, LinesCarryNumberFileAndExtra) {
    EXPECT_EQ(ReportAndCapture(3001, "Invalid argument readme.txt", nullptr),
              "Error L3001:  Invalid argument readme.txt\n");
    EXPECT_EQ(
        ReportAndCapture(3004, "MEMORY directive ROM in proj.cmd invalid", "No defined length"),
        "Error L3004:  MEMORY directive ROM in proj.cmd invalid (No defined length)\n");
    // A non-empty current file adds ", file <name>" after the code. Setting it back to "" removes
    // that part again, as the warning below shows.
    SetCurrentFile("blink.obj");
    EXPECT_EQ(ReportAndCapture(3003, "Invalid object file blink.obj", nullptr),
              "Error L3003, file blink.obj:  Invalid object file blink.obj\n");
    SetCurrentFile("");
    EXPECT_EQ(ReportAndCapture(4000, "Unrecognized argument -q", nullptr, true),
              "Warning L4000:  Unrecognized argument -q\n");
    // Errors and warnings are counted apart: three ReportError calls and one ReportWarning.
    EXPECT_EQ(GetErrorCount(), 3);
    EXPECT_EQ(GetWarningCount(), 1);
}

TEST_F(LinkerMessagesTest, WarningsNeverStopAndLeaveTheExitCode) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReportWarning(4001, "Map option already used, ignoring previous setting"),
                  Flow::GoOn);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetExitCode(), 0);
    EXPECT_EQ(GetErrorCount(), 0);
}

TEST_F(LinkerMessagesTest, ThirtiethErrorStopsYetLaterErrorsAreStillPrintedAndCounted) {
    testing::internal::CaptureStderr();
    // The loop reports kLinkerErrorLimit minus one errors, all GoOn. The next one reaches the
    // limit and returns Stop.
    for (int i = 1; i < kLinkerErrorLimit; ++i)
        EXPECT_EQ(ReportError(3001, "Invalid argument x"), Flow::GoOn) << i;
    EXPECT_FALSE(ErrorLimitReached());
    EXPECT_EQ(ReportError(3001, "Invalid argument x"), Flow::Stop);
    EXPECT_TRUE(ErrorLimitReached());
    EXPECT_EQ(LinkHalted(), Flow::Stop);
    PrintSummary();
    const std::string err = testing::internal::GetCapturedStderr();
    // The limit's errors plus the L3000 line that LinkHalted prints give 31, so these assertions
    // fix the limit at 30. Once halted, the exit code is 4.
    EXPECT_EQ(GetErrorCount(), 31);
    EXPECT_EQ(GetExitCode(), 4);
    EXPECT_NE(err.find("Error L3000:  Link halted\n"), std::string::npos);
    EXPECT_TRUE(err.ends_with("Error L3000:  Link halted\n31 errors, 0 warnings\n"));
}

TEST_F(LinkerMessagesTest, ScopedCurrentFileRestoresThePreviousFile) {
    SetCurrentFile("a.obj");
    {
        const ScopedCurrentFile scope("b.obj");
        EXPECT_EQ(ReportAndCapture(3006, "Could not find section .text", nullptr),
                  "Error L3006, file b.obj:  Could not find section .text\n");
    }
    EXPECT_EQ(GetCurrentFile(), "a.obj");
}

TEST_F(LinkerMessagesTest, BannerHasFourLinesAndSummaryCounts) {
    testing::internal::CaptureStdout();
    PrintBanner();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.starts_with("GRISOVAN MSP430 Linker, v.0.0.2 07-May-02\n"));
    // Four newlines, the last two together, so the banner ends with an empty line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
    EXPECT_TRUE(out.ends_with("\n\n"));

    testing::internal::CaptureStderr();
    (void)ReportWarning(4000, "Unrecognized argument -G");
    PrintSummary();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning L4000:  Unrecognized argument -G\n0 errors, 1 warnings\n");
}

} // namespace
