/*
 * Tests the COFF object reader. Objects are built byte by byte with RawObject and loaded through a
 * fixture that captures stderr, and the tests check the sections, symbols, string-table lookups
 * and exact L3003 messages for truncated or corrupted input. RelocationTest places two loaded
 * objects at fixed addresses, collects their globals into one name-sorted table and relocates the
 * section words, then checks the map and debug text. The last test runs the staged assembler and
 * reads its output back. InitGlobals runs before and after each fixture test, so error counts and
 * the current file never carry over between tests.
 */
#include "linker/ObjectFile.h"

#include <gtest/gtest.h>

#include "linker/ArrayObjectFile.h"
#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"
#include "platform/CoffFormat.h"
#include "platform/Path.h"
#include "tests/support/CoffBuilder.h"
#include "tests/support/RunProgram.h"

namespace {

using testcoff::FileAux;
using testcoff::Layout;
using testcoff::LongTypedAux;
using testcoff::RawObject;
using testcoff::SectionAux;
using testcoff::TypedAux;

// Symbol class the reader is told to keep. The assembler test passes the same value as -e93, and a
// reader built without it drops defs.h.
constexpr std::uint8_t kDependencyClass = 93;

// Symbol indexes of the standard object.
enum : int {
    // Indexes count table slots, not symbols. A symbol with one auxiliary entry takes two slots,
    // so .file at 0 pushes START to 2, and buffer at 3 pushes LongLabelName to 5. kSymbolCount
    // includes table's auxiliary slot 19.
    kFile = 0,
    kStart = 2,
    kBuffer = 3,
    kLongLabel = 5,
    kEightChars = 6,
    kExtern = 7,
    kAlias = 8,
    kAbsolute = 9,
    kDependency = 10,
    kOddClass = 11,
    kTextSymbol = 12,
    kDataSymbol = 14,
    kBssSymbol = 16,
    kTable = 18,
    kSymbolCount = 20,
};

// .text (1) with data, relocations and lines; .data (2) empty; .bss (3)
// uninitialised; one symbol of every kind the reader sorts.
RawObject StandardObject() {
    RawObject b;
    // The returned string-table offset is what FileAux stores, so the reader finds the source path
    // only through the table.
    const std::uint32_t path = b.AddString("./blink.asm");
    // .text is 10 bytes at 0xF000. The relocation at 0xF002 goes through the section symbol and
    // the one at 0xF006 through EXTERN. Line entries 12 and 13 sit at 0xF000 and 0xF004.
    b.AddSection({".text",
                  0xF000,
                  {0x30, 0x40, 0x04, 0xF0, 0xB0, 0x12, 0x00, 0x00, 0x10, 0x00},
                  false,
                  0,
                  {{0xF002, kTextSymbol, 0, coff::kRelocationWord16},
                   {0xF006, kExtern, 0, coff::kRelocationWord16}},
                  {{0xF000, 12}, {0xF004, 13}}});
    // An empty section that the reader drops while keeping the numbers of the others.
    b.AddSection({".data", 0, {}, false, 0, {}, {}});
    // Marked uninitialised with size 16, so it carries no bytes, relocations or lines.
    b.AddSection({".bss", 0x0200, {}, true, 16, {}, {}});
    // Each EXPECT_EQ checks that the builder's slot index matches the enum, so the enum stays in
    // step with the aux entries added here.
    EXPECT_EQ(b.AddSymbol({".file", 0, coff::kSectionDebug, coff::kClassFile, {FileAux(path)}}),
              kFile);
    EXPECT_EQ(b.AddSymbol({"START", 0xF000, 1, coff::kClassExportedLabel, {}}), kStart);
    EXPECT_EQ(b.AddSymbol({"buffer", 0x0200, 3, coff::kClassLabel, {TypedAux(8, "int[4]")}}),
              kBuffer);
    // Longer than eight characters, so its name lives in the string table.
    EXPECT_EQ(b.AddSymbol({"LongLabelName", 0xF004, 1, coff::kClassExportedLabel, {}}), kLongLabel);
    // Exactly eight characters, the longest name stored inline in the symbol.
    EXPECT_EQ(b.AddSymbol({"EIGHTCHR", 0xF008, 1, coff::kClassLabel, {}}), kEightChars);
    EXPECT_EQ(b.AddSymbol({"EXTERN", 0, 0, coff::kClassExternalReference, {}}), kExtern);
    EXPECT_EQ(b.AddSymbol({"LED", 5, 0, coff::kClassRegisterAlias, {}}), kAlias);
    // In the absolute section; the reader drops it, so FindSymbolByIndex(kAbsolute) is null.
    EXPECT_EQ(b.AddSymbol({"ABS", 7, coff::kSectionAbsolute, coff::kClassExportedLabel, {}}),
              kAbsolute);
    EXPECT_EQ(b.AddSymbol({"defs.h", 0, 0, kDependencyClass, {}}), kDependency);
    // Class 10 is not a class the reader sorts, so the symbol is dropped.
    EXPECT_EQ(b.AddSymbol({"odd", 0, 1, 10, {}}), kOddClass);
    EXPECT_EQ(b.AddSymbol({".text", 0xF000, 1, coff::kClassSection, {SectionAux(10, 2, 2)}}),
              kTextSymbol);
    EXPECT_EQ(b.AddSymbol({".data", 0, 2, coff::kClassSection, {SectionAux(0)}}), kDataSymbol);
    EXPECT_EQ(b.AddSymbol({".bss", 0x0200, 3, coff::kClassSection, {SectionAux(16)}}), kBssSymbol);
    // The type text is added after the other strings and referenced by offset through LongTypedAux
    // rather than stored inline.
    const std::uint32_t longType = b.AddString("struct point[2]");
    EXPECT_EQ(
        b.AddSymbol({"table", 0x0208, 3, coff::kClassExportedLabel, {LongTypedAux(4, longType)}}),
        kTable);
    return b;
}

// Keeps the array's order, so comparisons also check the order the reader and Sort produce.
std::vector<std::string> Names(const CArrayObjectSymbol& symbols) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < symbols.GetSize(); ++i)
        names.push_back(symbols.GetAt(i)->GetName());
    return names;
}

