// The tool chain end to end on the bundled example: tormexal assembles the
// two sources, grisovan links them with every output, and the engine loads
// the debug information and the text hex image, resets and runs the program.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ArrayProjectSourceFile.h"
#include "engine/ArrayTypedLabel.h"
#include "engine/DebugInfo.h"
#include "engine/MSP430.h"
#include "engine/ProjectSourceFile.h"
#include "tests/support/RunProgram.h"

namespace {

// Register indices as GetRegister takes them, in the MSP430 numbering where R0 is PC, R1 is SP and
// R2 is SR.
constexpr std::uint16_t kRegisterPC = 0;
constexpr std::uint16_t kRegisterSP = 1;
constexpr std::uint16_t kRegisterSR = 2;
constexpr std::uint16_t kRegisterR15 = 15;
// The GIE bit of SR, which the setup's eint sets; the setup test only checks that it is non-zero.
constexpr std::uint16_t kGIE = 0x0008;
constexpr std::uint16_t kTimerVector = 0xFFEC;
// SP after the setup's first instruction; calls and interrupts push below it, so kStackTop - 2
// holds the first word pushed.
constexpr std::uint16_t kStackTop = 0x0A00;
// Peripheral register addresses that the setup writes, read back through Word and Byte.
constexpr std::uint16_t kWDTCTL = 0x0120;
constexpr std::uint16_t kP1OUT = 0x0021;
constexpr std::uint16_t kP1DIR = 0x0022;
constexpr std::uint16_t kTACCR0 = 0x0172;
constexpr std::uint16_t kTicks = 0x0200; // the first .bss word in RAM

// Each test gets a fresh temporary folder with the example built in it, and a cpu reset on the
// linked image.
class ExampleEndToEnd : public ::testing::Test {
protected:
    // The order matters: debugInfo needs the registered sources before Load, LoadImage needs the
    // loaded debugInfo, and Reset needs the image. Any fatal ASSERT here ends SetUp, and gtest
    // then skips the test body.
    void SetUp() override {
        const std::string tormexal = testsupport::StagedProgram("tormexal");
        const std::string grisovan = testsupport::StagedProgram("grisovan");
        // A missing or non-executable staged program skips each test of the fixture instead of
        // failing it.
        if (::access(tormexal.c_str(), X_OK) != 0 || ::access(grisovan.c_str(), X_OK) != 0)
            GTEST_SKIP() << "tormexal and grisovan are not both built";

        const std::filesystem::path example =
            std::filesystem::path(MSP_SOURCE_DIR) / "examples/blink";
        // copy_file fails on anything that is not a regular file, or whose copy already exists, so
        // the example folder must hold only plain files.
        for (const auto& entry : std::filesystem::directory_iterator(example))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder.Path()) /
                                                         entry.path().filename());

        for (const char* source : {"blink.asm", "timer.asm"}) {
            // Each source is assembled inside the temporary folder, so blink.obj and timer.obj
            // land beside it for the link.
            const auto assembled =
                testsupport::RunProgram({tormexal, source, "-e93"}, folder.Path());
            ASSERT_EQ(assembled.exitCode, 0) << source << "\n" << assembled.out << assembled.err;
        }
        // -g, -m, -t and -x ask for the debug, map, text and hex outputs, which -oblink.obj names
        // blink.dbg, blink.map, blink.txt and blink.hex.
        const auto linked =
            testsupport::RunProgram({grisovan, "-g", "-m", "-t", "-x", "-e93", "blink.cmd",
                                     "blink.obj", "timer.obj", "-oblink.obj"},
                                    folder.Path());
        ASSERT_EQ(linked.exitCode, 0) << linked.out << linked.err;
        // A clean link writes nothing to stderr but the summary.
        ASSERT_EQ(linked.err, "0 errors, 0 warnings\n");

