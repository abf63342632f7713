// What the assembler and linker write for a small program loads through the
// debug information and the text hex image as the simulator loads it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ArrayProjectSourceFile.h"
#include "engine/DebugInfo.h"
#include "platform/Path.h"
#include "platform/TextHexFile.h"
#include "tests/support/RunProgram.h"

namespace {

const char* const kSource = "            .text\n"
                            "start:      mov.w   #0A00h,SP\n"
                            "            mov.w   #5,R15\n"
                            "loop:       dec.w   R15\n"
                            "            jnz     loop\n"
                            "            jmp     start\n"
                            "            .sect   \"Vectors\"\n"
                            "            .word   start\n"
                            "            .bss    counter,2\n";

// The .bss origin in RAM is why counter is expected at 0x0200, the ROM origin puts the code at
// 0xE000, and VEC is the single word at 0xFFFE that the vector lands in.
const char* const kCommands = "MEMORY\n"
                              "{\n"
                              "    RAM(RW):  origin=00200h length=00800h\n"
                              "    ROM(RX):  origin=0E000h length=01FE0h\n"
                              "    VEC(RX):  origin=0FFFEh length=00002h\n"
                              "}\n"
                              "SECTIONS\n"
                              "{\n"
                              "    .bss:     load=RAM\n"
                              "    .text:    load=ROM\n"
                              "    Vectors:  load=VEC\n"
                              "}\n";

TEST(ToolchainOutputTest, LinkedProgramLoadsAndMapsToItsSource) {
    const std::string assembler = testsupport::StagedProgram("tormexal");
    const std::string linker = testsupport::StagedProgram("grisovan");
    // A missing tool skips the test instead of failing it.
    if (!platform::GetFileStatus(assembler).regular || !platform::GetFileStatus(linker).regular)
        GTEST_SKIP() << "the assembler and linker are not built";

    testsupport::TemporaryFolder folder;
    const std::string project = platform::NormalizePath(folder.Path());
    folder.WriteFile("main.asm", kSource);
    folder.WriteFile("prog.cmd", kCommands);
    // Both tools run with the temporary folder as working directory; the linker reads the main.obj
    // the assembler left there and is expected to write prog.dbg and prog.txt beside it.
    auto assembled = testsupport::RunProgram({assembler, "main.asm"}, project);
    ASSERT_EQ(assembled.exitCode, 0) << assembled.out << assembled.err << assembled.error;
    auto linked = testsupport::RunProgram(
        {linker, "-g", "-t", "-oprog.obj", "prog.cmd", "main.obj"}, project);
    ASSERT_EQ(linked.exitCode, 0) << linked.out << linked.err << linked.error;

    // The source is listed under its relative name with its full path, and FindSourceLine must
    // hand back this very object.
    CArrayProjectSourceFile files;
    files.Add(std::make_unique<CProjectSourceFile>("./main.asm", project + "/main.asm"));
    CDebugInfo info(&files);
    std::string error;
    ASSERT_TRUE(info.Load(project, "prog.dbg")) << info.GetError();
    EXPECT_EQ(info.GetTextFilePath(), project + "/prog.txt");

    CProjectSourceFile* file = nullptr;
    int line = 0;
    EXPECT_TRUE(info.FindSourceLine(0xE008, file, line));
    EXPECT_EQ(file, files.GetAt(0));
    EXPECT_EQ(line, 4);
    std::uint16_t address = 0;
    EXPECT_TRUE(info.FindAddress(address, project + "/main.asm", 6));
    EXPECT_EQ(address, 0xE00C);

    ASSERT_NE(info.GetTypedLabels(), nullptr);
    const CWatchItem* counter = info.GetTypedLabels()->FindByName("counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetAddress(), 0x0200u);
    EXPECT_EQ(counter->GetByteSize(), 2u);

    CTextHexFile image;
    ASSERT_TRUE(image.Open(info.GetTextFilePath(), CHexImageFile::kOpenRead)) << image.GetError();
    // Filling with 0xFF marks every byte no block writes, and each block merges into the whole 64K
    // space from base 0.
    std::array<std::uint8_t, 0x10000> memory;
    memory.fill(0xFF);
    for (int i = 0; i < image.GetBlockCount(); ++i)
        ASSERT_TRUE(image.GetBlock(i)->Merge(memory.data(), 0, 0x10000));
    const std::array<std::uint8_t, 14> code = {0x31, 0x40, 0x00, 0x0A, 0x3F, 0x40, 0x05,
                                               0x00, 0x1F, 0x83, 0xFE, 0x23, 0xF9, 0x3F};
    // The 14 bytes cover 0xE000 through 0xE00D; 0xE00E still being 0xFF shows that nothing was
    // written past the code.
    EXPECT_TRUE(std::equal(code.begin(), code.end(), memory.begin() + 0xE000));
    EXPECT_EQ(memory[0xE00E], 0xFF);
    // The vector holds start, 0xE000, with the low byte first.
    EXPECT_EQ(memory[0xFFFE], 0x00);
    EXPECT_EQ(memory[0xFFFF], 0xE0);
}

} // namespace
