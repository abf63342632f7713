// Black-box runs of grisovan: the command line, its messages, the summary
// line and the exit code.
#include <gtest/gtest.h>

#include "tests/linker/LinkerTestSupport.h"

namespace {

using linktest::LinkerRun;

// One row of the table: name becomes the test's suffix, args is the command line, err is the whole
// expected stderr and exitCode is the status.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    int exitCode;
};

// gtest builds a new fixture for each case, so each case runs in its own LinkerRun.
class GrisovanCommandLine : public ::testing::TestWithParam<CommandLineCase> {
protected:
    LinkerRun run;
};

TEST_P(GrisovanCommandLine, ReportsExactlyWhatTheArgumentsCall) {
    const CommandLineCase& c = GetParam();
    // Stdout, stderr and the exit code are each compared whole.
    const auto result = run.Run(c.args);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // The banner is always four lines for the environment to drop.
    EXPECT_EQ(result.out, "GRISOVAN MSP430 Linker, v.0.0.2 07-May-02\n"
                          "Links MSP430 COFF objects by MEMORY and SECTIONS command files\n"
                          "into text hex, Intel hex, map and debug-information files.\n\n");
}

// Follows the errors that stop a link; the -e errors and the thirty-error stop end without it.
const std::string kHalted = "Error L3000:  Link halted\n";

// Errors give exit code 4, warnings leave it 0, and the summary counts both. -e accepts 22 through
// 254: 21 and 255 are refused, and a refused -e stops before missing.obj is opened, so no L3003
// appears. A repeated option warns and keeps the later setting, but repeating -oa.obj, the default
// name, is not counted as a repeat. Each invalid argument brings a Link halted line, so one bad
// name counts two errors.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GrisovanCommandLine,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, "0 errors, 0 warnings\n", 0},
        CommandLineCase{"HighestSymbolClass", {"-e254"}, "0 errors, 0 warnings\n", 0},
        // A failed -e stops before any link step: the object is never read.
        CommandLineCase{"SymbolClassTooHigh",
                        {"-e255", "missing.obj"},
                        "Error L3001:  -e option parameter '255' must be less than 255\n"
                        "1 errors, 0 warnings\n",
                        4},
        CommandLineCase{"SymbolClassTooLow",
                        {"-e21", "missing.obj"},
                        "Error L3001:  -e option parameter '21' must be greater than 21\n"
                        "1 errors, 0 warnings\n",
                        4},
        CommandLineCase{"SymbolClassNotANumber",
                        {"-ex"},
                        "Error L3001:  Unable to parse -e option parameter 'x'\n"
                        "1 errors, 0 warnings\n",
                        4},
        CommandLineCase{"SymbolClassRepeated",
                        {"-e93", "-e94"},
                        "Warning L4001:  -e option already used, ignoring previous setting\n"
                        "0 errors, 1 warnings\n",
                        0},
        CommandLineCase{"UnknownOptionIsAWarning",
                        {"-G"},
                        "Warning L4000:  Unrecognized argument -G\n0 errors, 1 warnings\n",
                        0},
        CommandLineCase{"LoneDash",
                        {"-"},
                        "Error L3001:  Invalid argument -\n" + kHalted + "2 errors, 0 warnings\n",
                        4},
        CommandLineCase{"SourceFileIsNoObject",
                        {"main.asm"},
                        "Error L3001:  Invalid argument main.asm\n" + kHalted +
                            "2 errors, 0 warnings\n",
                        4},
        CommandLineCase{"DefaultOutputNameTwiceIsNoRepeat",
                        {"-oa.obj", "-oa.obj"},
                        "0 errors, 0 warnings\n",
                        0},
        CommandLineCase{"OutputNameRepeated",
                        {"-oone.obj", "-otwo.obj"},
                        "Warning L4001:  Output option already used, ignoring previous setting\n"
                        "0 errors, 1 warnings\n",
                        0},
        CommandLineCase{"EveryOutputOptionRepeated",
                        {"-g", "-g", "-m", "-m", "-t", "-t", "-x", "-x"},
                        "Warning L4001:  Debug option already used, ignoring previous setting\n"
                        "Warning L4001:  Map option already used, ignoring previous setting\n"
                        "Warning L4001:  Text option already used, ignoring previous setting\n"
                        "Warning L4001:  Hex option already used, ignoring previous setting\n"
                        "0 errors, 4 warnings\n",
                        0}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) {
        // Names each test after its case; the names must be unique and made only of letters,
        // digits and underscores.
        return std::string(info.param.name);
    });