        // Added in this order so they match File1 and File2 of the debug file; debugInfo keeps a
        // pointer to sources.
        for (const char* source : {"blink.asm", "timer.asm"})
            sources.Add(std::make_unique<CProjectSourceFile>(source, folder.File(source)));
        debugInfo = std::make_unique<CDebugInfo>(&sources);
        std::string error;
        ASSERT_TRUE(debugInfo->Load(folder.Path(), "blink.dbg")) << debugInfo->GetError();
        ASSERT_TRUE(cpu.LoadImage(debugInfo.get())) << cpu.GetError();
        ASSERT_TRUE(cpu.Reset());
    }

    // gtest runs this even after SetUp skipped or failed, so LoadImage(nullptr) must succeed when
    // no image was loaded.
    void TearDown() override { EXPECT_TRUE(cpu.LoadImage(nullptr)); }

    // A failed ASSERT returns only from Steps, so the calling test carries on; the message names
    // the zero-based step that failed.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            std::string error;
            ASSERT_TRUE(cpu.Step()) << "step " << i << ": " << cpu.GetError();
        }
    }

    // The result of ReadWord is not checked, so an unreadable address reads as 0.
    std::uint16_t Word(std::uint16_t address) const {
        std::uint16_t value = 0;
        cpu.ReadWord(address, value);
        return value;
    }

    std::uint8_t Byte(std::uint16_t address) const {
        std::uint8_t value = 0;
        cpu.ReadByte(address, value);
        return value;
    }

    // "<file>:<line>" of the line that starts at the address, or "" when none does.
    std::string SourceLineAt(std::uint16_t address) {
        CProjectSourceFile* file = nullptr;
        int line = 0;
        // A hit that carries no file counts as no line.
        if (!debugInfo->FindSourceLine(address, file, line) || file == nullptr)
            return std::string();
        return file->GetName() + ":" + std::to_string(line);
    }

    // The lookup uses the same full path that SetUp gave CProjectSourceFile. On failure the EXPECT
    // records it and 0 is returned, so the test's later checks still run.
    std::uint16_t AddressOf(const char* source, int line) {
        std::uint16_t address = 0;
        EXPECT_TRUE(debugInfo->FindAddress(address, folder.File(source), line))
            << source << ":" << line;
        return address;
    }

    // Members are destroyed in reverse order (cpu, debugInfo, sources, folder), so debugInfo never
    // outlives the sources it points to.
    testsupport::TemporaryFolder folder;
    CArrayProjectSourceFile sources;
    std::unique_ptr<CDebugInfo> debugInfo;
    CMSP430 cpu;
};

TEST_F(ExampleEndToEnd, ResetStartsAtTheResetVectorOnTheFirstSourceLine) {
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), 0x1100);
    EXPECT_EQ(cpu.GetRegister(kRegisterSR), 0);
    EXPECT_EQ(cpu.GetCycles(), 3u);
    EXPECT_EQ(cpu.GetInstructions(), 0u);
    EXPECT_EQ(SourceLineAt(0x1100), "blink.asm:7");
    EXPECT_EQ(AddressOf("blink.asm", 7), 0x1100);
    EXPECT_EQ(AddressOf("timer.asm", 9), 0x1138);
    // Every vector but the timer's restarts the program.
    EXPECT_EQ(Word(0xFFFE), 0x1100);
    // 0xFFE0 is the lowest vector word; like 0xFFFE, it points at the program's start.
    EXPECT_EQ(Word(0xFFE0), 0x1100);
    EXPECT_EQ(Word(kTimerVector), 0x1138);
}

TEST_F(ExampleEndToEnd, TheSetUpRunsToTheMainLoopInExactCycles) {
    // mov #,SP 2; mov #,& 5; bis.b #1,& 4; bic.b #1,& 4; clr & 4; three mov #,& 5; eint 1.
    Steps(9);
    const std::uint16_t loop = AddressOf("blink.asm", 16);
    EXPECT_EQ(loop, 0x112A);
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), loop);
    EXPECT_EQ(SourceLineAt(loop), "blink.asm:16");
    // The 3 reset cycles plus the nine instructions listed above: 3+2+5+4+4+4+5+5+5+1 = 38.
    EXPECT_EQ(cpu.GetCycles(), 3u + 2 + 5 + 4 + 4 + 4 + 5 + 5 + 5 + 1);
    EXPECT_EQ(cpu.GetInstructions(), 9u);
    EXPECT_EQ(cpu.GetRegister(kRegisterSP), kStackTop);
    EXPECT_NE(cpu.GetRegister(kRegisterSR) & kGIE, 0);
    EXPECT_EQ(Word(kWDTCTL), 0x5A80);
    EXPECT_EQ(Byte(kP1DIR) & 1, 1);
    EXPECT_EQ(Byte(kP1OUT) & 1, 0);
    EXPECT_EQ(Word(kTACCR0), 1000);
    // The clr cleared the tick counter before eint enabled interrupts.
    EXPECT_EQ(Word(kTicks), 0);
}

