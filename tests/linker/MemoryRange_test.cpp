/*
 * Tests the MEMORY directive and the range list it fills. CDirectiveMEMORY reads the directive
 * line by line into a CArrayMemoryRange. Validate then checks the finished ranges and reports
 * through the linker's messages. CMemoryRange hands out addresses for blocks and writes the map's
 * memory table. Parsing and validation are separate steps, so a directive can parse yet fail
 * validation.
 */
#include "linker/MemoryRange.h"

#include <gtest/gtest.h>

#include <vector>

#include "linker/ArrayMemoryRange.h"
#include "linker/DirectiveMEMORY.h"
#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"

namespace {

// Parses "MEMORY {", the entry lines and "}" one line at a time, as the
// command-file reader hands them over. Result: true when the directive ended.
bool ParseMemory(const std::vector<std::string>& lines, CArrayMemoryRange& ranges,
                 std::string& error) {
    CDirectiveMEMORY directive(&ranges, "proj.cmd");
    directive.Begin();
    int lineNumber = 0;
    for (const std::string& text : lines) {
        std::string line = text;
        bool done = false;
        if (!directive.ProcessLine(line, &done, ++lineNumber)) {
            error = directive.GetError();
            return false;
        }
        if (done)
            return true;
    }
    // Running out of lines before the closing brace is a failure with this helper's own message,
    // not one from the directive.
    error = "no closing brace";
    return false;
}

bool ParseEntry(const std::string& entry, CArrayMemoryRange& ranges, std::string& error) {
    return ParseMemory({"MEMORY", "{", entry, "}"}, ranges, error);
}

struct EntryCase {
    const char* line;
    const char* name;
    std::uint16_t flags;
    std::uint32_t origin;
    std::uint32_t length;
    bool fillGiven;
    std::uint32_t fill;
};

TEST(MemoryDirective, EntriesGiveNameFlagsOriginLengthAndFill) {
    // Flags are bits R=1, W=2, X=4, I=8, so RX is 5 and an entry with no flag list gets all four,
    // 15. A number with an h suffix is hex; a plain number is decimal, so 1000 stays 1000. Keys
    // may be shortened to org/len or o/l and separated by spaces or commas. An unknown word is
    // skipped, and a repeated key keeps the later value, so o=12h wins. Without fill= the fill
    // stays 0xFFFF.
    const EntryCase cases[] = {
        {"ROM(RX): origin=0F000h length=01000h", "ROM", 1 | 4, 0xF000, 0x1000, false, 0xFFFF},
        {"ROM: origin=0F000h length=1000h", "ROM", 15, 0xF000, 0x1000, false, 0xFFFF},
        {"ROM(RWIXR): origin=0F000h length=1000h", "ROM", 15, 0xF000, 0x1000, false, 0xFFFF},
        {"RAM(W):org=200h,len=256 fill=0FFh", "RAM", 2, 0x200, 256, true, 0xFF},
        {"X(I) : o = 10h l = 20h junk o=12h", "X", 8, 0x12, 0x20, false, 0xFFFF},
        {"RAM(RW): origin=00200h length=1000", "RAM", 3, 0x200, 1000, false, 0xFFFF},
    };
    for (const EntryCase& c : cases) {
        CArrayMemoryRange ranges;
        std::string error;
        ASSERT_TRUE(ParseEntry(c.line, ranges, error)) << c.line << ": " << error;
        ASSERT_EQ(ranges.GetSize(), 1u) << c.line;
        const CMemoryRange& range = *ranges.GetAt(0);
        EXPECT_EQ(range.GetName(), c.name) << c.line;
        EXPECT_EQ(range.GetSource(), "proj.cmd");
        EXPECT_EQ(range.GetFlags(), c.flags) << c.line;
        EXPECT_EQ(range.GetOrigin(), c.origin) << c.line;
        // A new range has nothing allocated yet, so its next free address is its origin.
        EXPECT_EQ(range.GetNextFree(), c.origin) << c.line;
        EXPECT_EQ(range.GetLength(), c.length) << c.line;
        EXPECT_EQ(range.IsFillGiven(), c.fillGiven) << c.line;
        EXPECT_EQ(range.GetFill(), c.fill) << c.line;
    }
}

TEST(MemoryDirective, SyntaxErrorsNameTheLine) {
    // A hex value must start with a digit, so F000h fails where 0F000h parses. Flags are upper
    // case only, empty parentheses meet ')' as a flag, and a C-style comment is not skipped.
    const std::pair<const char*, const char*> cases[] = {
        {"ROM(RR): origin=0F000h", "Syntax error on line 3: Duplicate flag R"},
        {"ROM(rw): origin=0F000h", "Syntax error on line 3: Unexpected flag r"},
        {"ROM(): origin=0F000h", "Syntax error on line 3: Unexpected flag )"},
        {"ROM origin=0F000h", "Syntax error on line 3: Expected ':' or '('"},
        {"ROM(RX) origin=0F000h", "Syntax error on line 3: Expected ':'"},
        {"ROM(RX:", "Syntax error on line 3: Expected ')'"},
        {"ROM: origin 0F000h", "Syntax error on line 3: Expected '='"},
        {"ROM: origin=F000h", "Syntax error on line 3: Unable to parse origin value F000h"},
        {"ROM: length=xyz", "Syntax error on line 3: Unable to parse length value xyz"},
        {"ROM: fill=99999999999", "Syntax error on line 3: Unable to parse fill value 99999999999"},
        {"(RX): origin=0F000h", "Syntax error on line 3: Expected memory range name"},
        {"/* boot */", "Syntax error on line 3: Expected ':' or '('"},
    };
    for (const auto& [line, message] : cases) {
        CArrayMemoryRange ranges;
        std::string error;
        EXPECT_FALSE(ParseEntry(line, ranges, error)) << line;
        EXPECT_EQ(error, message) << line;
        EXPECT_EQ(ranges.GetSize(), 0u) << line;
    }
    CArrayMemoryRange ranges;
    std::string error;
    EXPECT_TRUE(ParseMemory({"MEMORYX {", "}"}, ranges, error));
    EXPECT_FALSE(ParseMemory({"MEMORY", "ROM"}, ranges, error));
    EXPECT_EQ(error, "Syntax error on line 2: Expected '{'");
    EXPECT_FALSE(ParseMemory({"MEMRY {"}, ranges, error));
    EXPECT_EQ(error, "Syntax error on line 1: Expected 'MEMORY'");
}

TEST(MemoryDirective, BracesMayShareLinesAndLeaveTheRestOfTheLine) {
    CArrayMemoryRange ranges;
    CDirectiveMEMORY directive(&ranges, "proj.cmd");
    directive.Begin();
    bool done = false;
    std::string first = "MEMORY{";
    ASSERT_TRUE(directive.ProcessLine(first, &done, 1));
    EXPECT_FALSE(done);
    std::string second = "ROM(RX):origin=0F000h length=1000h} a.obj -m";
    ASSERT_TRUE(directive.ProcessLine(second, &done, 2));
    EXPECT_TRUE(done);
    // ProcessLine rewrites the line to the text after the closing brace, so the caller can go on
    // reading file names and options from it.
    EXPECT_EQ(second, " a.obj -m");
    ASSERT_EQ(ranges.GetSize(), 1u);
    EXPECT_EQ(ranges.GetAt(0)->GetLength(), 0x1000u);

    // Ranges finished before a failing entry stay in the list.
    CArrayMemoryRange partial;
    std::string error;
    EXPECT_FALSE(ParseMemory({"MEMORY {", "A: o=0 l=2", "B(Q): o=4 l=2", "}"}, partial, error));
    ASSERT_EQ(partial.GetSize(), 1u);
    EXPECT_EQ(partial.GetAt(0)->GetName(), "A");
}

TEST(MemoryDirective, TokenOf1023CharactersIsTheLongestAccepted) {
    CArrayMemoryRange ranges;
    std::string error;
    // A name of 1023 characters parses. One more character ends parsing with the token-size
    // message rather than a syntax error.
    EXPECT_TRUE(ParseEntry(std::string(1023, 'N') + ": o=0 l=2", ranges, error)) << error;
    EXPECT_FALSE(ParseEntry(std::string(1024, 'N') + ": o=0 l=2", ranges, error));
    EXPECT_EQ(error, "Token exceeds maximum size 1024");
}

TEST(MemoryDirective, EmptyDirectiveLeavesNoRanges) {
    CArrayMemoryRange ranges;
    std::string error;
    EXPECT_TRUE(ParseMemory({"MEMORY { }"}, ranges, error)) << error;
    EXPECT_EQ(ranges.GetSize(), 0u);
}

class MemoryValidation : public testing::Test {
protected:
    // Validate reports through the linker's messages, so the global counters are reset around each
    // test.
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }

    // Validation of the ranges that the entries give; the console lines.
    std::string Validate(const std::vector<std::string>& entries, bool expectValid) {
        std::vector<std::string> lines{"MEMORY {"};
        lines.insert(lines.end(), entries.begin(), entries.end());
        lines.push_back("}");
        CArrayMemoryRange ranges;
        std::string error;
        // Each case must parse cleanly, since only validation is meant to fail; its console output
        // is returned for comparison.
        EXPECT_TRUE(ParseMemory(lines, ranges, error)) << error;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ranges.Validate(), expectValid);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(MemoryValidation, ReasonsAndConflicts) {
    // Each set yields a single line, so validation stops at its first problem. An empty value
    // ("origin=") counts as no origin, and an odd origin is not word-aligned. The end is
    // exclusive, so F000+1001 reaches 10001, past 10000. In the A/B set, B's origin 9 is odd, but
    // its overlap with A's 0..F is found first.
    const std::pair<std::vector<std::string>, const char*> invalid[] = {
        {{"ROM: length=100h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (No defined origin)\n"},
        {{"ROM: origin="},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (No defined origin)\n"},
        {{"ROM: origin=0F000h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (No defined length)\n"},
        {{"ROM: origin=0F001h length=100h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (Not word-aligned)\n"},
        {{"ROM: origin=0F000h length=1001h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (Exceeds physical memory)\n"},
        // No 32-bit wrap: a huge length does not come round to a small end.
        {{"ROM: origin=0F000h length=0FFFFF000h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (Exceeds physical memory)\n"},
        {{"ROM: origin=10000h length=0"},
         "Error L3004:  MEMORY directive ROM in proj.cmd invalid (Exceeds physical memory)\n"},
        {{"ROM: o=0F000h l=100h", "ROM: o=0E000h l=100h"},
         "Error L3004:  MEMORY directive ROM in proj.cmd same name as ROM in proj.cmd\n"},
        {{"RAM: o=0200h l=100h", "STACK: o=02FEh l=2"},
         "Error L3004:  MEMORY directive RAM in proj.cmd overlaps STACK in proj.cmd\n"},
        // A later range is compared before it is validated itself.
        {{"A: o=0 l=10h", "B: o=9 l=2"},
         "Error L3004:  MEMORY directive A in proj.cmd overlaps B in proj.cmd\n"},
    };
    for (const auto& [entries, message] : invalid)
        EXPECT_EQ(Validate(entries, false), message) << entries[0];

    // Names compare with case, so ROM and rom coexist. FF00+100 ends exactly at 10000 and is
    // valid, and MORE at 300 only touches RAM's end at 2FF.
    EXPECT_EQ(Validate({"ROM: o=0FF00h l=100h", "rom: o=0E000h l=100h"}, true), "");
    EXPECT_EQ(Validate({"RAM: o=0200h l=100h", "MORE: o=0300h l=2"}, true), "");
    // An empty range overlaps nothing, not even a range around it.
    EXPECT_EQ(Validate({"RAM: o=0200h l=100h", "NONE: o=0210h l=0", "ZERO: o=0 l=0"}, true), "");
}

TEST(MemoryRanges, DefaultsFindByNameAndTakeAll) {
    CArrayMemoryRange ranges;
    // AddDefaults gives ROM at F000 and RAM at 200, both with every flag and "(default)" as
    // source.
    ranges.AddDefaults();
    ASSERT_EQ(ranges.GetSize(), 2u);
    const CMemoryRange* rom = ranges.FindByName("ROM");
    ASSERT_NE(rom, nullptr);
    EXPECT_EQ(rom->GetOrigin(), 0xF000u);
    EXPECT_EQ(rom->GetLength(), 0x1000u);
    EXPECT_EQ(rom->GetSource(), "(default)");
    EXPECT_EQ(rom->GetFlags(), CMemoryRange::kAllFlags);
    EXPECT_EQ(ranges.FindByName("RAM")->GetOrigin(), 0x200u);
    // FindByName is case-sensitive and gives nullptr when no range matches.
    EXPECT_EQ(ranges.FindByName("rom"), nullptr);

    CArrayMemoryRange all;
    all.Add(std::make_unique<CMemoryRange>("FIRST", "a.cmd"));
    // TakeAll moves every range from the argument to the end of this list in order, leaving the
    // argument empty.
    all.TakeAll(ranges);
    EXPECT_EQ(ranges.GetSize(), 0u);
    ASSERT_EQ(all.GetSize(), 3u);
    EXPECT_EQ(all.GetAt(1)->GetName(), "ROM");
    EXPECT_EQ(all.GetAt(2)->GetName(), "RAM");
}

TEST(MemoryRanges, AllocationStartsEveryBlockEvenAndStopsAtTheEnd) {
    CMemoryRange rom("ROM", "proj.cmd");
    rom.SetOrigin(0xF000);
    rom.SetLength(0x1000);
    std::uint32_t address = 1;
    ASSERT_TRUE(rom.Allocate(0x13, &address));
    // The first block starts at the origin and moves the next free address to F013.
    EXPECT_EQ(address, 0xF000u);
    // Nothing to place: the next free address as it is.
    ASSERT_TRUE(rom.Allocate(0, &address));
    EXPECT_EQ(address, 0xF013u);
    // One fill byte, then the block at the even address.
    EXPECT_FALSE(rom.Allocate(0xFED, &address));
    ASSERT_TRUE(rom.Allocate(0xFEC, &address));
    EXPECT_EQ(address, 0xF014u);
    EXPECT_EQ(rom.GetNextFree(), 0x10000u);
    EXPECT_FALSE(rom.Allocate(1, &address));
    // A failed allocation sets the address to 0 and leaves a message naming the range and its
    // source.
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(rom.GetError(), "Allocation exceeds MEMORY directive ROM in proj.cmd");
    // A size that would wrap a 32-bit sum is refused too.
    EXPECT_FALSE(rom.Allocate(0xFFFFFFFFu, &address));
    // The refused request leaves the next free address at 10000.
    EXPECT_EQ(rom.GetNextFree(), 0x10000u);
}

TEST(MemoryRanges, ContainmentOfPlacedBlocks) {
    CArrayMemoryRange ranges;
    ranges.AddDefaults();
    // With the defaults, ROM spans F000..FFFF and RAM 200..2FF. A block of size 0 passes wherever
    // it lies, and a block ending exactly at 10000 fits.
    EXPECT_TRUE(ranges.CheckContains(0xF000, 0x1000));
    EXPECT_TRUE(ranges.CheckContains(0xE000, 0));
    EXPECT_TRUE(ranges.CheckContains(0x0200, 2));
    // FFF0+20 ends at 10010, past ROM's end. EFFE+4 starts before F000 but reaches into ROM.
    // E000+10 touches no range.
    EXPECT_FALSE(ranges.CheckContains(0xFFF0, 0x20));
    EXPECT_EQ(ranges.GetError(), "overlaps end of MEMORY range ROM");
    EXPECT_FALSE(ranges.CheckContains(0xEFFE, 4));
    EXPECT_EQ(ranges.GetError(), "overlaps beginning of MEMORY range ROM");
    EXPECT_FALSE(ranges.CheckContains(0xE000, 0x10));
    EXPECT_EQ(ranges.GetError(), "not contained in any defined MEMORY range");
    // FFFFFFF0+20 would wrap to 10 in 32 bits, but it is still reported as outside every range.
    EXPECT_FALSE(ranges.CheckContains(0xFFFFFFF0u, 0x20));
    EXPECT_EQ(ranges.GetError(), "not contained in any defined MEMORY range");
}

TEST(MemoryRanges, MapBlockShowsAttributesAndFill) {
    CArrayMemoryRange ranges;
    ranges.AddDefaults();
    std::string error;
    ASSERT_TRUE(
        ParseMemory({"MEMORY {", "FLASH(XR): o=0E000h l=1000h fill=0FFh", "}"}, ranges, error))
        << error;
    COutputFile file;
    // The defaults come first because AddDefaults ran before parsing, and parsing appends. Each
    // row right-aligns the name in 20 columns and gives origin and size as four hex digits. Flags
    // show as R, W, I, X in fixed places, with spaces for missing ones, so XR prints "R  X". Fill
    // stays blank unless fill= was given, and lines end in CR LF.
    ranges.WriteMap(file);
    EXPECT_EQ(file.GetText(), "MEMORY CONFIGURATION\r\n"
                              "\r\n"
                              "                Name  Orig  Size  Attr  Fill\r\n"
                              "    ----------------  ----  ----  ----  ----\r\n"
                              "                 ROM  F000  1000  RWIX      \r\n"
                              "                 RAM  0200  0100  RWIX      \r\n"
                              "               FLASH  E000  1000  R  X  00FF\r\n"
                              "\r\n");
}

} // namespace