TEST(GrisovanArguments, TheThirtiethErrorStopsBeforeAnyLinkStep) {
    LinkerRun run;
    // Thirty-one bad arguments give only thirty errors: parsing stops at the thirtieth, and unlike
    // a single bad argument, no Link halted line follows.
    std::vector<std::string> args(31, "bad");
    const auto result = run.Run(args);
    std::string expected;
    for (int i = 0; i < 30; ++i)
        expected += "Error L3001:  Invalid argument bad\n";
    EXPECT_EQ(result.err, expected + "30 errors, 0 warnings\n");
    EXPECT_EQ(result.exitCode, 4);
}

// A message names the file it concerns, never the file read before it: an
// argument of the command line names none, a command file that cannot be
// opened names itself, a token of a command file names that file.
TEST(GrisovanArguments, MessagesNameTheFileTheyConcern) {
    LinkerRun run;
    run.WriteObject("x.o", testcoff::ObjectBuilder("./x.asm"));
    // Messages keep argument order, with the -q warning between the errors, and Link halted comes
    // only after every argument has been read.
    auto result = run.Run({"x.o", "bad", "-q"});
    EXPECT_EQ(result.err, "Error L3001:  Invalid argument bad\n"
                          "Warning L4000:  Unrecognized argument -q\n"
                          "Error L3000:  Link halted\n2 errors, 1 warnings\n");

    // X.CMD in upper case is still a command file; opening it fails, and the message names it.
    result = run.Run({"-t", "x.o", "X.CMD"});
    EXPECT_EQ(result.err, "Error L3002, file X.CMD:  Cannot open X.CMD: No such file or directory\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");

    // foo.bin, read from list.cmd, names that file; main.bin from the command line names none.
    // Three errors are counted with Link halted.
    run.Write("list.cmd", "x.o foo.bin\n");
    result = run.Run({"x.o", "list.cmd", "main.bin"});
    EXPECT_EQ(result.err, "Error L3001, file list.cmd:  Invalid argument foo.bin\n"
                          "Error L3001:  Invalid argument main.bin\n"
                          "Error L3000:  Link halted\n3 errors, 0 warnings\n");
}

TEST(GrisovanArguments, AnUnreadableObjectHaltsTheLinkAndWritesNothing) {
    LinkerRun run;
    // Every output option is set, yet no default a.* file appears when an object cannot be read.
    const auto result = run.Run({"-t", "-x", "-m", "-g", "nothere.obj", "-e93"});
    const std::string prefix = "Error L3003, file nothere.obj:  ";
    // Only the prefix and the tail are compared; the reason text between them is left open.
    ASSERT_EQ(result.err.compare(0, prefix.size(), prefix), 0) << result.err;
    const std::string tail = "\nError L3000:  Link halted\n2 errors, 0 warnings\n";
    ASSERT_GT(result.err.size(), tail.size());
    EXPECT_EQ(result.err.substr(result.err.size() - tail.size()), tail) << result.err;
    EXPECT_EQ(result.exitCode, 4);
    for (const char* name : {"a.txt", "a.hex", "a.map", "a.dbg"})
        EXPECT_FALSE(run.Exists(name)) << name;
}

TEST(GrisovanArguments, NamesAreClassifiedByWhatTheyContain) {
    LinkerRun run;
    // "-x.cmd" is a command file, not an option; ".O" anywhere makes an
    // object name, in any case.
    const auto result = run.Run({"-x.cmd", "MAIN.OBJ", "x.o"});
    // The command file gets L3002 and both objects get L3003, so all three were classified as
    // files to open, not as invalid arguments.
    EXPECT_NE(result.err.find("Error L3002, file -x.cmd:  "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Error L3003, file MAIN.OBJ:  "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Error L3003, file x.o:  "), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Invalid argument"), std::string::npos) << result.err;
}

TEST(GrisovanArguments, ACommandFileInsideACommandFileIsRefused) {
    LinkerRun run;
    // Only one level of command files is allowed: inner.cmd inside outer.cmd is an invalid
    // argument, and inner.cmd's -x is never read.
    run.Write("outer.cmd", "inner.cmd -m\n");
    run.Write("inner.cmd", "-x\n");
    const auto result = run.Run({"outer.cmd"});
    EXPECT_EQ(result.err, "Error L3001, file outer.cmd:  Invalid argument inner.cmd\n" + kHalted +
                              "2 errors, 0 warnings\n");
}

TEST(GrisovanArguments, EmptyLinkWritesEmptyImages) {
    LinkerRun run;
    // With no objects, the text image holds only its q line and the Intel hex only the end-of-file
    // record.
    const auto result = run.Run({"-t", "-x", "-oempty"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Without an extension the whole output name gets one.
    EXPECT_EQ(run.Read("empty.txt"), "q\r\n");
    EXPECT_EQ(run.Read("empty.hex"), ":00000001FF\r\n");
}

} // namespace