class ObjectFileTest : public testing::Test {
protected:
    // Resets shared linker state; tests such as OpenReadsTheFile count errors with GetErrorCount
    // and rely on starting from zero.
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }

    // Loads the bytes; the console lines are kept in err.
    bool Load(CObjectFile& object, const std::vector<std::uint8_t>& bytes,
              const std::string& name = "objs/blink.obj") {
        // Captures stderr so each test can compare the reader's messages exactly, including the
        // trailing newline.
        testing::internal::CaptureStderr();
        const bool ok = object.Load(name, bytes);
        err = testing::internal::GetCapturedStderr();
        return ok;
    }
    // The reader's one message for the bytes, which must fail.
    std::string Failure(const std::vector<std::uint8_t>& bytes,
                        const std::string& name = "objs/blink.obj") {
        // A failed load must also leave no section or symbol lists behind.
        CObjectFile object(kDependencyClass);
        EXPECT_FALSE(Load(object, bytes, name));
        EXPECT_EQ(object.GetSections(), nullptr);
        EXPECT_EQ(object.GetSymbols(), nullptr);
        return err;
    }

    std::string err;
};

TEST_F(ObjectFileTest, ReadsSectionsDataTablesAndSymbols) {
    CObjectFile object(kDependencyClass);
    ASSERT_TRUE(Load(object, StandardObject().Build())) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(object.GetFileName(), "objs/blink.obj");
    EXPECT_EQ(object.GetShortName(), "blink.obj");
    EXPECT_EQ(object.GetSourcePath(), "./blink.asm");

    // The empty .data is dropped; .bss keeps number 3.
    const CArrayObjectSection& sections = *object.GetSections();
    // Two, because the empty .data is dropped.
    ASSERT_EQ(sections.GetSize(), 2u);
    const CObjectSection& text = *sections.GetAt(0);
    EXPECT_EQ(text.GetName(), ".text");
    // Numbers come from the header order, not from the position in this array.
    EXPECT_EQ(text.GetNumber(), 1);
    EXPECT_EQ(text.GetPhysicalAddress(), 0xF000u);
    EXPECT_EQ(text.GetSize(), 10u);
    ASSERT_TRUE(text.HasData());
    EXPECT_EQ(text.GetData()[4], 0xB0);
    ASSERT_NE(text.GetRelocations(), nullptr);
    ASSERT_EQ(text.GetRelocations()->GetSize(), 2u);
    EXPECT_EQ(text.GetRelocations()->GetAt(1)->GetAddress(), 0xF006u);
    EXPECT_EQ(text.GetRelocations()->GetAt(1)->GetSymbolIndex(), kExtern);
    ASSERT_NE(text.GetLineNumbers(), nullptr);
    EXPECT_EQ(text.GetLineNumbers()->GetAt(1)->GetLine(), 13);
    const CObjectSection& bss = *sections.GetAt(1);
    EXPECT_EQ(bss.GetNumber(), 3);
    EXPECT_EQ(bss.GetSize(), 16u);
    EXPECT_FALSE(bss.HasData());
    EXPECT_EQ(bss.GetData(), nullptr);
    EXPECT_EQ(bss.GetRelocations(), nullptr);
    // No entry for the dropped .data, yet .bss is still found as 3.
    EXPECT_EQ(sections.FindByNumber(2), nullptr);
    EXPECT_EQ(sections.FindByNumber(3), &bss);
    EXPECT_EQ(object.FindSectionByName(".bss"), &bss);

    // Absolute symbols and unknown classes are dropped; the -e class is kept.
    EXPECT_EQ(Names(*object.GetSymbols()),
              (std::vector<std::string>{".file", "START", "buffer", "LongLabelName", "EIGHTCHR",
                                        "EXTERN", "LED", "defs.h", "table"}));
    // Section symbols go to a list of their own, in header order, and are not in GetSymbols.
    EXPECT_EQ(Names(*object.GetSectionSymbols()),
              (std::vector<std::string>{".text", ".data", ".bss"}));

    const CObjectSymbol* buffer = object.FindSymbolByIndex(kBuffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetSize(), 8u);
    EXPECT_EQ(buffer->GetTypeText(), "int[4]");
    EXPECT_EQ(object.FindSymbolByIndex(kLongLabel)->GetName(), "LongLabelName");
    EXPECT_EQ(object.FindSymbolByIndex(kTable)->GetTypeText(), "struct point[2]");
    EXPECT_EQ(object.FindSymbolByIndex(kTextSymbol)->GetName(), ".text");
    EXPECT_EQ(object.FindSymbolByIndex(kBuffer + 1), nullptr); // the auxiliary entry
    // Dropped symbols keep their slot, but lookup by that slot gives null.
    EXPECT_EQ(object.FindSymbolByIndex(kAbsolute), nullptr);
    EXPECT_TRUE(object.FindSymbolByIndex(kStart)->IsDefinedGlobal());
    EXPECT_FALSE(object.FindSymbolByIndex(kExtern)->IsDefinedGlobal());
    EXPECT_FALSE(object.FindSymbolByIndex(kEightChars)->IsDefinedGlobal());

    // Constructed without a dependency class, so symbols of class 93 are not kept.
    CObjectFile withoutClass;
    ASSERT_TRUE(Load(withoutClass, StandardObject().Build())) << err;
    EXPECT_EQ(withoutClass.GetSymbols()->FindByName("defs.h"), nullptr);
}

