// The driver called in-process, as the benchmark and the fuzz target call
// it: every run starts from a clean state, whatever the run before left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/AssemblerMain.h"
#include "assembler/AssemblerProgram.h"
#include "assembler/MacroExpander.h"
#include "tests/support/RunProgram.h"

namespace {

// Exit code starts at -1 until AssemblerProgramMain stores its answer; out and err hold everything
// the run printed to stdout and stderr.
struct InProcessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

InProcessRun RunAssembler(const std::vector<std::string>& arguments) {
    // The first entry stands as the program name; the pointers added after it stay valid while
    // arguments lives, which covers the whole call.
    std::vector<const char*> argv{"tormexal"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    InProcessRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Both streams are captured before the call and read back after it, so the banner, the
    // messages and the closing summary all land in run.
    run.exitCode = AssemblerProgramMain(int(argv.size()), argv.data());
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

TEST(AssemblerDriver, EveryRunStartsFromACleanState) {
    testsupport::TemporaryFolder dir;
    dir.WriteFile("bad.asm", "m\t.macro\n\t.word\n\t.endm\n\tm\n\t.if 1\n");
    dir.WriteFile("good.asm", "\t.ifdef m\n\t.word 1\n\t.endif\n\tm\n");

    InProcessRun run = RunAssembler({"-c100", dir.File("bad.asm")});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_TRUE(run.err.ends_with("Errors prevent writing object file\n3 errors, 0 warnings\n"))
        << run.err;
    // rfind from position 0 checks that stdout begins with the banner.
    EXPECT_EQ(run.out.rfind("TORMEXAL MSP430 Macro Assembler", 0), 0u);

    // No macro, no open block, no count and no limit survive the first run:
    // m is an unknown opcode here.
    run = RunAssembler({dir.File("good.asm")});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.err.find("Error A1200, file good.asm, line 4:  "), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("2 errors, 0 warnings\n")) << run.err;

    // A source with nothing wrong in it must now exit 0 with a zero summary and leave good.obj
    // beside it.
    dir.WriteFile("good.asm", "\t.word 1\n");
    run = RunAssembler({dir.File("good.asm")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "0 errors, 0 warnings\n");
    EXPECT_TRUE(dir.Exists("good.obj"));
}

TEST(AssemblerDriver, RunAnswersTheExitCodeWithoutBannerOrSummary) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Run is called directly, without the banner and summary the driver adds, after InitGlobals;
    // the single command-line error must be the only one counted.
    InitGlobals();
    const char* argv[] = {"tormexal", "-e300"};
    const int exitCode = CMacroExpander::Run(2, argv);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 3);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err,
              "Error processing command line:\n-e option parameter '300' must be less than 255\n");
    EXPECT_EQ(GetErrorCount(), 1);
}

} // namespace