TEST_F(ExampleEndToEnd, EachTurnOfTheLoopTogglesTheLedThroughTheDelaySubroutine) {
    Steps(9);
    const std::uint32_t cyclesAtLoop = cpu.GetCycles();
    // xor.b 4; mov #3,R15 2; call # 5; three times dec 1 and jnz 2; ret 3; jmp 2.
    const std::uint32_t turn = 4 + 2 + 5 + 3 * (1 + 2) + 3 + 2;
    // The xor, the mov and the call; the call leaves PC at the delay subroutine and pushes the
    // address of the jmp after it.
    Steps(3);
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), 0x113E);
    EXPECT_EQ(SourceLineAt(0x113E), "timer.asm:13");
    EXPECT_EQ(cpu.GetRegister(kRegisterSP), kStackTop - 2);
    EXPECT_EQ(Word(kStackTop - 2), 0x1136); // the return address
    // Three dec/jnz pairs, then ret and jmp, bring PC back to the loop head, with R15 counted down
    // 3, 2, 1, 0.
    Steps(8);
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), 0x112A);
    EXPECT_EQ(cpu.GetCycles(), cyclesAtLoop + turn);
    EXPECT_EQ(cpu.GetInstructions(), 9u + 11);
    EXPECT_EQ(cpu.GetRegister(kRegisterR15), 0);
    EXPECT_EQ(cpu.GetRegister(kRegisterSP), kStackTop);
    // The xor flipped P1OUT bit 0 from 0 to 1; the next turn flips it back.
    EXPECT_EQ(Byte(kP1OUT) & 1, 1);
    Steps(11);
    EXPECT_EQ(cpu.GetCycles(), cyclesAtLoop + 2 * turn);
    EXPECT_EQ(Byte(kP1OUT) & 1, 0);
}

TEST_F(ExampleEndToEnd, TheTimerInterruptCountsTicksAndReturnsToTheLoop) {
    // Twenty steps end at the loop head after one full turn, with GIE set by the setup.
    Steps(9 + 11);
    const std::uint32_t cycles = cpu.GetCycles();
    // Captured before the interrupt so that the SR which reti restores can be compared to it.
    const std::uint16_t status = cpu.GetRegister(kRegisterSR);
    // GenerateInterrupt pushes the return PC and then SR before entering the handler, so kStackTop
    // - 2 holds 0x112A and kStackTop - 4 holds the status.
    ASSERT_TRUE(cpu.GenerateInterrupt(kTimerVector));
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), 0x1138);
    EXPECT_EQ(SourceLineAt(0x1138), "timer.asm:9");
    EXPECT_EQ(cpu.GetRegister(kRegisterSP), kStackTop - 4);
    EXPECT_EQ(Word(kStackTop - 2), 0x112A);
    EXPECT_EQ(Word(kStackTop - 4), status);
    // The interrupt 6, inc & 4, reti 5.
    Steps(2);
    EXPECT_EQ(Word(kTicks), 1);
    EXPECT_EQ(cpu.GetRegister(kRegisterPC), 0x112A);
    EXPECT_EQ(cpu.GetRegister(kRegisterSP), kStackTop);
    EXPECT_EQ(cpu.GetRegister(kRegisterSR), status);
    // Only two steps follow the interrupt, so its entry's 6 cycles are counted by
    // GenerateInterrupt itself: 6 + 4 + 5 = 15.
    EXPECT_EQ(cpu.GetCycles(), cycles + 6 + 4 + 5);
}

// The only typed label is timer.asm's two-byte ticks at 0x0200, the row "ticks,2,0200,0002,w" of
// the debug file.
TEST_F(ExampleEndToEnd, TheDebugInformationNamesTheTypedLabelAndTheImage) {
    EXPECT_EQ(debugInfo->GetTextFilePath(), folder.File("blink.txt"));
    const CArrayTypedLabel* labels = debugInfo->GetTypedLabels();
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->GetSize(), 1);
    EXPECT_EQ(labels->GetAt(0)->GetName(), "ticks");
    EXPECT_EQ(labels->GetAt(0)->GetAddress(), kTicks);
    EXPECT_EQ(labels->GetAt(0)->GetByteSize(), 2u);
    EXPECT_EQ(labels->GetAt(0)->GetFileName(), "timer.asm");
}