TEST_F(ObjectFileTest, TypeTextOf13And14Characters) {
    RawObject b = StandardObject();
    // RawObject::symbols has one element per AddSymbol call, not per slot, so buffer (slot 3) is
    // element 2 because .file's aux takes a slot but not an element.
    b.symbols[kBuffer - 1].aux = {TypedAux(2, "char[1234567]")};
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build())) << err;
    EXPECT_EQ(object.FindSymbolByIndex(kBuffer)->GetTypeText(), "char[1234567]");
}

TEST_F(ObjectFileTest, OptionalHeaderOf28BytesIsSkipped) {
    RawObject b = StandardObject();
    // A 28-byte optional header is stepped over, and everything after it still reads.
    b.optionalHeader.assign(28, 0xAA);
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build())) << err;
    EXPECT_EQ(object.GetSections()->GetSize(), 2u);
}

TEST_F(ObjectFileTest, EveryAuxiliaryEntryIsPassedOver) {
    RawObject b;
    // The relocation names slot 5, the .text section symbol placed after MANY's three aux entries
    // and NEXT.
    b.AddSection({".text", 0, {1, 2, 3, 4}, false, 0, {{2, 5, 0, 0x10}}, {}});
    // One symbol with three auxiliary entries occupies slots 0 to 3, so NEXT lands at 4.
    b.AddSymbol(
        {"MANY", 0, 1, coff::kClassLabel, {TypedAux(2, "x"), SectionAux(0), SectionAux(0)}});
    EXPECT_EQ(b.AddSymbol({"NEXT", 2, 1, coff::kClassExportedLabel, {}}), 4);
    EXPECT_EQ(b.AddSymbol({".text", 0, 1, coff::kClassSection, {SectionAux(4)}}), 5);
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build())) << err;
    // Only regular symbols; the section symbol at 5 is in the section-symbol list.
    EXPECT_EQ(Names(*object.GetSymbols()), (std::vector<std::string>{"MANY", "NEXT"}));
    EXPECT_EQ(object.FindSymbolByIndex(4)->GetName(), "NEXT");
    EXPECT_EQ(object.FindSymbolByIndex(5)->GetName(), ".text");
    // The type text comes from the first auxiliary entry even when more follow.
    EXPECT_EQ(object.FindSymbolByIndex(0)->GetTypeText(), "x");
}

