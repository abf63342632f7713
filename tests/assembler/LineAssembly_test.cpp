// The line assembler inside tormexal: a source with an include file, its
// listing and its messages.
#include <gtest/gtest.h>

#include <string>

#include <span>
#include <vector>

#include "platform/CoffFormat.h"
#include "tests/support/RunProgram.h"

namespace {

// Tool messages arrive on stderr mixed with other output, so these tests check that each expected
// message is present rather than comparing stderr as a whole.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The included lines still take addresses even though the listing leaves them out. The jmp at F000
// is two bytes, the included jmp takes F002 and the included mov #later,R6 takes F004 to F007, so
// the next listed line starts at F008.
TEST(TormexalLines, IncludedLinesAreAssembledButNeverListed) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("main.asm", "; main\n"
                                 "\t.text 0F000h\n"
                                 "start\tjmp later\n"
                                 "\t.include \"inc.asm\"\n"
                                 "\tmov #later,R5\n"
                                 "later\tnop\n"
                                 "\t.space 4\n");
    folder.WriteFile("inc.asm", "\tjmp later\n"
                                "\tmov #later,R6\n");
    // The -l switch asks for the listing file main.lst. The program runs inside the folder, so the
    // relative file names resolve there.
    const testsupport::ProgramResult result = testsupport::RunProgram(
        {testsupport::StagedProgram("tormexal"), "-l", "main.asm"}, folder.Path());
    // ASSERT ends the test on failure, because the listing and object checks would mean nothing
    // after a failed run.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "Warning A2001, file main.asm, line 7:  Directive .space has "
                                     "no effect, line ignored"))
        << result.err;
    // A warning alone keeps the exit code at 0 and still lets the object be written.
    EXPECT_TRUE(Contains(result.err, "0 errors, 1 warnings")) << result.err;
    // The columns are the line number, the address and the code words in hex. Lines without code
    // show no address. 3C05 jumps forward 5 words: (F00C - (F000 + 2)) / 2 = 5. 4035F00C is the
    // opcode word followed by the immediate address of later.
    EXPECT_EQ(folder.ReadFile("main.lst"), "     1                    ; main\n"
                                           "     2                    \t.text 0F000h\n"
                                           "     3 F000  3C05         start\tjmp later\n"
                                           "     4                    \t.include \"inc.asm\"\n"
                                           "     5 F008  4035F00C     \tmov #later,R5\n"
                                           "     6 F00C  4303         later\tnop\n"
                                           "     7                    \t.space 4\n");
    EXPECT_TRUE(folder.Exists("main.obj"));
}

// Three lines are bad in different ways: an undefined jump target, an immediate used as
// destination, and an undefined label inside a .byte expression.
TEST(TormexalLines, ErrorsAtTheEndCarryTheirLineAndPreventTheObject) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("e.asm", "\tnop\n"
                              "\tjmp nowhere\n"
                              "\tmov r5,#0\n"
                              "\t.byte 300h+ext\n");
    const testsupport::ProgramResult result =
        testsupport::RunProgram({testsupport::StagedProgram("tormexal"), "e.asm"}, folder.Path());
    // The test fixes the exit code at 5 for this run that has errors; it is not 0.
    EXPECT_EQ(result.exitCode, 5) << result.err;
    EXPECT_TRUE(
        Contains(result.err, "Error A1200, file e.asm, line 3:  Invalid destination operand mode"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Error A1212, file e.asm, line 4:  Label ext not defined in "
                                     "expression '300h+ext'"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Error A1212, file e.asm, line 2:  Label nowhere undefined"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Errors prevent writing object file")) << result.err;
    // Because errors occurred, no object file may be left in the folder.
    EXPECT_FALSE(folder.Exists("e.obj"));
}