// Lines joined with CR LF, as the linker writes them.
std::string CrLf(std::initializer_list<const char*> lines) {
    // Every line, the last one included, gets CR LF; an empty list gives an empty string.
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The whole text image is compared byte for byte, down to its closing "q" line.
TEST_F(ExampleEndToEnd, TheLinkedImageAndLineTableAreExactlyTheProgram) {
    EXPECT_EQ(folder.ReadFile("blink.txt"),
              CrLf({"@1100", "31 40 00 0A B2 40 80 5A 20 01 D2 D3 22 00 D2 C3",
                    "21 00 82 43 00 02 B2 40 E8 03 72 01 B2 40 10 00",
                    "62 01 B2 40 10 02 60 01 32 D2 D2 E3 21 00 3F 40",
                    "03 00 B0 12 3E 11 F9 3F 92 53 00 02 00 13 1F 83", "FE 23 30 41 ", "@FFE0",
                    "00 11 00 11 00 11 00 11 00 11 00 11 38 11 00 11",
                    "00 11 00 11 00 11 00 11 00 11 00 11 00 11 00 11", "q"}));
    // The dependency rows hold the full path of msp430.h in the temporary folder, which changes
    // from run to run, so every occurrence is replaced by "<include>". The replacement cannot
    // match again, so the loop ends.
    std::string debug = folder.ReadFile("blink.dbg");
    const std::string include = folder.File("msp430.h");
    for (std::size_t at; (at = debug.find(include)) != std::string::npos;)
        debug.replace(at, include.size(), "<include>");
    EXPECT_EQ(debug,
              CrLf({"[TextFile]",          "Text=./blink.txt",  "[SourceFiles]", "FileCount=2",
                    "File1=./blink.asm",   "File2=./timer.asm", "[Registers]",   "[TypedLabels]",
                    "ticks,2,0200,0002,w", "[Dependencies]",    "1,<include>",   "2,<include>",
                    "[LineNumbers]",       "1100,1,7",          "1104,1,8",      "110A,1,9",
                    "110E,1,10",           "1112,1,11",         "1116,1,12",     "111C,1,13",
                    "1122,1,14",           "1128,1,15",         "112A,1,16",     "112E,1,17",
                    "1132,1,18",           "1136,1,19",         "1138,2,9",      "113C,2,10",
                    "113E,2,13",           "1140,2,14",         "1142,2,15"}));
}

// srec_cmp from the srecord package reads the Intel hex and the TI text images and exits 0 when
// they hold the same bytes. If both paths exist, the later one is used.
TEST_F(ExampleEndToEnd, TheIntelHexImageHoldsTheSameBytesAsTheTextImage) {
    const char* const candidates[] = {"/usr/bin/srec_cmp", "/usr/local/bin/srec_cmp"};
    std::string cmp;
    for (const char* candidate : candidates)
        if (::access(candidate, X_OK) == 0)
            cmp = candidate;
    if (cmp.empty())
        GTEST_SKIP() << "srec_cmp (package srecord) is not installed";
    const auto same = testsupport::RunProgram({cmp, "blink.hex", "-intel", "blink.txt", "-ti_txt"},
                                              folder.Path());
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
}

} // namespace

namespace {

// What the linker manual says of the debug file's names: a source's name is
// the assembler's (relative to the folder it ran in), the text image's is
// relative to the linker's folder, the included files' are full paths.
TEST(DebugFileNames, ComeFromTheAssemblerAndTheLinker) {
    const std::string tormexal = testsupport::StagedProgram("tormexal");
    const std::string grisovan = testsupport::StagedProgram("grisovan");
    testsupport::TemporaryFolder folder;
    // The assembler runs in src and the linker in out, so each names files relative to a different
    // folder.
    folder.MakeFolder("src");
    folder.MakeFolder("out");
    folder.WriteFile("src/main.asm", "\t.include \"defs.inc\"\n\tnop\n");
    folder.WriteFile("src/defs.inc", "X\t.equ 1\n");
    const auto assembled =
        testsupport::RunProgram({tormexal, "-e93", "main.asm"}, folder.File("src"));
    ASSERT_EQ(assembled.exitCode, 0) << assembled.err;
    // There is no command file: the nop lands at 0xF000, as the row "F000,1,2" shows, and
    // -oprog.out names the outputs prog.dbg and prog.txt.
    const auto linked = testsupport::RunProgram(
        {grisovan, "-e93", "-g", "-t", "../src/main.obj", "-oprog.out"}, folder.File("out"));
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    // canonical resolves any symbolic links in the temporary folder's path, to match the full path
    // that the debug file holds.
    const std::string include =
        std::filesystem::canonical(folder.File("src/defs.inc")).string();
    EXPECT_EQ(folder.ReadFile("out/prog.dbg"),
              CrLf({"[TextFile]", "Text=./prog.txt", "[SourceFiles]", "FileCount=1",
                    "File1=./main.asm", "[Registers]", "[TypedLabels]", "[Dependencies]",
                    ("1," + include).c_str(), "[LineNumbers]", "F000,1,2"}));
}

} // namespace