// Takes the bytes by value so each case truncates its own copy.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST_F(ObjectFileTest, EveryTruncationPointHasItsMessage) {
    Layout l;
    // Build fills the layout with the offset of each part, so cuts follow the real positions.
    const std::vector<std::uint8_t> good = StandardObject().Build(&l);
    RawObject withOptional = StandardObject();
    withOptional.optionalHeader.assign(28, 0);
    const std::vector<std::uint8_t> optional = withOptional.Build();

    // Messages before the section headers name the full path objs/blink.obj, and later ones name
    // only blink.obj.
    const std::string prefix = "Error L3003:  Bad or truncated object file ";
    // Each cut ends inside the named part. For example, symbolTable + 17 leaves the first 18-byte
    // symbol one byte short, and 20 + 27 leaves the 28-byte optional header after the 20-byte file
    // header one byte short.
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {Cut(good, 0), "objs/blink.obj in object file header"},
        {Cut(good, 10), "objs/blink.obj in object file header"},
        {Cut(optional, 20 + 27), "objs/blink.obj in optional file header"},
        {Cut(good, l.sectionHeaders[1] + 39), "blink.obj in object section header"},
        {Cut(good, l.data[0] + 9), "blink.obj in object section data"},
        {Cut(good, l.relocations[0] + 19), "blink.obj in relocation entry"},
        {Cut(good, l.lines[0] + 11), "blink.obj in line number entries"},
        {Cut(good, l.symbolTable + 17), "blink.obj in object symbol"},
        {Cut(good, l.symbolTable + 18 + 17), "blink.obj in aux symbol"},
        {Cut(good, l.stringTable + 1), "blink.obj in string table header"},
        {Cut(good, l.stringTable + 3), "blink.obj in string table header"},
        {Cut(good, l.size - 1), "blink.obj in string table"},
    };
    // The streamed text names the case and its byte count when a comparison fails.
    for (const auto& [bytes, where] : cases)
        EXPECT_EQ(Failure(bytes), prefix + where + "\n") << where << " at " << bytes.size();
}

TEST_F(ObjectFileTest, WrongMagicAndOptionalHeaderSize) {
    std::vector<std::uint8_t> bytes = StandardObject().Build();
    // Changing the first byte breaks the magic number check.
    bytes[0] = 0x92;
    EXPECT_EQ(Failure(bytes), "Error L3003:  Invalid object file objs/blink.obj\n");
    bytes[0] = 0x91;
    // The first byte is restored, and the optional header size becomes 12, neither 0 nor the 28
    // the reader skips.
    bytes[coff::file_header::kOptionalHeaderSize] = 12;
    EXPECT_EQ(Failure(bytes), "Error L3003:  Invalid object file format objs/blink.obj\n");
}

// Patches a field of the standard object and gives the reader's message.
class CorruptField : public ObjectFileTest {
protected:
    // Rebuilds the standard object each call, refreshing layout, and writes a little-endian value.
    // at() throws if the offset lies outside the bytes.
    std::string WithU32(std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> bytes = StandardObject().Build(&layout);
        platform::StoreLE32(&bytes.at(offset), value);
        return Failure(bytes);
    }
    std::string WithU16(std::size_t offset, std::uint16_t value) {
        std::vector<std::uint8_t> bytes = StandardObject().Build(&layout);
        platform::StoreLE16(&bytes.at(offset), value);
        return Failure(bytes);
    }
    Layout layout;
    // Gives the offsets of an unpatched standard object for computing patch positions.
    Layout Standard() {
        StandardObject().Build(&layout);
        return layout;
    }
};

// Every patch makes a count, size or offset reach past the end of the file, and each is reported
// under the part it belongs to.
TEST_F(CorruptField, CountsSizesAndOffsetsAreCheckedAgainstTheFile) {
    const Layout l = Standard();
    const std::size_t text = l.sectionHeaders[0];
    const std::string bad = "Error L3003:  Bad or truncated object file blink.obj in ";
    // 65535 section headers of 40 bytes run past the file.
    EXPECT_EQ(WithU16(coff::file_header::kSectionCount, 0xFFFF), bad + "object section header\n");
    EXPECT_EQ(WithU32(text + coff::section_header::kSize, 0xFFFFFFFF),
              bad + "object section data\n");
    EXPECT_EQ(WithU32(text + coff::section_header::kDataOffset, 0xFFFFFFF0),
              bad + "object section data\n");
    EXPECT_EQ(WithU16(text + coff::section_header::kRelocationCount, 0xFFFF),
              bad + "relocation entry\n");
    EXPECT_EQ(WithU32(text + coff::section_header::kRelocationOffset, 0xFFFFFFFC),
              bad + "relocation entry\n");
    EXPECT_EQ(WithU16(text + coff::section_header::kLineNumberCount, 0xFFFF),
              bad + "line number entries\n");
    EXPECT_EQ(WithU32(text + coff::section_header::kLineNumberOffset, 0xFFFFFFFE),
              bad + "line number entries\n");
    // The symbol table offset points far beyond the file.
    EXPECT_EQ(WithU32(coff::file_header::kSymbolTableOffset, 0xFFFFFFF0), bad + "object symbol\n");
    // The string table then lies far behind the file: there is none.
    EXPECT_EQ(WithU32(coff::file_header::kSymbolCount, 0xFFFFFFFF),
              "Error L3003:  No string table entry defined for symbol .file in objs/blink.obj\n");
    // The string table's size field claims far more bytes than remain.
    EXPECT_EQ(WithU32(l.stringTable, 0x7FFFFFFF), bad + "string table\n");
}

