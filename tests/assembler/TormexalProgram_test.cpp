// Black-box tests of the assembler program: each runs the built tormexal on
// small sources in a temporary folder and compares what a user sees: the
// banner, the exact message lines, the exit code and the bytes written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/assembler/ObjectReader.h"
#include "tests/support/RunProgram.h"

namespace {

using testsupport::ProgramResult;

std::string ErrorLine(int number, const std::string& file, int line, const std::string& message) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Error A%04d, file ", number);
    return prefix + file + ", line " + std::to_string(line) + ":  " + message + "\n";
}

std::string WarningLine(int number, const std::string& file, int line, const std::string& message) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Warning A%04d, file ", number);
    return prefix + file + ", line " + std::to_string(line) + ":  " + message + "\n";
}

std::string CommandLineError(const std::string& message) {
    return "Error processing command line:\n" + message + "\n";
}

std::string Summary(int errors, int warnings) {
    return std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings\n";
}

// Warning 2007 at a line of main.asm for a value cut beyond 32 bits.
std::string CutWarning(int line, const char* text, const char* exact, const char* kept) {
    return WarningLine(2007, "main.asm", line,
                       std::string("Value '") + text + "' (" + exact +
                           "h) does not fit in 32 bits, cut to " + kept + "h");
}

// The line before the summary of a run that the error limit stopped.
const std::string kStoppedAtLimit =
    "Error limit reached, assembly stopped: errors prevent writing object file\n";

class Tormexal : public ::testing::Test {
protected:
    ProgramResult Run(std::vector<std::string> arguments, const std::string& folder = "") {
        arguments.insert(arguments.begin(), testsupport::StagedProgram("tormexal"));
        ProgramResult result =
            testsupport::RunProgram(arguments, folder.empty() ? dir.Path() : dir.File(folder));
        EXPECT_EQ(result.error, "");
        return result;
    }

    void Write(const std::string& name, const std::string& text) { dir.WriteFile(name, text); }

    // Bytes of one section of an object in the folder, as hex text.
    std::string SectionBytes(const std::string& object, const std::string& section = ".text") {
        const objecttest::Object read = objecttest::ReadObject(dir.ReadFile(object));
        EXPECT_TRUE(read.valid) << object;
        const auto found = read.sections.find(section);
        return found == read.sections.end() ? "<none>" : objecttest::HexBytes(found->second);
    }

    // Assembles main.asm with the options; the .text bytes, or the messages
    // when the run did not succeed.
    std::string TextOf(const std::string& source, std::vector<std::string> options = {}) {
        Write("main.asm", source);
        options.push_back("main.asm");
        const ProgramResult result = Run(options);
        if (result.exitCode != 0)
            return "exit " + std::to_string(result.exitCode) + ": " + result.err;
        return SectionBytes("main.obj");
    }

    testsupport::TemporaryFolder dir;
};

// ---------------------------------------------------------------------------
// Banner, summary and the command line

TEST_F(Tormexal, NoArgumentsShowsBannerAndMissingInput) {
    const ProgramResult result = Run({});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, CommandLineError("Input file not defined") + Summary(1, 0));
    // Four banner lines on standard output, the first naming the program,
    // the last one empty; nothing else goes there.
    ASSERT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 4) << result.out;
    EXPECT_EQ(result.out.rfind("TORMEXAL MSP430 Macro Assembler, v0.0.4 18-May-02\n", 0), 0u)
        << result.out;
    EXPECT_TRUE(result.out.ends_with("\n\n"));
}

TEST_F(Tormexal, BannerComesBeforeEveryMessageInOneCapture) {
    testsupport::RunOptions options;
    options.workingFolder = dir.Path();
    options.mergeOutput = true;
    const ProgramResult result =
        testsupport::RunProgram({testsupport::StagedProgram("tormexal"), "-"}, options);
    const auto bannerEnd = result.out.find("\n\n");
    ASSERT_NE(bannerEnd, std::string::npos) << result.out;
    EXPECT_EQ(
        result.out.substr(bannerEnd + 2),
        CommandLineError("Option flag '-' must be followed by the option name and parameters") +
            Summary(1, 0));
}

struct CommandLineCase {
    std::vector<std::string> arguments;
    std::string message;
};

class TormexalCommandLine : public Tormexal,
                            public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(TormexalCommandLine, RefusesWithMessageAndExitCode3) {
    Write("main.asm", "\tnop\n");
    const ProgramResult result = Run(GetParam().arguments);
    std::string message = GetParam().message;
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    if (const auto at = message.find("%DIR%"); at != std::string::npos)
        message.replace(at, 5, folder);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, CommandLineError(message) + Summary(1, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, TormexalCommandLine,
    ::testing::Values(
        CommandLineCase{{""}, "Zero length option attempted"},
        CommandLineCase{{"main.asm", "-"},
                        "Option flag '-' must be followed by the option name and parameters"},
        CommandLineCase{{"-cX", "main.asm"}, "Unable to parse -c option parameter 'X'"},
        CommandLineCase{{"-c", "main.asm"}, "Unable to parse -c option parameter ''"},
        CommandLineCase{{"-d", "main.asm"}, "Missing -d option parameter"},
        CommandLineCase{{"-eX", "main.asm"}, "Unable to parse -e option parameter 'X'"},
        CommandLineCase{{"-e21", "main.asm"}, "-e option parameter '21' must be greater than 21"},
        CommandLineCase{{"-e255", "main.asm"}, "-e option parameter '255' must be less than 255"},
        CommandLineCase{{"-l1", "main.asm"}, "Unable to parse -l option parameter '1'"},
        CommandLineCase{{"main.asm", "a.obj", "a.lst", "extra"}, "Spurious argument 'extra'"},
        CommandLineCase{{"-d=5", "main.asm"}, "Command line define '=5' missing symbol name"},
        CommandLineCase{{"-dX=", "main.asm"}, "Command line define 'X=' missing symbol value"},
        CommandLineCase{{"-dX=12Z", "main.asm"},
                        "Unrecognized character Z in decimal constant 12Z"},
        CommandLineCase{{"-d1X=2", "main.asm"}, "Labels must start with A-Z, a-z, $, or _"},
        CommandLineCase{{"-dX=1", "-dX=2", "main.asm"}, "Label X already defined as constant"},
        CommandLineCase{{"-dR5", "main.asm"}, "Label R5 already defined as register"},
        // An output over the source, or both outputs in one file, would
        // destroy what the user has.
        CommandLineCase{{"main.asm", "main.asm"}, "Output file '%DIR%/main.asm' is the input file"},
        CommandLineCase{{"main.asm", "out.obj", "./main.asm"},
                        "Listing file '%DIR%/main.asm' is the input file"},
        CommandLineCase{{"main.asm", "out.obj", "out.obj"},
                        "Listing file '%DIR%/out.obj' is the output file"},
        CommandLineCase{{"-l", "main.obj"}, "Output file '%DIR%/main.obj' is the input file"}));

TEST_F(Tormexal, MissingOrUnreadableInputEndsWithExitCode3) {
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    ProgramResult result = Run({"absent.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              CommandLineError("Unable to find file '" + folder + "/absent.asm'") + Summary(1, 0));

    dir.MakeFolder("folder.asm");
    result = Run({"folder.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              CommandLineError("Unable to open file '" + folder + "/folder.asm': Is a directory") +
                  Summary(1, 0));

    // A named pipe would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(dir.File("pipe.inc").c_str(), 0600), 0);
    Write("main.asm", "\t.include \"pipe.inc\"\n");
    result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, ErrorLine(1002, "main.asm", 1,
                                    "Unable to open file 'pipe.inc': Not a regular file") +
                              Summary(1, 0));

    // A name that is there but leads nowhere is told by the system's reason.
    ASSERT_EQ(::symlink("loopB.asm", dir.File("loopA.asm").c_str()), 0);
    ASSERT_EQ(::symlink("loopA.asm", dir.File("loopB.asm").c_str()), 0);
    result = Run({"loopA.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, CommandLineError("Unable to open file '" + folder +
                                           "/loopA.asm': Too many levels of symbolic links") +
                              Summary(1, 0));
    Write("main.asm", "\t.include \"loopB.asm\"\n");
    result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              ErrorLine(1002, "main.asm", 1,
                        "Unable to open file 'loopB.asm': Too many levels of symbolic links") +
                  Summary(1, 0));
}

TEST_F(Tormexal, RemovedCurrentFolderIsExitCode2) {
    dir.MakeFolder("gone");
    const std::string command =
        "cd gone && rmdir ../gone && exec " + testsupport::StagedProgram("tormexal") + " main.asm";
    const ProgramResult result = testsupport::RunProgram({"/bin/sh", "-c", command}, dir.Path());
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err, CommandLineError("Unable to get current directory") + Summary(1, 0));
}

TEST_F(Tormexal, IgnoresUnknownOptionsAndAcceptsTheSymbolClassRange) {
    Write("main.asm", "\t.word 1\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-q", "-x5", "main.asm"},
          {"-e22", "main.asm"},
          {"-e254", "main.asm"},
          {"-c5x", "main.asm"}}) {
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.err;
        EXPECT_EQ(result.err, Summary(0, 0)) << arguments[0];
    }
}