// The object of a small program: code words, relocations against the right
// section symbols, line numbers of every instruction.
TEST(TormexalLines, ObjectCarriesCodeRelocationsAndLineNumbers) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("p.asm", "\t.text 0F000h\n"
                              "main\tmov #0280h,SP\n"
                              "\tcall #sub\n"
                              "loop\tjmp loop\n"
                              "sub\tpush #4\n"
                              "\tmov &value,R5\n"
                              "\tret\n"
                              "\t.data\n"
                              "value\t.word 1\n"
                              "\t.sect \"vectors\",0FFFEh\n"
                              "\t.word main\n");
    // No -l here, so only the object is produced.
    const testsupport::ProgramResult result =
        testsupport::RunProgram({testsupport::StagedProgram("tormexal"), "p.asm"}, folder.Path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = folder.ReadFile("p.obj");
    // The decoders work on unsigned bytes, so the file text is viewed as a span of uint8_t without
    // copying it.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    coff::FileHeader file;
    ASSERT_TRUE(coff::DecodeFileHeader(bytes, file));
    ASSERT_EQ(file.sectionCount, 4);
    std::vector<coff::SectionHeader> headers(4);
    // Section headers follow the 20-byte file header at 40 bytes each, so header i starts at 20 +
    // 40*i; header 3 starts at 140.
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(coff::DecodeSectionHeader(bytes.subspan(20 + 40 * i), headers[i]));
    // The section symbols follow ".file", the labels and their entries: two
    // entries each, in section order.
    std::vector<uint32_t> sectionSymbol(5);
    // Symbol records are 18 bytes, and aux entries take record slots of their own, so the index
    // moves by 1 + auxCount to reach the next real symbol.
    for (uint32_t index = 0; index < file.symbolCount;) {
        coff::SymbolRecord symbol;
        ASSERT_TRUE(coff::DecodeSymbol(bytes.subspan(file.symbolTableOffset + 18 * index), symbol));
        if (symbol.storageClass == coff::kClassSection)
            sectionSymbol[std::size_t(symbol.section)] = index;
        index += 1 + symbol.auxCount;
    }
    const coff::SectionHeader& code = headers[0];
    EXPECT_EQ(code.physicalAddress, 0xF000u);
    // Traced: mov #0280h,SP is 4031 0280; call #sub is 12B0 F00A (sub sits after 4 + 4 + 2 bytes);
    // jmp loop is 3FFF (offset -1); push #4 is 1230 0004; mov &value,R5 is 4215 0000, since value
    // is at offset 0 of .data; ret is 4130. Each word is stored low byte first, 20 bytes in all.
    const std::vector<uint8_t> expected = {0x31, 0x40, 0x80, 0x02, 0xB0, 0x12, 0x0A,
                                           0xF0, 0xFF, 0x3F, 0x30, 0x12, 0x04, 0x00,
                                           0x15, 0x42, 0x00, 0x00, 0x30, 0x41};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + code.dataOffset,
                                   bytes.begin() + code.dataOffset + code.size),
              expected);
    // The relocations are the call target word at F006, against the text section symbol, and the
    // &value word at F010, against the data section symbol. Relocation records are 10 bytes each,
    // hence the +10.
    ASSERT_EQ(code.relocationCount, 2);
    coff::RelocationRecord relocation;
    ASSERT_TRUE(coff::DecodeRelocation(bytes.subspan(code.relocationOffset), relocation));
    EXPECT_EQ(relocation.address, 0xF006u);
    EXPECT_EQ(relocation.symbolIndex, sectionSymbol[1]);
    ASSERT_TRUE(coff::DecodeRelocation(bytes.subspan(code.relocationOffset + 10), relocation));
    EXPECT_EQ(relocation.address, 0xF010u);
    EXPECT_EQ(relocation.symbolIndex, sectionSymbol[2]);
    ASSERT_EQ(code.lineNumberCount, 6);
    coff::LineNumberRecord line;
    ASSERT_TRUE(coff::DecodeLineNumber(bytes.subspan(code.lineNumberOffset + 6 * 4), line));
    EXPECT_EQ(line.address, 0xF00Eu);
    EXPECT_EQ(line.line, 6);
    // The vectors word holds main's address F000, stored low byte first as 00 F0. It is relocated
    // against the text section symbol, because main is defined there.
    const coff::SectionHeader& vectors = headers[3];
    ASSERT_EQ(vectors.relocationCount, 1);
    ASSERT_TRUE(coff::DecodeRelocation(bytes.subspan(vectors.relocationOffset), relocation));
    EXPECT_EQ(relocation.address, 0xFFFEu);
    EXPECT_EQ(relocation.symbolIndex, sectionSymbol[1]);
    EXPECT_EQ(bytes[vectors.dataOffset], 0x00);
    EXPECT_EQ(bytes[vectors.dataOffset + 1], 0xF0);
}

} // namespace