TEST_F(CorruptField, StringOffsetsOutsideTheTable) {
    const Layout l = Standard();
    // The name field of slot 5, LongLabelName, which holds a string-table offset.
    const std::size_t longName =
        l.symbolTable + 5 * coff::kSymbolSize + coff::symbol::kNameStringOffset;
    const std::string missing = "Error L3003:  Missing string table entry ";
    // Offsets 0 to 3 fall in the table's own size field, so they are reported as missing. The
    // message shows the offset in uppercase hex with at least four digits, so 3 gives 0003 and
    // 0xFFFFFFFF gives FFFFFFFF.
    EXPECT_EQ(WithU32(longName, 0), missing + "0000 in object file blink.obj\n");
    EXPECT_EQ(WithU32(longName, 3), missing + "0003 in object file blink.obj\n");
    EXPECT_EQ(WithU32(longName, 0x1234), missing + "1234 in object file blink.obj\n");
    EXPECT_EQ(WithU32(longName, 0xFFFFFFFF), missing + "FFFFFFFF in object file blink.obj\n");
    // Slot 1 is .file's auxiliary entry, which holds the source path offset.
    const std::size_t fileAux = l.symbolTable + coff::kSymbolSize + coff::file_aux::kStringOffset;
    EXPECT_EQ(WithU32(fileAux, 0x999), missing + "0999 in object file blink.obj\n");
    // Slot 19 is table's auxiliary entry, one past kTable.
    const std::size_t typeAux =
        l.symbolTable + (kTable + 1) * coff::kSymbolSize + coff::typed_aux::kStringOffset;
    EXPECT_EQ(WithU32(typeAux, 2), missing + "0002 in object file blink.obj\n");

    // A text whose terminator is missing at the end of the table: the
    // last string, LongLabelName at 0x20, loses its NUL.
    Layout cut;
    std::vector<std::uint8_t> bytes = StandardObject().Build(&cut);
    bytes.pop_back();
    // The size field is rewritten to match the shortened table, so the failure comes from the
    // missing terminator and not from truncation.
    platform::StoreLE32(&bytes[cut.stringTable], std::uint32_t(bytes.size() - cut.stringTable));
    EXPECT_EQ(Failure(bytes), missing + "0020 in object file blink.obj\n");

    // Without any string table.
    RawObject none = StandardObject();
    // With no table at all, the first lookup, .file's path, fails with its own message.
    none.writeStringTable = false;
    EXPECT_EQ(Failure(none.Build()),
              "Error L3003:  No string table entry defined for symbol .file in objs/blink.obj\n");
}

// Names of up to eight characters and no .file symbol need no string table, and the source path
// stays empty.
TEST_F(ObjectFileTest, ShortNamesNeedNoStringTable) {
    RawObject b;
    b.writeStringTable = false;
    b.AddSection({".text", 0, {1, 2}, false, 0, {}, {}});
    b.AddSymbol({"EIGHTCHR", 0, 1, coff::kClassExportedLabel, {}});
    b.AddSymbol({".text", 0, 1, coff::kClassSection, {SectionAux(2)}});
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build())) << err;
    EXPECT_EQ(object.GetSymbols()->GetAt(0)->GetName(), "EIGHTCHR");
    EXPECT_EQ(object.GetSourcePath(), "");
}

TEST_F(ObjectFileTest, OpenReadsTheFileAndReportsOpenFailures) {
    testsupport::TemporaryFolder folder;
    const std::vector<std::uint8_t> bytes = StandardObject().Build();
    folder.WriteFile("sub/blink.obj", std::string(bytes.begin(), bytes.end()));
    CObjectFile object;
    // Set so each open error carries the prefix "file sub\blink.obj".
    SetCurrentFile("sub\\blink.obj");
    testing::internal::CaptureStderr();
    // A path built with backslashes opens.
    EXPECT_TRUE(object.Open(folder.Path() + "\\sub\\blink.obj"));
    // A missing file and a directory each give one Cannot open line, two errors in all.
    EXPECT_FALSE(object.Open(folder.File("none.obj")));
    EXPECT_FALSE(object.Open(folder.File("sub")));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_TRUE(lines.starts_with("Error L3003, file sub\\blink.obj:  Cannot open ")) << lines;
    EXPECT_NE(lines.find("none.obj"), std::string::npos);
    EXPECT_EQ(GetErrorCount(), 2);
}

// Two objects placed and relocated as the link steps do it.
class RelocationTest : public ObjectFileTest {
protected:
    void SetUp() override {
        ObjectFileTest::SetUp();
        // Loaded under the name main.obj, which the map and debug rows show.
        ASSERT_TRUE(Load(main, StandardObject().Build(), "main.obj")) << err;
        RawObject lib;
        // A 4-byte .text that exports EXTERN at offset 2 and has one line entry at 0.
        lib.AddSection({".text", 0, {0x00, 0x00, 0x3F, 0x41}, false, 0, {}, {{0, 7}}});
        lib.AddSymbol({"EXTERN", 2, 1, coff::kClassExportedLabel, {}});
        lib.AddSymbol({".text", 0, 1, coff::kClassSection, {SectionAux(4)}});
        ASSERT_TRUE(Load(other, lib.Build(), "lib.obj")) << err;
    }