TEST_F(Tormexal, DefinesBecomeConstantsInCommandLineOrder) {
    const std::string source = "\t.word X\n\t.ifdef Y\n\t.word Y\n\t.endif\n";
    EXPECT_EQ(TextOf(source, {"-dX"}), "00 00");
    EXPECT_EQ(TextOf(source, {"-dX=0FFh", "-dY=101b"}), "FF 00 05 00");
    EXPECT_EQ(TextOf(source, {"-dX=17q", "-dY=10"}), "0F 00 0A 00");
}

// A define beyond 32 bits is cut as a source value is, and warned so; the
// warning names the option, as the command line has no line.
TEST_F(Tormexal, DefineBeyond32BitsIsWarnedAtItsOption) {
    Write("main.asm", "\t.word X\n");
    const ProgramResult result = Run({"-dX=4294967301", "-dY=0FFFFFFFFh", "main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Warning A2007, option -dX=4294967301:  Value '4294967301' "
                          "(100000005h) does not fit in 32 bits, cut to 00000005h\n" +
                              Summary(0, 1));
    EXPECT_EQ(SectionBytes("main.obj"), "05 00");
}

// ---------------------------------------------------------------------------
// Outcomes: exit codes, the object file and the error limit

TEST_F(Tormexal, CleanSourceWritesObjectAndExitsZeroEvenWithWarnings) {
    Write("main.asm", "lab\t.even\n\t.word 1234h\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, WarningLine(2001, "main.asm", 1,
                                      ".even directive does not use labels, 'lab' ignored") +
                              Summary(0, 1));
    EXPECT_EQ(SectionBytes("main.obj"), "34 12");
}

TEST_F(Tormexal, OneErrorPreventsTheObjectWithExitCode5) {
    Write("main.asm", "\t.word 1\n\t.word\n");
    Write("main.obj", "old");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1208, "main.asm", 2,
                                    "Directive .word must have at least one value listed") +
                              "Errors prevent writing object file\n" + Summary(2, 0));
    EXPECT_EQ(dir.ReadFile("main.obj"), "old");
}

