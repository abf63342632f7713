/*
 * Tests the object writer by comparing whole object files, byte for byte, with images built by
 * hand through the test support byte builder. The fixture moves into a fresh temporary folder and
 * resets the globals. It defines registers r0 to r15 and creates the three standard sections,
 * numbered 1 to 3. Each test then fills the shared context and sections, resolves them and writes
 * them with a fixed time stamp. Other tests cover failed writes and refused names, and the
 * lower-level relocation, line-number and symbol-cache writers. The last test checks that the COFF
 * record encoders and decoders round-trip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "assembler/ArrayAsmSection.h"
#include "assembler/ArrayLineNumberEntry.h"
#include "assembler/ArrayRelocationEntry.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSection.h"
#include "assembler/AssemblerMain.h"
#include "assembler/ObjectFile.h"
#include "assembler/SymbolCache.h"
#include "platform/BinaryIO.h"
#include "platform/CoffFormat.h"
#include "platform/Path.h"
#include "tests/support/CoffBuilder.h"
#include "tests/support/RunProgram.h"

namespace {

using testcoff::Bytes;

// A read failure is only a non-fatal expectation, so the caller still gets the vector as the read
// left it, and its own comparison then fails too.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(platform::ReadBinaryFile(path, data, error)) << error;
    return data;
}

// Dumps bytes as uppercase hex, sixteen to a row with a newline before each row, so a failed
// EXPECT_EQ shows which row differs; for example, {0x91, 0x00} gives "\n91 00 ".
std::string Hex(const std::vector<uint8_t>& data) {
    std::string text;
    for (std::size_t i = 0; i < data.size(); ++i) {
        static const char* digits = "0123456789ABCDEF";
        if (i % 16 == 0)
            text += "\n";
        // High nibble first, then the low one: 0x91 gives '9' and then '1'.
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
        text += ' ';
    }
    return text;
}

// Works inside a fresh folder so that the ".file" path is "./main.asm".
class ObjectWriterTest : public ::testing::Test {
protected:
    // The previous folder is saved before changing into the temporary one so that TearDown can
    // return to it. The main source name is set only after the change, which is what makes the
    // ".file" path relative to this folder.
    void SetUp() override {
        InitGlobals();
        m_previousFolder = platform::CurrentDirectory();
        std::string error;
        ASSERT_TRUE(platform::ChangeDirectory(m_folder.Path(), error)) << error;
        SetMainSourceName(m_folder.File("main.asm"));
        // Registers must exist before the tests define aliases such as SP2 = r1.
        for (int r = 0; r < 16; ++r)
            ASSERT_TRUE(m_context.DefineRegister("r" + std::to_string(r), uint32_t(r), true));
        ASSERT_TRUE(m_sections.CreateStandardSections());
    }
    // The return to the previous folder ignores its error, and InitGlobals runs again so the next
    // test sees no state left by this one.
    void TearDown() override {
        std::string error;
        platform::ChangeDirectory(m_previousFolder, error);
        InitGlobals();
    }

    // The fixed stamp keeps the expected bytes stable. Write runs only if Open succeeded, and the
    // error is read before Close so that closing cannot change it. Close runs on success and on
    // failure alike.
    bool WriteObject(const std::string& name, uint8_t dependencyClass, std::string& error) {
        CObjectFile object;
        object.SetTimeStamp(0x12345678);
        const bool ok = object.Open(name) && object.Write(&m_context, &m_sections, dependencyClass);
        error = object.GetError();
        object.Close();
        return ok;
    }

    // Callers pass only the names of sections that SetUp or the test itself created.
    CAsmSection& Section(const char* name) { return *m_sections.FindByName(name); }

    testsupport::TemporaryFolder m_folder;
    std::string m_previousFolder;
    CAsmContext m_context;
    CArrayAsmSection m_sections{&m_context};
};

// Expected layout: a 20-byte file header whose symbol-table offset is 140 (20 + 3 * 40) and whose
// symbol count is 8. The count covers ".file" with its auxiliary entry and each of the three
// section symbols with its own. Empty sections still point their data offsets at 140. The string
// table is 4 + 11 bytes, for "./main.asm" plus its NUL.
TEST_F(ObjectWriterTest, SourceWithoutCode) {
    std::string error;
    ASSERT_TRUE(WriteObject("empty.obj", 0, error)) << error;
    Bytes expected;
    expected.U16(0x0091)
        .U16(3)
        .U32(0x12345678)
        .U32(140)
        .U32(8)
        .U16(0)
        .U16(0x0120)
        .SectionHeader(".text", 0, 140, 140, 140, 0, 0, 0x20)
        .SectionHeader(".data", 0, 140, 140, 140, 0, 0, 0x40)
        .SectionHeader(".bss", 0, 0, 0, 0, 0, 0, 0x80)
        .Symbol(".file", 0, 0xFFFE, 103, 1)
        .U32(0)
        .U32(4)
        .Zeros(10)
        .Symbol(".text", 0, 1, 3, 1)
        .Zeros(18)
        .Symbol(".data", 0, 2, 3, 1)
        .Zeros(18)
        .Symbol(".bss", 0, 3, 3, 1)
        .Zeros(18)
        .U32(4 + 11)
        .CString("./main.asm");
    const std::vector<uint8_t> actual = ReadFile("empty.obj");
    EXPECT_EQ(Hex(actual), Hex(expected.Data()));
    // Nothing but the object is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename(), "empty.obj");
}

// Write without SetTimeStamp stamps the current time, so the value at offset 4 must lie between
// the clock readings taken before and after.
TEST_F(ObjectWriterTest, TheTimeStampIsTheMomentOfWriting) {
    const uint32_t before = uint32_t(std::time(nullptr));
    CObjectFile object;
    ASSERT_TRUE(object.Open("t.obj"));
    ASSERT_TRUE(object.Write(&m_context, &m_sections, 0));
    object.Close();
    const uint32_t after = uint32_t(std::time(nullptr));
    const std::vector<uint8_t> actual = ReadFile("t.obj");
    // The size check guards the 4-byte read at offset 4 against a truncated file.
    ASSERT_GE(actual.size(), 20u);
    const uint32_t stamp = platform::LoadLE32(&actual[4]);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(ObjectWriterTest, HandMadeObjectIsByteExact) {
    ASSERT_TRUE(m_context.DeclareGlobal("LongLabelName"));
    ASSERT_TRUE(m_context.DeclareRef("ext"));
    ASSERT_TRUE(m_context.DeclareDef("unused")); // declared, never defined: no symbol
    ASSERT_TRUE(m_context.DefineConstant("SP2", "r1"));
    ASSERT_TRUE(m_context.DefineConstantValue("K", 7)); // constants: no symbol
    m_context.AddDependency("inc.h");

    CAsmSection& text = Section(".text");
    ASSERT_TRUE(text.DefineLabel("start"));
    ASSERT_TRUE(text.EmitOpcode(0x4303, 1));
    // Defined after the two-byte nop, so LongLabelName has value 2 in section 1.
    ASSERT_TRUE(m_context.DefineLabel("LongLabelName", text.GetSPC(), text.GetNumber()));
    text.BeginWordList();
    ASSERT_TRUE(text.EmitWord("ext+2"));
    ASSERT_TRUE(text.EmitWord("start"));
    ASSERT_TRUE(text.EmitWord("K"));
    CAsmSection& data = Section(".data");
    // Words are stored little-endian, as 34 12, and are followed by one byte, which gives .data
    // its 3 bytes.
    ASSERT_TRUE(data.StoreWord(0x1234, false));
    ASSERT_TRUE(data.StoreByte(0x56, false));
    CAsmSection& bss = Section(".bss");
    // buf takes bss offsets 0 and 1, so table starts at 2 and .bss ends at 2 + 8 = 10.
    ASSERT_TRUE(bss.Reserve("buf", "i", 2));
    // The 14-character type text is one character over the 13 that fit inline, so it goes to the
    // string table at 4 + 11 + 14 = 29.
    ASSERT_TRUE(bss.Reserve("table", "abcdefghijklmn", 8));
    ASSERT_TRUE(m_context.ConvertGlobals());
    // ResolveAll binds each relocation to a symbol; without that, the write fails as in
    // AFailedWriteLeavesTheOldObjectAndNoTemporaryFile.
    ASSERT_TRUE(m_sections.ResolveAll()) << m_sections.GetError();

    std::string error;
    ASSERT_TRUE(WriteObject("main.obj", 93, error)) << error;

    // 20 + 3 * 40 = 140: .text data 8 bytes, 2 relocations, 1 line entry;
    // .data 3 bytes; then 17 symbol entries and the string table.
    const uint32_t textData = 140, textRelocations = 148, textLines = 168;
    // Relocation entries take 10 bytes each and the line entry 6: 148 + 2 * 10 = 168, 168 + 6 =
    // 174 and 174 + 3 = 177. .data has no relocations or lines, so both of its pointers equal its
    // end, which is also where the symbols start.
    const uint32_t dataData = 174, dataEnd = 177;
    // The 17 entries are .file+aux, LongLabelName, buf+aux, ext, start, table+aux, SP2, inc.h and
    // three section symbols each with its auxiliary entry. The string table is 44 = 4 + 11 + 14 +
    // 15 bytes.
    const uint32_t symbols = 177;
    Bytes expected;
    expected.U16(0x0091)
        .U16(3)
        .U32(0x12345678)
        .U32(symbols)
        .U32(17)
        .U16(0)
        .U16(0x0120)
        .SectionHeader(".text", 8, textData, textRelocations, textLines, 2, 1, 0x20)
        .SectionHeader(".data", 3, dataData, dataEnd, dataEnd, 0, 0, 0x40)
        .SectionHeader(".bss", 10, 0, 0, 0, 0, 0, 0x80)
        // .text: nop, ext+2 (the constant alone), start (its address), K
        .U16(0x4303)
        .U16(0x0002)
        .U16(0x0000)
        .U16(0x0007)
        .U32(2)
        .U16(5)
        .U16(0)
        .U16(0x0010)
        .U32(4)
        .U16(11)
        .U16(0)
        .U16(0x0010)
        .U32(0)
        .U16(1)
        // .data
        .U8(0x34)
        .U8(0x12)
        .U8(0x56)
        // symbols: file, labels and references by name, alias, dependency, sections
        .Symbol(".file", 0, 0xFFFE, 103, 1)
        .U32(0)
        .U32(4)
        .Zeros(10)                  // 0, 1
        .LongSymbol(15, 2, 1, 2, 0) // 2 LongLabelName
        .Symbol("buf", 0, 3, 6, 1)
        .U32(2)
        .Text("i", 14)               // 3, 4
        .Symbol("ext", 0, 0, 5, 0)   // 5
        .Symbol("start", 0, 1, 6, 0) // 6
        .Symbol("table", 2, 3, 6, 1)
        .U32(8)
        .U8(0)
        .U8(1)
        .U8(2)
        .U8(3)
        .U32(29)
        .Zeros(6)                     // 7, 8
        .Symbol("SP2", 1, 0, 4, 0)    // 9
        .Symbol("inc.h", 0, 0, 93, 0) // 10
        .Symbol(".text", 0, 1, 3, 1)
        .U32(8)
        .U16(2)
        .U16(1)
        .Zeros(10) // 11, 12
        .Symbol(".data", 0, 2, 3, 1)
        .U32(3)
        .U16(0)
        .U16(0)
        .Zeros(10) // 13, 14
        .Symbol(".bss", 0, 3, 3, 1)
        .U32(10)
        .U16(0)
        .U16(0)
        .Zeros(10) // 15, 16
        .U32(44)
        .CString("./main.asm")
        .CString("LongLabelName")
        .CString("abcdefghijklmn");
    EXPECT_EQ(Hex(ReadFile("main.obj")), Hex(expected.Data()));
}

// A fourth section, number 4, with an eight-character name and the base 0xFFFE. The size is 20 + 4
// * 40 bytes of headers, 2 bytes of data, 12 symbol entries and a string table of 4 + 11 + 11. The
// 12 entries are .file+aux, two labels and four section symbols with auxiliaries.
TEST_F(ObjectWriterTest, SectionBaseAndEightCharacterNames) {
    CAsmSection* vectors = m_sections.AddSection("vectors8", true);
    ASSERT_NE(vectors, nullptr);
    ASSERT_TRUE(vectors->SetSectionBase(0xFFFE));
    ASSERT_TRUE(vectors->DefineLabel("reset_v8"));
    ASSERT_TRUE(vectors->DefineLabel("reset_vec9"));
    ASSERT_TRUE(vectors->StoreWord(0xC000, false));
    ASSERT_TRUE(m_sections.ResolveAll());
    std::string error;
    ASSERT_TRUE(WriteObject("v.obj", 0, error)) << error;
    const std::vector<uint8_t> actual = ReadFile("v.obj");
    // The data therefore starts at 180, and the relocation and line pointers both sit at 182,
    // right after its two bytes, where the symbol table begins.
    ASSERT_EQ(actual.size(), 20u + 4 * 40 + 2 + 12 * 18 + 4 + 11 + 11);
    // The fourth header: name without terminator, base in both addresses.
    const std::size_t header = 20 + 3 * 40;
    Bytes expectedHeader;
    expectedHeader.Text("vectors8", 8)
        .U32(0xFFFE)
        .U32(0xFFFE)
        .U32(2)
        .U32(180)
        .U32(182)
        .U32(182)
        .U16(0)
        .U16(0)
        .U16(0x20)
        .U8(0)
        .U8(0);
    EXPECT_EQ(std::vector<uint8_t>(actual.begin() + header, actual.begin() + header + 40),
              expectedHeader.Data());
    // reset_v8 in place (8 characters, no terminator), reset_vec9 in the string table.
    const std::size_t symbols = 182;
    Bytes expectedLabels;
    // The labels are entries 2 and 3, right after .file and its auxiliary. reset_vec9 lies at
    // string offset 15 = 4 + 11, after "./main.asm".
    expectedLabels.Symbol("reset_v8", 0xFFFE, 4, 6, 0).LongSymbol(15, 0xFFFE, 4, 6, 0);
    EXPECT_EQ(
        std::vector<uint8_t>(actual.begin() + symbols + 2 * 18, actual.begin() + symbols + 4 * 18),
        expectedLabels.Data());
    EXPECT_EQ(std::vector<uint8_t>(actual.end() - 11, actual.end()),
              Bytes().CString("reset_vec9").Data());
}

// Each AddDependency call yields its own symbol, even for a repeated name. The count at header
// offset 12 is 2 (.file+aux) + 2 + 6 (section symbols), and both dependency symbols carry the
// class byte passed to Write.
TEST_F(ObjectWriterTest, DependencySymbolsRepeatPerInclusion) {
    m_context.AddDependency("a.h");
    m_context.AddDependency("a.h");
    std::string error;
    ASSERT_TRUE(WriteObject("d.obj", 200, error)) << error;
    const std::vector<uint8_t> actual = ReadFile("d.obj");
    EXPECT_EQ(platform::LoadLE32(&actual[12]), 2u + 2 + 6);
    // The word at header offset 8 is the file offset of the symbol table.
    const std::size_t symbols = platform::LoadLE32(&actual[8]);
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(std::vector<uint8_t>(actual.begin() + symbols + i * 18,
                                       actual.begin() + symbols + (i + 1) * 18),
                  Bytes().Symbol("a.h", 0, 0, 200, 0).Data());
}

// The relocation is added straight to the list after resolution, so no symbol is ever bound to it
// and Write must fail. The test requires the old contents to survive and the folder to hold
// exactly one file afterwards.
TEST_F(ObjectWriterTest, AFailedWriteLeavesTheOldObjectAndNoTemporaryFile) {
    m_folder.WriteFile("main.obj", "old object");
    CAsmSection& text = Section(".text");
    // A relocation that resolution never bound to a symbol.
    text.GetRelocations()->Add(0, "lost+1");
    ASSERT_TRUE(text.StoreWord(0, false));
    std::string error;
    EXPECT_FALSE(WriteObject("main.obj", 0, error));
    EXPECT_EQ(error, "Cannot resolve symbolic reference lost+1");
    EXPECT_EQ(m_folder.ReadFile("main.obj"), "old object");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "main.obj");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A failed Open leaves an object on which Write also fails. A Write given null sections fails with
// its own message, and once closed it leaves no file behind, even under a fresh name.
TEST_F(ObjectWriterTest, OpenRefusesAnEmptyNameAndReportsAMissingFolder) {
    CObjectFile object;
    EXPECT_FALSE(object.Open(""));
    EXPECT_EQ(object.GetError(), "No object file name given");
    EXPECT_FALSE(object.Open("no/such/folder/x.obj"));
    EXPECT_NE(object.GetError(), "");
    EXPECT_FALSE(object.Write(&m_context, &m_sections, 0));
    CObjectFile second;
    ASSERT_TRUE(second.Open("x.obj"));
    EXPECT_FALSE(second.Write(&m_context, nullptr, 0));
    EXPECT_EQ(second.GetError(), "Unable to use NULL ASM sections");
    second.Close();
    EXPECT_FALSE(m_folder.Exists("x.obj"));
}

// Write checks each entry in turn and reports the first problem. First it needs a bound symbol,
// then a symbol index; the index must also fit 16 bits, so 65536 is refused and 65535 is written
// as FFFF. A record is a 4-byte address, a 2-byte index, 0 and 0x10.
TEST(RelocationEntryTest, RecordsAndTheirFailures) {
    CAsmSymbol symbol("s", CAsmSymbol::kLabel, 1);
    CArrayRelocationEntry list;
    CRelocationEntry* entry = list.Add(0x1234, "s+1");
    EXPECT_EQ(entry->GetSourceFile(), "Unknown");
    entry->SetSourcePosition(); // no current line
    EXPECT_EQ(entry->GetSourceFile(), "Unknown");
    EXPECT_EQ(entry->GetSourceLine(), 0);
    platform::ByteWriter out;
    EXPECT_FALSE(list.Write(out));
    EXPECT_EQ(list.GetError(), "Cannot resolve symbolic reference s+1");
    entry->SetSymbol(&symbol);
    EXPECT_FALSE(list.Write(out));
    EXPECT_EQ(list.GetError(), "Missing symbolic reference s+1");
    symbol.SetIndex(65536);
    EXPECT_FALSE(list.Write(out));
    EXPECT_EQ(list.GetError(),
              "Symbol index 65536 of reference s+1 exceeds the object format's limit of 65535");
    symbol.SetIndex(65535);
    ASSERT_TRUE(list.Write(out));
    EXPECT_EQ(out.Data(), Bytes().U32(0x1234).U16(0xFFFF).U16(0).U16(0x10).Data());

    // RemoveAbsolute drops the flagged entries and keeps the order of the rest. From s+1, a, b and
    // c, the entries s+1 and b remain, so b is at index 1.
    list.Add(2, "a")->SetAbsolute(true);
    list.Add(4, "b");
    list.Add(6, "c")->SetAbsolute(true);
    list.RemoveAbsolute();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->GetExpression(), "b");
}

TEST(LineNumberEntryTest, RecordsAndTheLineLimit) {
    CArrayLineNumberEntry lines;
    lines.Add(0xF000, 65535);
    platform::ByteWriter out;
    ASSERT_TRUE(lines.Write(out));
    EXPECT_EQ(out.Data(), Bytes().U32(0xF000).U16(0xFFFF).Data());
    lines.Add(0xF002, 65536);
    EXPECT_FALSE(lines.Write(out));
    EXPECT_EQ(lines.GetError(),
              "Line number 65536 at address F002 exceeds the object format's limit of 65535");
}

// Type text of 13 characters is stored inline in the auxiliary entry, padded to 14 bytes. Text of
// 14 characters goes to the string table, at offset 4, which grows by 15 bytes including the NUL.
// Each typed symbol takes two entries, so the count is 4.
TEST(SymbolCacheTest, TypedLabelsAtTheThirteenCharacterBoundary) {
    CSymbolCache cache;
    ASSERT_TRUE(cache.Open());
    ASSERT_TRUE(cache.AddTypedSymbol("a", 1, 2, 6, "abcdefghijklm", 4));
    ASSERT_TRUE(cache.AddTypedSymbol("b", 1, 2, 2, "abcdefghijklmn", 5));
    EXPECT_EQ(cache.GetCount(), 4u);
    EXPECT_EQ(cache.GetStringTableSize(), 4u + 15);
    platform::ByteWriter out;
    ASSERT_TRUE(cache.CopyTo(out));
    Bytes expected;
    expected.Symbol("a", 2, 1, 6, 1)
        .U32(4)
        .Text("abcdefghijklm", 14)
        .Symbol("b", 2, 1, 2, 1)
        .U32(5)
        .U8(0)
        .U8(1)
        .U8(2)
        .U8(3)
        .U32(4)
        .Zeros(6)
        .U32(19)
        .CString("abcdefghijklmn");
    EXPECT_EQ(out.Data(), expected.Data());
}

// The file path goes to the string table even when it is short. A name of exactly eight characters
// stays inline, while a nine-character one lies at offset 4 + 6 = 10, after "a.asm" and its NUL.
TEST(SymbolCacheTest, TheFilePathGoesToTheStringTableWhateverItsLength) {
    CSymbolCache cache;
    ASSERT_TRUE(cache.Open());
    ASSERT_TRUE(cache.AddFileSymbol("a.asm"));
    ASSERT_TRUE(cache.AddSimpleSymbol("exactly8", 1, 0, 6));
    ASSERT_TRUE(cache.AddSimpleSymbol("ninechars", 1, 0, 6));
    platform::ByteWriter out;
    ASSERT_TRUE(cache.CopyTo(out));
    Bytes expected;
    expected.Symbol(".file", 0, 0xFFFE, 103, 1)
        .U32(0)
        .U32(4)
        .Zeros(10)
        .Symbol("exactly8", 0, 1, 6, 0)
        .LongSymbol(10, 0, 1, 6, 0)
        .U32(4 + 6 + 10)
        .CString("a.asm")
        .CString("ninechars");
    EXPECT_EQ(out.Data(), expected.Data());
    // Open starts over.
    ASSERT_TRUE(cache.Open());
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetStringTableSize(), 4u);
}

TEST(CoffFormatTest, RecordsDecodeWhatTheyEncodeAndRefuseShortSpans) {
    coff::SectionHeader header;
    header.name = "vectors8";
    header.physicalAddress = 0xFFE0;
    header.size = 0x20;
    header.relocationCount = 3;
    header.flags = coff::kSectionFlagText;
    const coff::SectionHeaderBytes bytes = coff::EncodeSectionHeader(header);
    coff::SectionHeader back;
    ASSERT_TRUE(coff::DecodeSectionHeader(bytes, back));
    EXPECT_EQ(back.name, "vectors8");
    EXPECT_EQ(back.physicalAddress, 0xFFE0u);
    EXPECT_EQ(back.relocationCount, 3);
    // 39 bytes is one short of a section header, so decoding is refused.
    EXPECT_FALSE(coff::DecodeSectionHeader(std::span<const uint8_t>(bytes.data(), 39), back));

    coff::SymbolRecord symbol;
    symbol.longName = true;
    symbol.stringOffset = 29;
    symbol.section = coff::kSectionDebug;
    coff::SymbolRecord symbolBack;
    ASSERT_TRUE(coff::DecodeSymbol(coff::EncodeSymbol(symbol), symbolBack));
    EXPECT_TRUE(symbolBack.longName);
    EXPECT_EQ(symbolBack.stringOffset, 29u);
    // The debug section number decodes as the signed value -2.
    EXPECT_EQ(symbolBack.section, -2);

    const std::vector<uint8_t> table =
        Bytes().U32(12).CString("abc").U8('x').U8('y').U8('z').U8('w').Data();
    std::string text;
    EXPECT_TRUE(coff::GetStringTableText(table, 4, text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(coff::GetStringTableText(table, 8, text)); // its NUL is not in the table
    EXPECT_EQ(text, "");
    // Offset 12 is the end of the table, and offset 2 lies inside the length field; both are
    // refused.
    EXPECT_FALSE(coff::GetStringTableText(table, 12, text));
    EXPECT_FALSE(coff::GetStringTableText(table, 2, text));
}

} // namespace