    // Places main's .text (10 bytes) at 0xE000, so it ends at 0xE00A where lib's .text starts.
    // main's .bss goes to 0x0300. Globals from both are collected and sorted by name before either
    // section is relocated. Each && skips the remaining steps once one returns a stopping Flow.
    bool Link() {
        main.GetSections()->GetAt(0)->SetAddress(0xE000);
        main.GetSections()->GetAt(1)->SetAddress(0x0300);
        other.GetSections()->GetAt(0)->SetAddress(0xE00A);
        testing::internal::CaptureStderr();
        bool ok =
            !ShouldStop(main.CollectGlobals(globals)) && !ShouldStop(other.CollectGlobals(globals));
        globals.Sort(CObjectSymbol::kCompareByName);
        ok = ok && !ShouldStop(main.GetSections()->GetAt(0)->Relocate(globals)) &&
             !ShouldStop(other.GetSections()->GetAt(0)->Relocate(globals));
        err = testing::internal::GetCapturedStderr();
        return ok;
    }

    // Reads a little-endian word of the first section's data, after any relocation applied to it.
    std::uint16_t Word(const CObjectFile& object, std::size_t offset) {
        return platform::LoadLE16(object.GetSections()->GetAt(0)->GetData() + offset);
    }

    // The standard object, owned by the list the debug writer walks.
    CArrayObjectFile objects;
    // Declared after objects, so the list exists when AddTo runs in this initializer.
    CObjectFile& main = AddTo(objects, kDependencyClass);
    CObjectFile other;
    CArrayObjectSymbol globals;

private:
    // The list takes ownership of the new object, and a reference to it is returned so the fixture
    // can use it as main while the list walks it for debug output.
    static CObjectFile& AddTo(CArrayObjectFile& list, std::uint8_t symbolClass) {
        list.Add(std::make_unique<CObjectFile>(symbolClass));
        return *list.GetAt(list.GetSize() - 1);
    }
};

TEST_F(RelocationTest, GlobalsAndSectionWordsMoveWithTheirSections) {
    ASSERT_TRUE(Link());
    EXPECT_EQ(err, "");
    // Only exported labels with a section are global. Uppercase names sort before lowercase ones,
    // so table comes last.
    EXPECT_EQ(Names(globals),
              (std::vector<std::string>{"EXTERN", "LongLabelName", "START", "table"}));
    EXPECT_EQ(globals.FindByName("START")->GetAddress(), 0xE000u);
    // table sits at 0x0208 in .bss, which is moved from 0x0200 to 0x0300, giving 0x0308.
    EXPECT_EQ(globals.FindByName("table")->GetAddress(), 0x0308u);
    // Offset 2 in lib's .text placed at 0xE00A gives 0xE00C.
    EXPECT_EQ(globals.FindByName("EXTERN")->GetAddress(), 0xE00Cu);
    EXPECT_EQ(globals.FindByName("nothing"), nullptr);
    // 0xF004 through the section symbol of .text: moved by 0xE000 - 0xF000.
    EXPECT_EQ(Word(main, 2), 0xE004);
    // An external reference gets the global's final address added.
    EXPECT_EQ(Word(main, 6), 0xE00C);
    // Line numbers moved with their section, once.
    main.GetSections()->GetAt(0)->SetAddress(0xE000);
    // 0xF004 moved by 0xE000 - 0xF000 is 0xE004. Setting the same address again leaves it there.
    EXPECT_EQ(main.GetSections()->GetAt(0)->GetLineNumbers()->GetAt(1)->GetAddress(), 0xE004u);
}

TEST_F(RelocationTest, SectionSymbolNeverTakesAGlobalOfTheSameName) {
    RawObject evil;
    // Exports a label named .text from a section called other, to compete with the real section
    // symbol.
    evil.AddSection({"other", 0, {0, 0, 0, 0}, false, 0, {}, {}});
    evil.AddSymbol({".text", 0x2, 1, coff::kClassExportedLabel, {}});
    evil.AddSymbol({"other", 0, 1, coff::kClassSection, {SectionAux(4)}});
    CObjectFile impostor;
    ASSERT_TRUE(Load(impostor, evil.Build(), "evil.obj")) << err;
    impostor.GetSections()->GetAt(0)->SetAddress(0x8000);

    RawObject b;
    // Words 0x0010 and 0x0020; one relocates through slot 0, the section symbol, and one through
    // index 0xFFFF.
    b.AddSection({".text",
                  0,
                  {0x10, 0x00, 0x20, 0x00},
                  false,
                  0,
                  {{0, 0, 0, 0x10}, {2, 0xFFFF, 0, 0x10}},
                  {}});
    b.AddSymbol({".text", 0, 1, coff::kClassSection, {SectionAux(4)}});
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build(), "sec.obj")) << err;
    object.GetSections()->GetAt(0)->SetAddress(0xF100);

    CArrayObjectSymbol table;
    ASSERT_EQ(impostor.CollectGlobals(table), Flow::GoOn);
    ASSERT_NE(table.FindByName(".text"), nullptr);
    ASSERT_EQ(object.GetSections()->GetAt(0)->Relocate(table), Flow::GoOn);
    // Both words move by the section's own shift, 0xF100 - 0, giving 0x0010 + 0xF100 and 0x0020 +
    // 0xF100, not by the impostor's global.
    EXPECT_EQ(Word(object, 0), 0xF110);
    EXPECT_EQ(Word(object, 2), 0xF120);
}