// The run stops at the limit, and says so: the summary alone would count
// the errors as though the source ended there.
TEST_F(Tormexal, ErrorLimitStopsTheRunWithExitCode4) {
    Write("main.asm", "\t.word\n\t.word\n\t.word\n\t.word\n");
    ProgramResult result = Run({"-c0", "main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    const std::string first =
        ErrorLine(1208, "main.asm", 1, "Directive .word must have at least one value listed");
    EXPECT_EQ(result.err, first + kStoppedAtLimit + Summary(1, 0));

    result = Run({"-c2", "main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err, first +
                              ErrorLine(1208, "main.asm", 2,
                                        "Directive .word must have at least one value listed") +
                              kStoppedAtLimit + Summary(2, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));

    // Below the limit the object file is refused as after any error.
    result = Run({"-c5", "main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_TRUE(result.err.ends_with("Errors prevent writing object file\n" + Summary(5, 0)))
        << result.err;
}

// References completed at the end of the source are reported there: the
// limit reached among them ends the run as it does anywhere else, with the
// last message said once.
TEST_F(Tormexal, ErrorLimitReachedAtTheEndOfTheSourceIsExitCode4) {
    std::string source;
    std::string expected;
    for (int n = 1; n <= 31; ++n) {
        source += "\tmov #undefined" + std::to_string(n) + ",R5\n";
        if (n <= 30)
            expected += ErrorLine(1212, "main.asm", n,
                                  "Label undefined" + std::to_string(n) +
                                      " not defined in expression 'undefined" +
                                      std::to_string(n) + "'");
    }
    Write("main.asm", source);
    ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err, expected + kStoppedAtLimit + Summary(30, 0));

    const std::size_t second = expected.find("Error", 1);
    const std::size_t third = expected.find("Error", second + 1);
    result = Run({"-c2", "main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err, expected.substr(0, third) + kStoppedAtLimit + Summary(2, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

TEST_F(Tormexal, DefaultNamesReplaceOnlyTheLastComponentsExtension) {
    Write("a.b/src", "\t.word 7\n");
    ProgramResult result = Run({"-l", "a.b/src"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(dir.Exists("a.b/src.obj"));
    EXPECT_TRUE(dir.Exists("a.b/src.lst"));

    Write("prog.s43", "\t.word 7\n");
    result = Run({"prog.s43"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(dir.Exists("prog.obj"));
    EXPECT_FALSE(dir.Exists("prog.lst"));
}

TEST_F(Tormexal, NamedOutputsAndAThirdNameProduceAListingWithoutOption) {
    Write("main.asm", "\t.word 7\n");
    dir.MakeFolder("out");
    const ProgramResult result = Run({"main.asm", "out\\x.o", "out/x.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(SectionBytes("out/x.o"), "07 00");
    EXPECT_TRUE(dir.Exists("out/x.txt"));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

TEST_F(Tormexal, ValuesThatDoNotFitTheirFieldAreWarnedAndCut) {
    Write("main.asm", "\tmov.b #1234,R5\n\t.byte 300\n\t.even\n\tmov #10000h,R5\n"
                      "\t.word 70000,LATER\n"
                      // These fit as an unsigned or as a signed value.
                      "\t.byte -1,0FFh,-128\n\t.even\n\tmov.b #-1,R5\n\tinv.b R5\n"
                      "\t.word -1,-32768,0FFFFh\n\tmov #-2,&0FFFEh\n"
                      "LATER\t.equ 10001h\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(
        result.err,
        WarningLine(2007, "main.asm", 1,
                    "Value '1234' (4D2h) does not fit in 8 bits, the byte operation uses D2h of "
                    "04D2h") +
            WarningLine(2007, "main.asm", 2,
                        "Value '300' (12Ch) does not fit in 8 bits, cut to 2Ch") +
            WarningLine(2007, "main.asm", 4,
                        "Value '10000h' (10000h) does not fit in 16 bits, cut to 0000h") +
            WarningLine(2007, "main.asm", 5,
                        "Value '70000' (11170h) does not fit in 16 bits, cut to 1170h") +
            WarningLine(2007, "main.asm", 5,
                        "Value 'LATER' (10001h) does not fit in 16 bits, cut to 0001h") +
            Summary(0, 5));
    // The bytes are what they were before the warnings: the low bits.
    EXPECT_EQ(SectionBytes("main.obj"), "75 40 D2 04 2C FF 05 43 70 11 01 00 FF FF 80 FF "
                                        "75 43 75 E3 FF FF 00 80 FF FF B2 40 FE FF FE FF");
}

// 32-bit arithmetic wraps what lies beyond it: a number or a result that
// does not fit in 32 bits is told with the value the user wrote and what it
// became, and then the value that is stored is checked against its field
// like any other. The bytes are what the warnings say. The immediate of a
// byte instruction stays a word, of which the instruction uses the low byte.
TEST_F(Tormexal, ValuesBeyond32BitsAreWarnedWithTheValueWritten) {
    Write("main.asm", "\tmov #4294967296,R6\n\t.word 4294967296\n\tmov #99999999999,R5\n"
                      "\tmov.b #256,R5\n\tmov.b #4294967297,R5\n\t.byte 100000001h\n\t.even\n"
                      "BIG\t.equ 65536*65536+2\n\t.if 4294967296\n\t.word 1\n\t.endif\n"
                      "\t.word BIG,later+4294967296\n"
                      // Negative values and results that fit stay silent.
                      "M\t.equ -1\n\t.word M*2,-1*2,~0,(0FFFFFFFFh+1)-1\nlater:\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err,
              CutWarning(1, "4294967296", "100000000", "00000000") +
                  CutWarning(2, "4294967296", "100000000", "00000000") +
                  CutWarning(3, "99999999999", "174876E7FF", "4876E7FF") +
                  WarningLine(2007, "main.asm", 3,
                              "Value '99999999999' (4876E7FFh) does not fit in 16 bits, cut to "
                              "E7FFh") +
                  WarningLine(2007, "main.asm", 4,
                              "Value '256' (100h) does not fit in 8 bits, the byte operation uses "
                              "00h of 0100h") +
                  CutWarning(5, "4294967297", "100000001", "00000001") +
                  CutWarning(6, "100000001h", "100000001", "00000001") +
                  CutWarning(8, "65536*65536", "100000000", "00000000") +
                  CutWarning(9, "4294967296", "100000000", "00000000") +
                  CutWarning(12, "4294967296", "100000000", "00000000") + Summary(0, 10));
    // mov #0 and mov.b #1 come from the constant generator; the .if was
    // false; the label's word is its address.
    EXPECT_EQ(SectionBytes("main.obj"), "06 43 00 00 35 40 FF E7 75 40 00 01 55 43 01 FF "
                                        "02 00 1C 00 FE FF FE FF FF FF FF FF");
}

// A typo such as a trailing operator is an error at its line wherever the
// expression stands, never a value with a 0 in the place of the operand; the
// run writes no object.
TEST_F(Tormexal, AMissingOperandIsAnErrorAtItsLine) {
    Write("main.asm", "\tmov #2*,R6\n\t.word 1+\n\t.word (4+)\n\t.word *2\n\t.word ()\n"
                      "\t.word -\n\t.word ~\n\t.word 1<,1<<,1==\n\t.word %\n\t.word 2/\n"
                      "\t.byte 3-\nX\t.equ 1+\n\t.if 1|\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const auto missing = [](int line, const char* op, const char* side, const char* text) {
        return ErrorLine(1212, "main.asm", line,
                         std::string("Operator ") + op + " must have a " + side +
                             " operand in expression '" + text + "'");
    };
    EXPECT_EQ(result.err,
              missing(1, "*", "right", "2*") + missing(2, "+", "right", "1+") +
                  missing(3, "+", "right", "(4+)") + missing(4, "*", "left", "*2") +
                  missing(5, "'('", "left", "()") + missing(6, "-", "right", "-") +
                  missing(7, "~", "right", "~") + missing(8, "<", "right", "1<") +
                  missing(8, "<<", "right", "1<<") + missing(8, "==", "right", "1==") +
                  missing(9, "%", "left", "%") + missing(10, "/", "right", "2/") +
                  missing(11, "-", "right", "3-") +
                  ErrorLine(1100, "main.asm", 12, "Operator + must have a right operand") +
                  ErrorLine(1008, "main.asm", 13, "Operator | must have a right operand") +
                  "Errors prevent writing object file\n" + Summary(16, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));

    // The well-formed shapes keep their values.
    Write("main.asm", "\t.word --1,-~1,~-1,1-(-1),((2))\n");
    ASSERT_EQ(Run({"main.asm"}).exitCode, 0);
    EXPECT_EQ(SectionBytes("main.obj"), "01 00 02 00 00 00 02 00 02 00");
}

// The number or the intermediate result whose cut changed the value is
// named, not the whole expression with its field's width: the comparison
// of 5 with a cut 100000000h is 0, which fits in 16 bits. A cut that makes
// a division fail is told beside the error; values beyond 32 bits whose
// difference is what was written are no cut.
TEST_F(Tormexal, TheCutBeyond32BitsNamesWhatWasCut) {
    Write("main.asm", "\tmov #(5<100000000h),R5\nX\t.equ 100000000h/2\n"
                      "\t.if 0FFFFFFFFh*2 > 0\n\t.endif\n"
                      "\t.word (4294967296*2)/4294967296\n"
                      "Y\t.equ 7/(4294967296)\n\t.word 200000000h-1FFFFFFFFh\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              CutWarning(1, "100000000h", "100000000", "00000000") +
                  CutWarning(2, "100000000h", "100000000", "00000000") +
                  CutWarning(3, "0FFFFFFFFh*2", "1FFFFFFFE", "FFFFFFFE") +
                  CutWarning(5, "4294967296", "100000000", "00000000") +
                  ErrorLine(1212, "main.asm", 5,
                            "Divide by zero in expression '(4294967296*2)/4294967296'") +
                  CutWarning(6, "4294967296", "100000000", "00000000") +
                  ErrorLine(1100, "main.asm", 6, "Divide by zero") +
                  "Errors prevent writing object file\n" + Summary(3, 5));
}

TEST_F(Tormexal, ControlBytesOfTheSourceAreShownEscaped) {
    Write("main.asm", std::string("lab\0el\tnop\n\tmo\x07v R5,R6\n\tnop\x87\n", 29));
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    // A NUL would cut the label silently: the line is refused.
    EXPECT_EQ(result.err, ErrorLine(1001, "main.asm", 1, "Invalid character \\x00 at column 4") +
                              ErrorLine(1200, "main.asm", 2, "Unrecognized opcode mo\\x07v") +
                              ErrorLine(1200, "main.asm", 3, "Unrecognized opcode nop\\x87") +
                              "Errors prevent writing object file\n" + Summary(4, 0));
}

TEST_F(Tormexal, OutputsThatCannotBeWrittenNameTheFile) {
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    Write("main.asm", "\t.word 1\n");
    dir.MakeFolder("out.obj");
    ProgramResult result = Run({"main.asm", "out.obj"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              "Unable to write " + folder + "/out.obj: Is a directory\n" + Summary(1, 0));

    result = Run({"main.asm", "main.obj", "none/main.lst"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, CommandLineError("Unable to write " + folder +
                                           "/none/main.lst: No such file or directory") +
                              Summary(1, 0));
}

TEST_F(Tormexal, AnObjectWithASecondHardLinkIsRewrittenForBothNames) {
    Write("main.asm", "\t.word 1\n");
    ASSERT_EQ(Run({"main.asm"}).exitCode, 0);
    ASSERT_EQ(link(dir.File("main.obj").c_str(), dir.File("copy.obj").c_str()), 0);
    Write("main.asm", "\t.word 0ABCDh\n");
    ASSERT_EQ(Run({"main.asm"}).exitCode, 0);
    EXPECT_EQ(SectionBytes("main.obj"), "CD AB");
    EXPECT_EQ(dir.ReadFile("copy.obj"), dir.ReadFile("main.obj"));
    struct stat info {};
    ASSERT_EQ(stat(dir.File("copy.obj").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u);
}

// Refused by the mode bits as a user would be, also when the tests run as root.
TEST_F(Tormexal, AReadOnlyObjectIsNotReplaced) {
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    Write("main.asm", "\t.word 1\n");
    Write("main.obj", "kept");
    ASSERT_EQ(chmod(dir.File("main.obj").c_str(), 0444), 0);
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              "Unable to write " + folder + "/main.obj: Permission denied\n" + Summary(1, 0));
    EXPECT_EQ(dir.ReadFile("main.obj"), "kept");
}

// ---------------------------------------------------------------------------
// Include files

TEST_F(Tormexal, IncludeSearchTakesCurrentThenStartThenFoldersInOrder) {
    dir.MakeFolder("work");
    Write("work/main.asm", "\t.include \"a.inc\"\n\t.include \"b.inc\"\n");
    Write("work/b.inc", "\t.word 0B0h\n");
    Write("one/b.inc", "\t.word 0B1h\n");
    // a.inc lies only in the second folder, and includes b.inc, which that
    // folder has too: it is looked for beside a.inc first.
    Write("two/a.inc", "\t.word 0A2h\n\t.include \"b.inc\"\n");
    Write("two/b.inc", "\t.word 0B2h\n");
    const ProgramResult result = Run({"-i..\\one", "-i" + dir.File("two"), "main.asm"}, "work");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // a.inc's b.inc comes from its folder; main's b.inc from the start folder,
    // once a.inc is closed.
    EXPECT_EQ(SectionBytes("work/main.obj"), "A2 00 B2 00 B0 00");
}

TEST_F(Tormexal, IncludeNamesReadBackslashesAndLetterCase) {
    Write("main.asm", "\t.include \"Sub\\DEFS.inc\"\n\t.copy \"sub/defs.INC\"\n");
    Write("sub/defs.inc", "\t.word 5\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(SectionBytes("main.obj"), "05 00 05 00");

    // Two names that differ only in case: neither is a guess worth taking.
    Write("sub/DEFS.inc", "\t.word 6\n");
    Write("main.asm", "\t.include \"sub/Defs.inc\"\n");
    EXPECT_EQ(Run({"main.asm"}).err,
              ErrorLine(1002, "main.asm", 1, "Unable to find file 'sub/Defs.inc'") + Summary(1, 0));
}

TEST_F(Tormexal, FileOnTheIncludeStackIsRefusedUnderAnyName) {
    Write("main.asm", "\t.word 1\n\t.include \"a.inc\"\n\t.word 2\n");
    Write("a.inc", "\t.include \"sub/../b.inc\"\n");
    Write("b.inc", "\t.include \"link.inc\"\n");
    std::filesystem::create_symlink(dir.File("a.inc"), dir.File("link.inc"));
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              ErrorLine(1002, "b.inc", 1, "File 'link.inc' already on include stack") +
                  Summary(1, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

TEST_F(Tormexal, SameFileMayBeIncludedAgainAfterItClosed) {
    Write("main.asm", "\t.include \"w.inc\"\n\t.include \"w.inc\"\n");
    Write("w.inc", "\t.word 3\n");
    EXPECT_EQ(TextOf(dir.ReadFile("main.asm")), "03 00 03 00");
}

TEST_F(Tormexal, IncludeSyntaxErrorGoesOnAndMessagesNameTheIncludedFile) {
    Write("main.asm", "\t.include x.inc\n\t.include \"x.inc\n\t.include \"in.inc\"\n\t.word\n");
    Write("in.inc", "\n\t.word\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const std::string noValue = "Directive .word must have at least one value listed";
    EXPECT_EQ(result.err,
              ErrorLine(1002, "main.asm", 1, "Syntax error in include/copy statement") +
                  ErrorLine(1002, "main.asm", 2, "Syntax error in include/copy statement") +
                  ErrorLine(1208, "in.inc", 2, noValue) + ErrorLine(1208, "main.asm", 4, noValue) +
                  "Errors prevent writing object file\n" + Summary(5, 0));
}

// The file is missing, not the command line wrong: the message stands at the
// .include, the run ends there with the exit code of a source that cannot
// be read.
TEST_F(Tormexal, MissingIncludeEndsTheAssemblyAtItsLine) {
    Write("main.asm", "\tnop\n\t.include \"in.inc\"\n\t.word\n");
    Write("in.inc", "\tnop\n\n\t.copy \"none.inc\"\n\t.word\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              ErrorLine(1002, "in.inc", 3, "Unable to find file 'none.inc'") + Summary(1, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

TEST_F(Tormexal, IncludeChainsEndAt64LevelsAtTheIncludeLine) {
    // Each level is a file on the include stack and a reading of it on the
    // way: a chain without end would exhaust the process's stack.
    auto chain = [&](int levels) {
        Write("main.asm", "\t.include \"i0.inc\"\n\t.word 0FFh\n");
        for (int level = 0; level < levels; ++level)
            Write("i" + std::to_string(level) + ".inc",
                  "\t.include \"i" + std::to_string(level + 1) + ".inc\"\n\t.word " +
                      std::to_string(level) + "\n");
        Write("i" + std::to_string(levels) + ".inc", "\t.word 100\n");
    };
    chain(63); // the main file and 64 include files open at once
    ASSERT_EQ(Run({"main.asm"}).exitCode, 0);
    EXPECT_EQ(SectionBytes("main.obj").substr(0, 11), "64 00 3E 00");

    chain(64);
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              ErrorLine(1002, "i63.inc", 1, "Include files nested deeper than 64 levels") +
                  "Errors prevent writing object file\n" + Summary(2, 0));
}

TEST_F(Tormexal, IncludeFileBesideTheIncludingFileIsFoundFromAnyFolder) {
    Write("src/main.asm", "\t.include \"defs.h\"\n\t.word VALUE\n");
    Write("src/defs.h", "VALUE\t.equ 1234h\n");
    ProgramResult result = Run({"src/main.asm"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(SectionBytes("src/main.obj"), "34 12");

    // A file found in the places searched before is still taken from there.
    Write("defs.h", "VALUE\t.equ 5678h\n");
    result = Run({"src/main.asm"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(SectionBytes("src/main.obj"), "78 56");
}

TEST_F(Tormexal, OutputsNamedLikeAnIncludedFileAreRefused) {
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    Write("main.asm", "\t.include \"defs.inc\"\n\t.word 1\n");
    Write("defs.inc", "\t.word 2\n");
    std::filesystem::create_symlink(dir.File("defs.inc"), dir.File("link.lst"));

    ProgramResult result = Run({"main.asm", "defs.inc"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, "Output file '" + folder + "/defs.inc' is the source file '" + folder +
                              "/defs.inc'\n" + Summary(1, 0));
    EXPECT_EQ(dir.ReadFile("defs.inc"), "\t.word 2\n");

    // Also under another name of the same file; the object is written.
    result = Run({"main.asm", "main.obj", "link.lst"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, "Listing file '" + folder + "/link.lst' is the source file '" + folder +
                              "/defs.inc'\n" + Summary(1, 0));
    EXPECT_EQ(dir.ReadFile("defs.inc"), "\t.word 2\n");
    EXPECT_EQ(SectionBytes("main.obj"), "02 00 01 00");
}

TEST_F(Tormexal, LocalLabelBlockEndsAtEveryFileBoundaryAndStopsAtTheLimit) {
    // $ labels belong to one file: a jump to one that its file does not
    // define is reported with the jump's line when the file is left.
    Write("main.asm", "\tjmp $1\n\t.include \"x.inc\"\n\tjmp $2\n\t.word\n");
    Write("x.inc", "\tjmp $3\n$1\n");
    ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1201, "main.asm", 1, "Label $1 undefined") +
                              ErrorLine(1201, "x.inc", 1, "Label $3 undefined") +
                              ErrorLine(1201, "main.asm", 3, "Label $2 undefined") +
                              ErrorLine(1208, "main.asm", 4,
                                        "Directive .word must have at least one value listed") +
                              "Errors prevent writing object file\n" + Summary(5, 0));

    for (const char* limit : {"-c1", "-c2"}) {
        result = Run({limit, "main.asm"});
        EXPECT_EQ(result.exitCode, 4) << limit;
        const int errors = limit[2] - '0';
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), errors + 2)
            << limit << ": " << result.err;
        EXPECT_TRUE(result.err.ends_with(kStoppedAtLimit + Summary(errors, 0))) << result.err;
    }

    // A run stopped at the limit leaves its open local block unresolved.
    Write("main.asm", "\tjmp $1\n\t.word\n");
    result = Run({"-c1", "main.asm"});
    EXPECT_EQ(result.err, ErrorLine(1208, "main.asm", 2,
                                    "Directive .word must have at least one value listed") +
                              kStoppedAtLimit + Summary(1, 0));
}

TEST_F(Tormexal, SymbolClassOptionNamesEveryInclusion) {
    Write("main.asm", "\t.include \"d.inc\"\n\t.include \"d.inc\"\n");
    Write("d.inc", "\t.word 1\n");
    const std::string path = std::filesystem::canonical(dir.File("d.inc")).string();

    ASSERT_EQ(Run({"-e93", "main.asm"}).exitCode, 0);
    objecttest::Object object = objecttest::ReadObject(dir.ReadFile("main.obj"));
    ASSERT_TRUE(object.valid);
    int named = 0;
    for (const objecttest::Symbol& symbol : object.symbols)
        if (symbol.storageClass == 93) {
            EXPECT_EQ(symbol.name, path);
            ++named;
        }
    EXPECT_EQ(named, 2);

    ASSERT_EQ(Run({"main.asm"}).exitCode, 0);
    object = objecttest::ReadObject(dir.ReadFile("main.obj"));
    for (const objecttest::Symbol& symbol : object.symbols)
        EXPECT_NE(symbol.name, path);
}

// ---------------------------------------------------------------------------
// Conditional assembly

struct SourceCase {
    const char* title;
    std::string source;
    std::string text;
};

class TormexalSource : public Tormexal, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TormexalSource, AssemblesTo) {
    EXPECT_EQ(TextOf(GetParam().source, {"-dDEF=1"}), GetParam().text) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Conditionals, TormexalSource,
    ::testing::Values(
        SourceCase{"ZeroSkipsToElse", "\t.if 0\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n",
                   "02 00"},
        SourceCase{"TrueTakesFirstPart", "\t.if 3-2\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n",
                   "01 00"},
        SourceCase{"SecondElseSwitchesBack",
                   "\t.if 0\n\t.word 1\n\t.else\n\t.word 2\n\t.else\n\t.word 3\n\t.endif\n",
                   "02 00"},
        SourceCase{"ActiveBlocksNest",
                   "\t.if 1\n\t.if 1\n\t.word 1\n\t.endif\n\t.word 2\n\t.endif\n\t.word 3\n",
                   "01 00 02 00 03 00"},
        // A block inside a skipped one keeps its own .else and .endif.
        SourceCase{"SkippedBlockCountsInnerBlocks",
                   "\t.if 0\n\t.if 1\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n\t.word 3\n"
                   "\t.else\n\t.word 4\n\t.endif\n\t.word 5\n",
                   "04 00 05 00"},
        SourceCase{"SkippedBlockCountsIfdefAndIfndef",
                   "\t.ifndef DEF\n\t.ifdef DEF\n\t.endif\n\t.ifndef DEF\n\t.endif\n\t.word 1\n"
                   "\t.endif\n\t.word 2\n",
                   "02 00"},
        SourceCase{
            "IfdefTakesCommandLineAndEquConstants",
            "C\t.equ 4\n\t.ifdef DEF\n\t.word 1\n\t.endif\n\t.ifdef C\n\t.word C\n\t.endif\n",
            "01 00 04 00"},
        SourceCase{"IfdefIgnoresLabels",
                   "L\t.word 9\n\t.ifdef L\n\t.word 1\n\t.endif\n"
                   "\t.ifndef L\n\t.word 2\n\t.endif\n",
                   "09 00 02 00"},
        SourceCase{"StrayElseAndEndifHaveNoEffect", "\t.endif\n\t.else\n\t.word 1\n", "01 00"}));

TEST_F(Tormexal, ConditionalBlockSpansAnIncludeFile) {
    Write("main.asm", "\t.include \"open.inc\"\n\t.word 1\n\t.endif\n\t.word 2\n");
    Write("open.inc", "\t.if 0\n");
    EXPECT_EQ(TextOf(dir.ReadFile("main.asm")), "02 00");
}

TEST_F(Tormexal, BlocksOpenedInTheMainFileMayEndInAnIncludeFile) {
    // The .endif and .endm are read while the line that included their file
    // is still on its way through the block they end.
    Write("main.asm", "\t.if 1\n\t.include \"close.inc\"\n\t.word 2\n"
                      "m\t.macro\n\t.include \"body.inc\"\n\tm\n\tm\n");
    Write("close.inc", "\t.word 1\n\t.endif\n");
    Write("body.inc", "\t.word 5\n\t.endm\n");
    EXPECT_EQ(TextOf(dir.ReadFile("main.asm")), "01 00 02 00 05 00 05 00");
}

TEST_F(Tormexal, BlocksNestUpTo256Levels) {
    auto nested = [](int levels) {
        std::string source;
        for (int level = 0; level < levels; ++level)
            source += "\t.if 1\n";
        source += "\t.word 1\n";
        for (int level = 0; level < levels; ++level)
            source += "\t.endif\n";
        return source;
    };
    EXPECT_EQ(TextOf(nested(256)), "01 00");
    Write("main.asm", nested(257));
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    // The refused block is treated like a failed .if: its lines are
    // assembled and its .endif is ignored.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              ErrorLine(1006, "main.asm", 257, "Blocks nested deeper than 256 levels"));
    EXPECT_NE(result.err.find("Errors prevent writing object file\n2 errors, "), std::string::npos)
        << result.err;
}

TEST_F(Tormexal, UnreadableConditionIsError1008AndTheBlockIsAssembled) {
    Write("main.asm", "\t.if UNKNOWN\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n");
    const ProgramResult result = Run({"-l", "main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err.rfind("Error A1008, file main.asm, line 1:  ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("UNKNOWN"), std::string::npos) << result.err;
    // The .else and .endif reach the line assembler, which ignores them.
    EXPECT_NE(result.err.find("Errors prevent writing object file\n2 errors, "), std::string::npos)
        << result.err;
    const std::string listing = dir.ReadFile("main.lst");
    EXPECT_NE(listing.find("     2 0000  0001 "), std::string::npos) << listing;
    EXPECT_NE(listing.find("     4 0002  0002 "), std::string::npos) << listing;
}

TEST_F(Tormexal, BlockStillOpenAtTheEndIsError1006) {
    Write("main.asm", "\t.word 1\n\t.if 1\n\t.word 2\n\t.ifdef NOTHING\n\t.word 3\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              ErrorLine(1006, "main.asm", 2, "Conditional block not closed: .endif missing") +
                  ErrorLine(1006, "main.asm", 4, "Conditional block not closed: .endif missing") +
                  "Errors prevent writing object file\n" + Summary(3, 0));
}

TEST_F(Tormexal, EndifClosingABlockOpenedBeforeAMacroIsANestingError) {
    Write("main.asm", "\t.if 1\nm\t.macro\n\t.endif\n\t.word 1\n\t.endm\n\tm\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    // The definition is lost, so its call is no macro call.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              ErrorLine(1006, "main.asm", 3, "Nesting error with "));
    EXPECT_NE(result.err.find("Error A1200, file main.asm, line 6:  "), std::string::npos)
        << result.err;
}

// ---------------------------------------------------------------------------
// Macros

INSTANTIATE_TEST_SUITE_P(
    Macros, TormexalSource,
    ::testing::Values(
        SourceCase{"ParametersAreReplaced",
                   "pair\t.macro a,b\n\t.word :a:\n\t.word :b:+:a:\n\t.endm\n\tpair 1, 2\n",
                   "01 00 03 00"},
        SourceCase{
            "BodyDirectivesTakeEffectAtEveryCall",
            "two\t.macro\n\t.byte 1,2\n\t.even\n\t.word 3\n\t.endm\n\t.word 9\n\ttwo\n\ttwo\n",
            "09 00 01 02 03 00 01 02 03 00"},
        SourceCase{"UncalledMacroEmitsNothing", "m\t.macro\n\t.word 1\n\t.endm\n\t.word 2\n",
                   "02 00"},
        SourceCase{
            "ConditionalInsideDefinitionIsDecidedOnce",
            "m\t.macro\n\t.if DEF\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n\t.endm\n\tm\n\tm\n",
            "01 00 01 00"},
        SourceCase{"ExitmDropsTheRestOfTheBody",
                   "m\t.macro\n\t.word 1\n\t.exitm\n\t.word 2\n\t.endm\n\tm\n", "01 00"},
        SourceCase{
            "MacroCallsAnotherMacro",
            "in\t.macro v\n\t.word :v:\n\t.endm\nout\t.macro v\n\tin :v:\n\tin :v:+1\n\t.endm\n"
            "\tout 4\n",
            "04 00 05 00"},
        SourceCase{"MacroWithoutParametersMayHoldColons",
                   "m\t.macro\n\t.word 1 ; a: colon\n\t.endm\n\tm\n", "01 00"},
        SourceCase{"MacroNamedLikeAnInstructionReplacesIt",
                   "nop\t.macro\n\t.word 0AAAAh\n\t.endm\n\tnop\n", "AA AA"},
        SourceCase{"FirstOfTwoDefinitionsStaysInForce",
                   "m\t.macro\n\t.word 1\n\t.endm\nm\t.macro\n\t.word 2\n\t.endm\n\tm\n",
                   "01 00"}));

TEST_F(Tormexal, RedefinedMacroGivesAWarningNamingIt) {
    Write("main.asm", "m\t.macro\n\t.word 1\n\t.endm\nm\t.macro\n\t.word 2\n\t.endm\n\tm\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, WarningLine(2002, "main.asm", 4,
                                      "Macro m already defined, this definition is not used") +
                              Summary(0, 1));
}

TEST_F(Tormexal, MacroArgumentErrorsAreReportedAtTheCall) {
    Write("main.asm", "pair\t.macro a,b\n\t.word :a:,:b:\n\t.endm\n"
                      "\tpair 1\n\tpair 1,2,3\n\tpair 1,,3\n\tpair " +
                          std::string(128, 'x') + "\n" +
                          "odd\t.macro a\n\t.word :a:,:c:\n\t.endm\n\todd 1\n"
                          "\t.macro\nbad-name\t.macro\nm\t.macro 1a\n\t.endm\n");
    const ProgramResult result = Run({"-c100", "main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    std::string expected = ErrorLine(1005, "main.asm", 4, "2 parameters defined, 1 used") +
                           ErrorLine(1005, "main.asm", 5, "2 parameters defined, 3 used") +
                           ErrorLine(1005, "main.asm", 6, "Parameters cannot be blank") +
                           ErrorLine(1005, "main.asm", 7, "Parameter list too long") +
                           ErrorLine(1005, "main.asm", 11, "Unable to replace all parameters");
    EXPECT_EQ(result.err.substr(0, expected.size()), expected) << result.err;
    const std::string rest = result.err.substr(std::min(expected.size(), result.err.size()));
    // Whatever :c: turned into is refused by the word directive, then the
    // failed definitions: no label, a bad label, a bad parameter name.
    EXPECT_NE(rest.find(ErrorLine(1003, "main.asm", 12, "No label defined")), std::string::npos)
        << rest;
    EXPECT_NE(rest.find("Error A1001, file main.asm, line 13:  "), std::string::npos) << rest;
    EXPECT_NE(
        rest.find(ErrorLine(1003, "main.asm", 14, "Labels must start with A-Z, a-z, $, or _")),
        std::string::npos)
        << rest;
}

TEST_F(Tormexal, ArgumentsHoldingPatternsAreReplacedOnce) {
    // An argument may name a later parameter, which is then replaced too;
    // one naming its own parameter is left as it is, and reported.
    const std::string definition = "pair\t.macro a,b\n\t.word :a:\n\t.endm\n";
    EXPECT_EQ(TextOf(definition + "\tpair :b:,7\n"), "07 00");
    Write("main.asm", definition + "\tpair :b:,7\n\tpair :a:,7\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              ErrorLine(1005, "main.asm", 5, "Unable to replace all parameters"));
}

TEST_F(Tormexal, ArgumentsThatMultiplyTheLineStopAtTheFieldLimit) {
    // Every argument holds forty patterns of the next parameter: substituted
    // in turn they would make a line of millions of characters.
    std::string call = "\tblow ";
    for (const char* next : {":b:", ":c:", ":d:", ":e:"}) {
        for (int copy = 0; copy < 40; ++copy)
            call += next;
        call += ",";
    }
    call += "1\n";
    Write("main.asm", "blow\t.macro a,b,c,d,e\n\t.word :a:\n\t.endm\n" + call + "\t.word 2\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1001, "main.asm", 4,
                                    "Macro arguments make the line longer than 3071 characters") +
                              "Errors prevent writing object file\n" + Summary(2, 0));
}

TEST_F(Tormexal, ArgumentOf127CharactersIsAccepted) {
    std::string sum = "1";
    while (sum.size() < 127)
        sum += "+0";
    ASSERT_EQ(sum.size(), 127u);
    EXPECT_EQ(TextOf("m\t.macro a\n\t.word :a:\n\t.endm\n\tm " + sum + "\n"), "01 00");
}

TEST_F(Tormexal, SelfCallingMacroStopsAtTheNestingLimit) {
    Write("main.asm", "rec\t.macro\n\t.word 1\n\trec\n\t.endm\n\trec\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const std::string err = result.err;
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              ErrorLine(1004, "main.asm", 5, "Too many macro nesting levels"));
    EXPECT_NE(err.find("Error A1200, file main.asm, line 5:  "), std::string::npos) << err;
    EXPECT_TRUE(err.ends_with("Errors prevent writing object file\n" + Summary(3, 0))) << err;
}

TEST_F(Tormexal, SixteenNestedExpansionsAreAllowed) {
    // m1 calls m2 ... m16 emits: sixteen expansions in progress at once.
    std::string source = "m16\t.macro\n\t.word 16\n\t.endm\n";
    for (int level = 15; level >= 1; --level)
        source += "m" + std::to_string(level) + "\t.macro\n\tm" + std::to_string(level + 1) +
                  "\n\t.endm\n";
    source += "\tm1\n";
    EXPECT_EQ(TextOf(source), "10 00");
}

TEST_F(Tormexal, ExpansionsThatMultiplyWithoutEndAreStopped) {
    // Eight calls per level over eight levels: millions of lines that emit
    // nothing and report nothing.
    std::string source = "m1\t.macro\n\t.even\n\t.endm\n";
    for (int level = 2; level <= 8; ++level) {
        source += "m" + std::to_string(level) + "\t.macro\n";
        for (int call = 0; call < 8; ++call)
            source += "\tm" + std::to_string(level - 1) + "\n";
        source += "\t.endm\n";
    }
    source += "\t.word 1\n\tm8\n\t.word 2\n";
    Write("main.asm", source);
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    const int lines = int(std::count(source.begin(), source.end(), '\n'));
    EXPECT_EQ(result.err,
              ErrorLine(1004, "main.asm", lines - 1, "Macro expansions exceed 1000000 lines") +
                  Summary(1, 0));
    EXPECT_FALSE(dir.Exists("main.obj"));
}

TEST_F(Tormexal, NestedMacroDefinitionIsRefused) {
    Write("main.asm", "a\t.macro\nb\t.macro\n\t.word 1\n\t.endm\n\ta\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1004, "main.asm", 2, "Nested macros not allowed") +
                              "Errors prevent writing object file\n" + Summary(2, 0));
}

TEST_F(Tormexal, MacroStillOpenAtTheEndIsError1006) {
    Write("main.asm", "\t.word 1\nhalf\t.macro x\n\t.word :x:\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1006, "main.asm", 2, "Macro half not closed: .endm missing") +
                              "Errors prevent writing object file\n" + Summary(2, 0));
}

TEST_F(Tormexal, MacroDefinedInAnIncludeFileIsCalledFromTheMainFile) {
    Write("main.asm", "\t.include \"m.inc\"\n\tput 7\n");
    Write("m.inc", "put\t.macro v\n\t.word :v:\n\t.endm\n");
    EXPECT_EQ(TextOf(dir.ReadFile("main.asm")), "07 00");
}

TEST_F(Tormexal, LabelInAMacroBodyIsDefinedAtEveryCall) {
    Write("main.asm", "m\t.macro\nhere\t.word 1\n\t.endm\n\tm\n\tm\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const std::string first = result.err.substr(0, result.err.find('\n') + 1);
    EXPECT_NE(first.find(", file main.asm, line 5:  "), std::string::npos) << result.err;
    EXPECT_NE(first.find("Label here already defined"), std::string::npos) << result.err;
}

// What the manual says of directives in a body: those that lay out code and
// data are part of it and act at every expansion, in the section current
// there; those that steer the reading of the source act once, where the
// definition is read.
TEST_F(Tormexal, DirectivesInAMacroBodyTakeEffectAtEveryExpansion) {
    Write("main.asm", "m\t.macro\n\t.data\n\t.word 7\n\t.byte 8\n\t.even\n\t.text\n"
                      "\t.ifdef FLAG\n\t.word 1\n\t.else\n\t.word 2\n\t.endif\n"
                      "K\t.equ 3\n\t.word K\n\t.include \"nine.inc\"\n\t.endm\n"
                      "\tm\nFLAG\t.equ 1\n\tm\n");
    Write("nine.inc", "\t.word 9\n");
    const ProgramResult result = Run({"main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, Summary(0, 0));
    EXPECT_EQ(SectionBytes("main.obj", ".data"), "07 00 08 FF 07 00 08 FF");
    EXPECT_EQ(SectionBytes("main.obj"), "02 00 03 00 09 00 02 00 03 00 09 00");
}

// ---------------------------------------------------------------------------
// Listing

// A multi-file program against the object, listing and messages it is known
// to produce (the object's time stamp masked).
TEST_F(Tormexal, GoldenProgramWithIncludesMacrosAndConditionals) {
    const std::string golden = std::string(MSP_TEST_DATA) + "/golden/blink/";
    std::string bytes;
    for (const char* name : {"main.asm", "defs.inc"}) {
        ASSERT_TRUE(testsupport::ReadWholeFile(golden + name, bytes)) << name;
        Write(name, bytes);
    }
    const ProgramResult result = Run({"-l", "-dFAST=1", "-dTRACE", "main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::string expected;
    ASSERT_TRUE(testsupport::ReadWholeFile(golden + "expected/stderr.txt", expected));
    EXPECT_EQ(result.err, expected);
    ASSERT_TRUE(testsupport::ReadWholeFile(golden + "expected/main.lst", expected));
    EXPECT_EQ(dir.ReadFile("main.lst"), expected);

    ASSERT_TRUE(testsupport::ReadWholeFile(golden + "expected/main.obj", expected));
    std::string object = dir.ReadFile("main.obj");
    ASSERT_EQ(object.size(), expected.size());
    const std::size_t timeStamp = 4;
    object.replace(timeStamp, 4, expected.substr(timeStamp, 4));
    EXPECT_TRUE(object == expected) << "object differs from golden/blink/expected/main.obj";
}

TEST_F(Tormexal, ListingShowsMainFileLinesOnlyOnce) {
    // Lines of included files and expanded lines are not listed; lines of a
    // macro definition, directives acting within it included, once each.
    const char* lines[] = {"; comment",  "\t.include \"i.inc\"",
                           "\t.if 0",    "\t.word 1",
                           "\t.endif",   "m\t.macro",
                           "\t.if C",    "\t.word 2",
                           "\t.else",    "\t.word 3",
                           "\t.endif",   "D\t.equ 4",
                           "\t.unknown", "\t.endm",
                           "\tm"};
    std::string source;
    for (const char* text : lines)
        source += std::string(text) + "\n";
    Write("main.asm", source);
    Write("i.inc", "C\t.equ 3\n\t.if C\n\t.endif\n");
    const ProgramResult result = Run({"-l", "main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string listing = dir.ReadFile("main.lst");
    const std::string blank(18, ' ');
    std::string expected;
    int number = 1;
    for (const char* text : lines) {
        char head[16];
        std::snprintf(head, sizeof head, "%6d ", number++);
        expected += head + blank + " " + text + "\n";
    }
    EXPECT_EQ(listing, expected);
}

// ---------------------------------------------------------------------------
// Messages that say what is wrong

// Errors found only at the end of the source stand where their lines stand,
// across an include file too, not after all the others.
TEST_F(Tormexal, EndOfSourceErrorsArePrintedInSourceOrder) {
    Write("main.asm", "\tmov #undef1,R5\n\t.include \"a.inc\"\n\t.word\n\tjmp nowhere\n"
                      "\t.byte later-now\n\t.word\n");
    Write("a.inc", "\t.word 1,2\n\tjmp missing\n\t.word 0,10000h\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(
        result.err,
        ErrorLine(1212, "main.asm", 1, "Label undef1 not defined in expression 'undef1'") +
            ErrorLine(1212, "a.inc", 2, "Label missing undefined") +
            WarningLine(2007, "a.inc", 3,
                        "Value '10000h' (10000h) does not fit in 16 bits, cut to 0000h") +
            ErrorLine(1208, "main.asm", 3, "Directive .word must have at least one value listed") +
            ErrorLine(1212, "main.asm", 4, "Label nowhere undefined") +
            ErrorLine(1212, "main.asm", 5, "Label later not defined in expression 'later-now'") +
            ErrorLine(1208, "main.asm", 6, "Directive .word must have at least one value listed") +
            "Errors prevent writing object file\n" + Summary(7, 1));
}

struct MessageCase {
    const char* title;
    std::string source;
    std::string messages; // the lines before "Errors prevent writing object file"
    int errors;
};

class TormexalMessage : public Tormexal, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(TormexalMessage, SaysWhatIsWrong) {
    const MessageCase& c = GetParam();
    Write("main.asm", c.source);
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              c.messages + "Errors prevent writing object file\n" + Summary(c.errors + 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Misleading, TormexalMessage,
    ::testing::Values(
        // The tokenizer's text ends in "in expression" already.
        MessageCase{
            "ExpressionNamedOnce", "\tmov #0FGh,R5\n\tmov #'A',R5\n\tmov #0x10,R5\n",
            ErrorLine(1212, "main.asm", 1, "Unrecognized character G in expression '0FGh'") +
                ErrorLine(1212, "main.asm", 2, "Unrecognized character ' in expression ''A''") +
                ErrorLine(1212, "main.asm", 3, "Unrecognized character x in expression '0x10'"),
            3},
        // A constant would hide the label (or declaration) from every later
        // use: refused at the .equ, as the label after the constant is.
        MessageCase{"ConstantNamedLikeALabel",
                    "B:\tnop\nB\t.equ 7\n\t.ref E\nE\t.set 1\nC\t.equ 1\nC:\tnop\n",
                    ErrorLine(1100, "main.asm", 2, "Label B already defined") +
                        ErrorLine(1100, "main.asm", 4, "Label E reserved as external reference") +
                        ErrorLine(1200, "main.asm", 6, "Label C already defined as constant"),
                    3},
        // Each operand of a declaration is one name; declared as written,
        // the others would be symbols no line can name.
        MessageCase{
            "DeclarationOfWhatIsNoName",
            "\t.def ticks x\n\t.ref 5x\n\t.global t+1\n\t.def a,b,c\n\t.ref d, e\n",
            ErrorLine(1203, "main.asm", 1,
                      "Name 'ticks x' in directive .def: Labels must contain 0-9, A-Z, a-z, $, "
                      "or _; separate the names with commas") +
                ErrorLine(1203, "main.asm", 2,
                          "Name '5x' in directive .ref: Labels must start with A-Z, a-z, $, or _") +
                ErrorLine(1203, "main.asm", 3,
                          "Name 't+1' in directive .global: Labels must contain 0-9, A-Z, a-z, $, "
                          "or _"),
            3},
        MessageCase{"JumpToAnExpressionOrAnAddress", "start\tnop\n\tjmp start+2\n\tjz 0F000h\n",
                    ErrorLine(1200, "main.asm", 2, "A jump takes a label name, not 'start+2'") +
                        ErrorLine(1200, "main.asm", 3, "A jump takes a label name, not '0F000h'"),
                    2},
        // Neither a symbolic-mode warning nor an undefined label.
        MessageCase{
            "RegisterBeyondR15", "\tmov r16,R5\n\tmov 2(R16),R5\n\tadd R5,r99\n",
            ErrorLine(1200, "main.asm", 1, "Invalid register 'r16': the registers are R0 to R15") +
                ErrorLine(1200, "main.asm", 2,
                          "Invalid register 'R16': the registers are R0 to R15") +
                ErrorLine(1200, "main.asm", 3,
                          "Invalid register 'r99': the registers are R0 to R15"),
            3},
        // A byte cannot be relocated: only values that the end of the source
        // fixes are taken.
        MessageCase{
            "ByteThatTheLinkerWouldPlace",
            "\t.ref ext\nmsg\t.byte 1\n\t.byte msg\n\t.byte ext\n\t.byte later\n"
            "\t.byte other-msg\nlater:\n\t.data\nother:\n",
            ErrorLine(1207, "main.asm", 3,
                      "Byte value 'msg' must be a constant or the difference of two labels of "
                      "one section in directive .byte") +
                ErrorLine(1207, "main.asm", 4,
                          "Byte value 'ext' must be a constant or the difference of two labels of "
                          "one section in directive .byte") +
                ErrorLine(1212, "main.asm", 5,
                          "Byte value 'later' must be a constant or the difference of two labels "
                          "of one section") +
                ErrorLine(1212, "main.asm", 6,
                          "Unable to subtract symbol msg from symbol other, different sections in "
                          "expression 'other-msg'"),
            4}),
    [](const ::testing::TestParamInfo<MessageCase>& info) {
        return std::string(info.param.title);
    });

// A label difference is a constant once both labels are defined, before the
// line or after it; the listing shows the byte it became.
TEST_F(Tormexal, ByteOfALabelDifferenceIsTakenAsWordIs) {
    Write("main.asm", "msg\t.byte 1,2,3\nmsg_end:\n\t.byte msg_end-msg\n"
                      "\t.byte after-msg,after-msg_end+1\nafter:\n\t.string \"x\",after-msg\n");
    const ProgramResult result = Run({"-l", "main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, Summary(0, 0));
    EXPECT_EQ(SectionBytes("main.obj"), "01 02 03 03 06 04 78 06");
    const std::string listing = dir.ReadFile("main.lst");
    EXPECT_NE(listing.find("     4 0004  0406         \t.byte after-msg,after-msg_end+1\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("     6 0006  0678         \t.string \"x\",after-msg\n"),
              std::string::npos)
        << listing;
}

// x(R3) reads the constant generator: no index word is fetched, so the word
// the assembler puts behind the opcode would run as an instruction.
TEST_F(Tormexal, IndexedModeOnR3IsWarned) {
    Write("main.asm", "\tmov 5(r3),R5\n\tpush 2(CG2)\n\tmov R5,4(R3)\n"
                      "\tmov #1,R5\n\tmov @R3,R5\n\tmov 5(R4),R5\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string hint = "\n\tHint:  The index word is run as the next instruction; use "
                             "another register\n";
    const auto warning = [&](int line, const std::string& message, const std::string& hintText) {
        std::string text = WarningLine(2009, "main.asm", line, message);
        text.pop_back();
        return text + hintText;
    };
    EXPECT_EQ(
        result.err,
        warning(1, "Indexed mode on R3 in '5(r3)' gives the constant 1, with no index word", hint) +
            warning(2, "Indexed mode on R3 in '2(CG2)' gives the constant 1, with no index word",
                    hint) +
            warning(3, "R3 cannot be an indexed destination in '4(R3)'",
                    "\n\tHint:  R3 is the constant generator; use another register\n") +
            Summary(0, 3));
    // The words are as written all the same.
    EXPECT_EQ(SectionBytes("main.obj"), "15 43 05 00 13 12 02 00 83 45 04 00 15 43 25 43 15 44 "
                                        "05 00");
}

// The call line is replaced by the macro's lines: a label on it is defined
// nowhere, and the user is told so at that line.
TEST_F(Tormexal, LabelOnAMacroCallIsDroppedWithAWarning) {
    Write("main.asm", "m\t.macro\n\tnop\n\t.endm\nhere\tm\n\tjmp here\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    std::string warning = WarningLine(2010, "main.asm", 4, "Label here on a macro call is dropped");
    warning.pop_back();
    EXPECT_EQ(result.err, warning +
                              "\n\tHint:  Put the label on a line of its own before the "
                              "call\n" +
                              ErrorLine(1212, "main.asm", 5, "Label here undefined") +
                              "Errors prevent writing object file\n" + Summary(2, 1));
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// Sizes past the object format's fields

// Code past line 65535 is assembled and written; only its line-number
// entries are left out, with one warning at the first such line.
TEST_F(Tormexal, CodePastLine65535IsWrittenWithoutItsLineNumbers) {
    std::string source = "\tnop\n";
    for (int line = 2; line <= 65535; ++line)
        source += "; comment\n";
    source += "\tnop\n\tmov r5,r6\n\t.include \"i.inc\"\n";
    Write("main.asm", source);
    Write("i.inc", "\tnop\n");
    const ProgramResult result = Run({"main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, WarningLine(2008, "main.asm", 65536,
                                      "Line number 65536 exceeds the object format's limit of "
                                      "65535; this and every such line get no line-number "
                                      "entry") +
                              Summary(0, 1));
    EXPECT_EQ(SectionBytes("main.obj"), "03 43 03 43 06 45 03 43");
    const objecttest::Object object = objecttest::ReadObject(dir.ReadFile("main.obj"));
    const std::vector<objecttest::LineNumber>& lines = object.lineNumbers.at(".text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].address, 0u);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[1].address, 6u); // the included file's line 1
    EXPECT_EQ(lines[1].line, 1);
}

// Sections named again continue where they stopped; the object keeps them
// in the order of their first naming.
// A relocation names its symbol in 16 bits. A label's word names its
// section's symbol, numbered behind every label: past 65535 symbols that
// one is out of reach, and the first reference to it is the error.
TEST_F(Tormexal, ReferenceToASymbolBeyondTheIndexLimitIsAnErrorAtItsLine) {
    std::string source = "\tmov #L0,R5\n";
    for (int n = 0; n < 65540; ++n)
        source += "L" + std::to_string(n) + ":\n";
    source += "\t.word L1\n";
    Write("main.asm", source);
    Write("main.obj", "old");
    ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const std::string error = ErrorLine(1212, "main.asm", 1,
                                        "Reference L0 needs symbol .text, whose index 65542 "
                                        "exceeds the object format's limit of 65535");
    EXPECT_EQ(result.err, error + "Errors prevent writing object file\n" + Summary(2, 0));
    EXPECT_EQ(dir.ReadFile("main.obj"), "old");

    result = Run({"-c1", "main.asm"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err, error + kStoppedAtLimit + Summary(1, 0));
}

// Sources ported from other assemblers put directives and instructions in
// the first column. The word there stays a label; the messages say why.
TEST_F(Tormexal, DirectivesAndInstructionsInTheFirstColumnAreNamed) {
    const std::string hint = "\tHint:  A word in the first column is a label: indent directives "
                             "and instructions by a blank or a tab\n";
    Write("main.asm", ".text\nret\nNOP ; comment\nret2\nloop\n\tjmp loop\nnop:\ncall\tnop\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    const std::string instruction = " has the name of an instruction and nothing follows it";
    EXPECT_EQ(result.err,
              ErrorLine(1001, "main.asm", 1, "Labels must start with A-Z, a-z, $, or _") + hint +
                  WarningLine(2011, "main.asm", 2, "Label ret" + instruction) + hint +
                  WarningLine(2011, "main.asm", 3, "Label NOP" + instruction) + hint +
                  "Errors prevent writing object file\n" + Summary(2, 2));

    // Without the error, what is left: the labels assemble nothing.
    Write("main.asm", "ret\n\tnop\nret2:\tnop\n");
    EXPECT_EQ(TextOf(dir.ReadFile("main.asm")), "03 43 03 43");
}

// Storage read in words straddles two words at an odd address, as a .word
// there would.
TEST_F(Tormexal, WordStorageAtAnOddAddressIsWarnedAsAWordIs) {
    const std::string hint =
        "\tHint:  Reserve word-sized storage before byte-sized storage in the section\n";
    Write("main.asm", "\t.bss flag,1\n\t.bss argres,\"w\"\n\t.bss bytes,\"a[3]b\"\n"
                      "\t.bss table,\"a[2]w\"\n\t.bss count,2\n\t.bss odd,1\n\t.bss pointer,\"pb\"\n"
                      "u1\t.usect \"ud\",3\nu2\t.usect \"ud\",\"d\"\n");
    const ProgramResult result = Run({"main.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err,
              WarningLine(2005, "main.asm", 2,
                          "Misaligned WORD storage argres (\"w\") at SPC=0001") +
                  hint +
                  WarningLine(2005, "main.asm", 7,
                              "Misaligned WORD storage pointer (\"pb\") at SPC=000D") +
                  hint +
                  WarningLine(2005, "main.asm", 9, "Misaligned WORD storage u2 (\"d\") at SPC=0003") +
                  hint + Summary(0, 3));
}

TEST_F(Tormexal, SectionsKeepTheOrderOfTheirFirstNaming) {
    Write("main.asm", "\t.sect \"zeta\"\n\t.word 1\n\t.sect \"alpha\"\n\t.word 2\n"
                      "\t.sect \"zeta\"\n\t.word 3\nv\t.usect \"mid\",4\n\t.sect \"alpha\"\n"
                      "\t.word 4\n");
    const ProgramResult result = Run({"main.asm"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(SectionBytes("main.obj", "zeta"), "01 00 03 00");
    EXPECT_EQ(SectionBytes("main.obj", "alpha"), "02 00 04 00");
    std::vector<std::string> order;
    for (const objecttest::Symbol& symbol :
         objecttest::ReadObject(dir.ReadFile("main.obj")).symbols)
        if (symbol.storageClass == 3)
            order.push_back(symbol.name);
    EXPECT_EQ(order, (std::vector<std::string>{".text", ".data", ".bss", "zeta", "alpha", "mid"}));
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// The listing of an earlier run

// A run that cannot read its whole source has no listing to give: the one
// in place stays as it was, and the exit code says the run failed.
TEST_F(Tormexal, ARunThatCannotReadItsSourceKeepsTheEarlierListing) {
    const std::string earlier = "     1 0000  4303               nop\n";
    struct Case {
        const char* what;
        const char* source; // nullptr: main.asm is a folder
        const char* include;
    };
    const Case cases[] = {
        {"missing include", "\tnop\n\t.include \"none.inc\"\n", nullptr},
        {"source that includes itself", "\tnop\n\t.include \"main.asm\"\n", nullptr},
        {"include that is a folder", "\tnop\n\t.include \"sub\"\n", nullptr},
        {"unreadable source", nullptr, nullptr},
    };
    dir.MakeFolder("sub");
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.File("main.asm"));
        if (c.source != nullptr)
            Write("main.asm", c.source);
        else
            dir.MakeFolder("main.asm");
        Write("main.lst", earlier);
        const ProgramResult result = Run({"-l", "main.asm"});
        EXPECT_EQ(result.exitCode, 3) << c.what << ": " << result.err;
        EXPECT_EQ(dir.ReadFile("main.lst"), earlier) << c.what;
        EXPECT_FALSE(dir.Exists("main.obj")) << c.what;
    }
    // A bad define ends the run before the source is read.
    std::filesystem::remove_all(dir.File("main.asm"));
    Write("main.asm", "\tnop\n");
    const ProgramResult result = Run({"-l", "-d=1", "main.asm"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(dir.ReadFile("main.lst"), earlier);
    // Errors in a source that was read still give its listing.
    Write("main.asm", "\tmov r5,r6\n\tbogus\n");
    EXPECT_EQ(Run({"-l", "main.asm"}).exitCode, 5);
    EXPECT_EQ(dir.ReadFile("main.lst"), "     1 0000  4506         \tmov r5,r6\n");
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// Memory

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceCanBeLimited = false; // the sanitizers reserve terabytes
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// The staged program run with its address space limited to kilobytes.
ProgramResult RunLimited(const std::string& folder, long kilobytes,
                         const std::vector<std::string>& arguments) {
    std::string command = "ulimit -v " + std::to_string(kilobytes) + " && exec " +
                          testsupport::StagedProgram("tormexal");
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    return testsupport::RunProgram({"/bin/sh", "-c", command}, folder);
}

constexpr long kSmallAddressSpace = 64 * 1024;

// A line without end is refused as it is read, not held: the run goes on
// with the next line within a small address space.
TEST_F(Tormexal, OverlongLineIsRefusedWithoutBeingHeld) {
    if (!kAddressSpaceCanBeLimited)
        GTEST_SKIP() << "sanitizers reserve more address space than the limit";
    std::string source = "\tnop\n\tmov r5,r6 ; ";
    source.append(std::size_t(96) << 20, 'x');
    source += "\n\tnop\n\t.word\n";
    Write("main.asm", source);
    source.clear();
    source.shrink_to_fit();
    const ProgramResult result = RunLimited(dir.Path(), kSmallAddressSpace, {"-l", "main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1001, "main.asm", 2, "Line longer than 1048576 characters") +
                              ErrorLine(1208, "main.asm", 4,
                                        "Directive .word must have at least one value listed") +
                              "Errors prevent writing object file\n" + Summary(3, 0));
    // The refused line stands in the listing as its number alone, as the
    // manual says.
    EXPECT_EQ(dir.ReadFile("main.lst"), "     1 0000  4303         \tnop\n"
                                        "     2                    \n"
                                        "     3 0002  4303         \tnop\n");
}

// Running out of memory ends the run with the assembler's own message and
// the summary line last; the messages held until then come out first, and
// no output is written.
TEST_F(Tormexal, RunningOutOfMemoryEndsWithItsMessageAndTheSummary) {
    if (!kAddressSpaceCanBeLimited)
        GTEST_SKIP() << "sanitizers reserve more address space than the limit";
    // Each line holds a word to be relocated, and with the listing a place
    // to patch: far more memory than its bytes of source.
    std::string source = "\t.word\n";
    for (int line = 0; line < 1500000; ++line) {
        if (line % 30000 == 0)
            source += "\t.sect \"s" + std::to_string(line / 30000) + "\"\n";
        source += "\t.word f\n";
    }
    Write("main.asm", source);
    Write("main.lst", "earlier\n");
    const ProgramResult result = RunLimited(dir.Path(), kSmallAddressSpace, {"-l", "main.asm"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, ErrorLine(1208, "main.asm", 1,
                                    "Directive .word must have at least one value listed") +
                              "Not enough memory, assembly halted\n" + Summary(2, 0));
    EXPECT_EQ(dir.ReadFile("main.lst"), "earlier\n");
    EXPECT_FALSE(dir.Exists("main.obj"));
}

} // namespace