TEST_F(RelocationTest, BadEntriesAreReportedAndLeftAlone) {
    RawObject b;
    // The section covers 0x10 to 0x15 and is moved to 0x20, a shift of 0x10.
    b.AddSection({".text",
                  0x10,
                  {1, 0, 2, 0, 3, 0},
                  false,
                  0,
                  {{0x15, 0xFFFF, 0, 0x10}, // last byte: the word does not fit
                   {0x0F, 0xFFFF, 0, 0x10}, // before the section (wraps round)
                   {0x10, 9, 0, 0x10},      // no such symbol index
                   {0x12, 0, 0, 0x10},      // an external nobody defines
                   {0x14, 0xFFFF, 0, 0x10}},
                  {}});
    b.AddSymbol({"MISSING", 0, 0, coff::kClassExternalReference, {}});
    b.AddSymbol({".text", 0x10, 1, coff::kClassSection, {SectionAux(6)}});
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build(), "bad.obj")) << err;
    CObjectSection& section = *object.GetSections()->GetAt(0);
    section.SetAddress(0x20);
    CArrayObjectSymbol table;
    testing::internal::CaptureStderr();
    // Bad entries are reported and skipped; Relocate still returns GoOn.
    EXPECT_EQ(section.Relocate(table), Flow::GoOn);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error L3008, file bad.obj:  Corrupted address for symbol index 65535\n"
              "Error L3008, file bad.obj:  Corrupted address for symbol index 65535\n"
              "Error L3008, file bad.obj:  Unable to find symbol index 9\n"
              "Error L3008, file bad.obj:  Unable to find symbol MISSING\n");
    // The current file used in the messages is cleared again afterwards.
    EXPECT_EQ(GetCurrentFile(), "");
    const std::uint8_t* data = section.GetData();
    // Only the valid last entry changed: 3 + 0x10 = 0x13.
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 6),
              (std::vector<std::uint8_t>{1, 0, 2, 0, 0x13, 0}));
}

TEST_F(RelocationTest, GlobalOfAnEmptySectionIsReported) {
    RawObject b;
    b.AddSection({".text", 0, {}, false, 0, {}, {}});
    b.AddSymbol({"GONE", 0, 1, coff::kClassExportedLabel, {}});
    // Section 4 does not exist, and the message names the symbol.
    b.AddSymbol({"NOSEC", 0, 4, coff::kClassExportedLabel, {}});
    b.AddSymbol({".text", 0, 1, coff::kClassSection, {SectionAux(0)}});
    CObjectFile object;
    ASSERT_TRUE(Load(object, b.Build(), "empty.obj")) << err;
    CArrayObjectSymbol table;
    testing::internal::CaptureStderr();
    // The empty .text was dropped, so GONE has no section. Both symbols are reported, and the
    // table stays empty.
    EXPECT_EQ(object.CollectGlobals(table), Flow::GoOn);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error L3006, file empty.obj:  Could not find section .text\n"
              "Error L3006, file empty.obj:  Could not find section NOSEC\n");
    EXPECT_EQ(table.GetSize(), 0u);
}

TEST_F(RelocationTest, MapAndDebugRows) {
    ASSERT_TRUE(Link());
    COutputFile file;
    // The text shows globals first in name order, then in address order, and then main's .text row
    // with start E000, size 000A and the object name.
    globals.WriteMap(file);
    main.GetSections()->GetAt(0)->WriteMap(file);
    // Only main is in objects, so the debug sections come from blink.asm alone. buffer shows as
    // 0300 after .bss moved, and line addresses appear relocated.
    objects.WriteDebugInfo(file);
    EXPECT_EQ(file.GetText(),
              "GLOBAL SYMBOLS\r\n\r\n"
              "Addr  Name\r\n----  ----\r\n"
              "E00C  EXTERN\r\nE004  LongLabelName\r\nE000  START\r\n0308  table\r\n\r\n"
              "Addr  Name\r\n----  ----\r\n"
              "0308  table\r\nE000  START\r\nE004  LongLabelName\r\nE00C  EXTERN\r\n\r\n"
              "                      E000  000A  main.obj\r\n"
              "[SourceFiles]\r\nFileCount=1\r\nFile1=./blink.asm\r\n"
              "[Registers]\r\nLED,1,5\r\n"
              "[TypedLabels]\r\nbuffer,1,0300,0008,int[4]\r\ntable,1,0308,0004,struct point[2]\r\n"
              "[Dependencies]\r\n1,defs.h\r\n"
              "[LineNumbers]\r\nE000,1,12\r\nE004,1,13\r\n");
}

} // namespace

namespace {

// The assembler's writer and this reader agree: an object that tormexal
// wrote is read back field for field.
TEST(AssembledObject, ReadsWhatTheAssemblerWrote) {
    const std::string tormexal = testsupport::StagedProgram("tormexal");
    // Skips when the assembler is not present in the staging folder.
    if (!platform::GetFileStatus(tormexal).regular)
        GTEST_SKIP() << "tormexal is not built";
    testsupport::TemporaryFolder folder;
    // defs.h defines the register alias LED that shows up as a symbol.
    folder.WriteFile("defs.h", "LED     .equ    R5\n");
    folder.WriteFile("blink.asm", "        .include \"defs.h\"\n"
                                  "        .global START\n"
                                  "        .ref    EXTFN\n"
                                  "        .text\n"
                                  "START:  mov.w   #0280h,SP\n"
                                  "        call    #EXTFN\n"
                                  "loop:   jmp     loop\n"
                                  "table:  .word   loop, START\n"
                                  "        .data\n"
                                  "value:  .word   1234h\n"
                                  "        .bss    buf,8\n"
                                  "LongLabelName: nop\n");
    const testsupport::ProgramResult run =
        testsupport::RunProgram({tormexal, "-e93", "blink.asm"}, folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err << run.error;

    // Not a fixture test, so the shared state is reset by hand before and after.
    InitGlobals();
    CObjectFile object(kDependencyClass);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(object.Open(folder.File("blink.obj")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(object.GetSourcePath(), "./blink.asm");

    const CArrayObjectSection& sections = *object.GetSections();
    ASSERT_EQ(sections.GetSize(), 3u);
    const CObjectSection& text = *sections.GetAt(0);
    EXPECT_EQ(text.GetName(), ".text");
    // Words 0x0008 and 0x0000 at offsets 10 and 12 hold loop and START as written by the .word in
    // table.
    const std::vector<std::uint8_t> code{0x31, 0x40, 0x80, 0x02, 0xB0, 0x12, 0x00,
                                         0x00, 0xFF, 0x3F, 0x08, 0x00, 0x00, 0x00};
    ASSERT_EQ(text.GetSize(), code.size());
    EXPECT_EQ(std::vector<std::uint8_t>(text.GetData(), text.GetData() + code.size()), code);
    ASSERT_NE(text.GetLineNumbers(), nullptr);
    ASSERT_EQ(text.GetLineNumbers()->GetSize(), 3u);
    EXPECT_EQ(text.GetLineNumbers()->GetAt(0)->GetLine(), 5);
    EXPECT_EQ(text.GetLineNumbers()->GetAt(2)->GetAddress(), 8u);
    // Every relocation names a symbol the reader kept: the external or a
    // section symbol.
    ASSERT_NE(text.GetRelocations(), nullptr);
    ASSERT_EQ(text.GetRelocations()->GetSize(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CObjectSymbol* target =
            object.FindSymbolByIndex(text.GetRelocations()->GetAt(i)->GetSymbolIndex());
        ASSERT_NE(target, nullptr) << i;
        EXPECT_TRUE(target->GetName() == "EXTFN" || target->GetName() == ".text")
            << target->GetName();
    }
    EXPECT_EQ(sections.GetAt(1)->GetName(), ".data");
    // 1234h is stored little-endian, so byte 1 is 0x12.
    EXPECT_EQ(sections.GetAt(1)->GetData()[1], 0x12);
    EXPECT_EQ(sections.GetAt(2)->GetName(), ".bss");
    EXPECT_FALSE(sections.GetAt(2)->HasData());
    EXPECT_EQ(sections.GetAt(2)->GetNumber(), 3);

    const std::vector<std::string> names = Names(*object.GetSymbols());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
              (std::vector<std::string>{".file", "EXTFN", "LongLabelName", "START", "buf", "loop",
                                        "table", "value", "LED"}));
    // Only the end is checked, so any path prefix before defs.h passes.
    EXPECT_TRUE(names[9].ends_with("defs.h")) << names[9];
    const CObjectSymbol* buf = object.GetSymbols()->FindByName("buf");
    EXPECT_EQ(buf->GetSize(), 8u);
    EXPECT_EQ(buf->GetTypeText(), "a[8]b");
    EXPECT_EQ(buf->GetSection(), 3);
    EXPECT_TRUE(object.GetSymbols()->FindByName("START")->IsDefinedGlobal());
    EXPECT_EQ(object.GetSymbols()->FindByName("LED")->GetValue(), 5u);
    EXPECT_EQ(Names(*object.GetSectionSymbols()),
              (std::vector<std::string>{".text", ".data", ".bss"}));
    InitGlobals();
}

} // namespace
