// The SECTIONS directive's entry grammar and the section entries' own
// arithmetic, in process.
#include <gtest/gtest.h>

#include "linker/ArrayCommandSection.h"
#include "linker/DirectiveSECTIONS.h"

namespace {

// Feeds the lines to a fresh directive; false with the directive's error.
bool ParseDirective(const std::vector<std::string>& lines, CArrayCommandSection& entries,
                    std::string& error) {
    // Each entry records link.cmd as its source.
    CDirectiveSECTIONS directive(&entries, "link.cmd");
    directive.Begin();
    bool done = false;
    // Lines are numbered from 1 for the error text. The loop stops once the closing brace sets
    // done.
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        std::string line = lines[i];
        if (!directive.ProcessLine(line, &done, int(i + 1))) {
            error = directive.GetError();
            return false;
        }
    }
    // True only after a closing brace. Input that ends without one returns false with an empty
    // error.
    return done;
}

TEST(SectionsDirective, EntriesNameARangeOrAFixedAddress) {
    CArrayCommandSection entries;
    std::string error;
    // Names may touch the colon, several key=value pairs may follow, and entries may end on the
    // closing-brace line.
    ASSERT_TRUE(ParseDirective({"SECTIONS", "{", "  .text: load=ROM", "Int_Vect:load=0FFE0h",
                                ".data: run=RAM align=2 load=ROM, more",
                                ".const: load=RAM load=0200h", "last: load=RAM }"},
                               entries, error))
        << error;
    ASSERT_EQ(entries.GetSize(), 5u);
    const CCommandSection& text = *entries.GetAt(0);
    EXPECT_EQ(text.GetName(), ".text");
    EXPECT_EQ(text.GetSource(), "link.cmd");
    EXPECT_EQ(text.GetLoad(), "ROM");
    EXPECT_FALSE(text.IsFixed());
    EXPECT_EQ(text.GetStart(), CCommandSection::kNoStart);
    const CCommandSection& vectors = *entries.GetAt(1);
    EXPECT_TRUE(vectors.IsFixed());
    EXPECT_EQ(vectors.GetStart(), 0xFFE0u);
    // The load text for a number keeps its h suffix but not the leading 0 of 0FFE0h.
    EXPECT_EQ(vectors.GetLoad(), "FFE0h");
    // Other keys are ignored; a second load= replaces the first.
    EXPECT_EQ(entries.GetAt(2)->GetLoad(), "ROM");
    EXPECT_TRUE(entries.GetAt(3)->IsFixed());
    EXPECT_EQ(entries.GetAt(3)->GetStart(), 0x0200u);
    // The closing brace keeps the entry in progress.
    EXPECT_EQ(entries.GetAt(4)->GetLoad(), "RAM");
    EXPECT_EQ(entries.FindByName("Int_Vect"), &vectors);
    // Name lookup is case-sensitive.
    EXPECT_EQ(entries.FindByName("int_vect"), nullptr);
}

TEST(SectionsDirective, AnEntryWithoutLoadIsKeptForValidation) {
    CArrayCommandSection entries;
    std::string error;
    // An entry with no load= is still added, carrying its error for later checks.
    ASSERT_TRUE(ParseDirective({"SECTIONS {", ".text:", "}"}, entries, error)) << error;
    ASSERT_EQ(entries.GetSize(), 1u);
    EXPECT_FALSE(entries.GetAt(0)->IsLoadGiven());
    EXPECT_FALSE(entries.GetAt(0)->IsLoadDefined());
    EXPECT_EQ(entries.GetAt(0)->GetError(), "No defined load location");
}

struct SyntaxCase {
    std::vector<std::string> lines;
    std::string error;
};

class SectionsSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SectionsSyntax, FailsWithTheLineNumber) {
    CArrayCommandSection entries;
    std::string error;
    EXPECT_FALSE(ParseDirective(GetParam().lines, entries, error));
    EXPECT_EQ(error, GetParam().error);
}

// Most messages carry the 1-based line number passed to ProcessLine. The token-length error does
// not.
INSTANTIATE_TEST_SUITE_P(
    Errors, SectionsSyntax,
    ::testing::Values(
        SyntaxCase{{"SECT {"}, "Syntax error on line 1: Expected 'SECTIONS'"},
        SyntaxCase{{"SECTIONS x"}, "Syntax error on line 1: Expected '{'"},
        SyntaxCase{{"SECTIONS {", ": load=ROM"},
                   "Syntax error on line 2: Expected memory range name"},
        SyntaxCase{{"SECTIONS {", "", ".text load=ROM"}, "Syntax error on line 3: Expected ':'"},
        SyntaxCase{{"SECTIONS {", ".text: load ROM"}, "Syntax error on line 2: Expected '='"},
        SyntaxCase{{"SECTIONS {", ".text: load=99999999999h"},
                   "Syntax error on line 2: Could not convert value 99999999999h"},
        SyntaxCase{{"SECTIONS {", std::string(1024, 'x')}, "Token exceeds maximum size 1024"}));

TEST(CommandSection, FixedEntriesPackUpToTheEndOfTheAddressSpace) {
    CCommandSection entry("Int_Vect", "link.cmd");
    // A fixed entry hands out blocks back to back from its load address.
    entry.SetLoadAddress(0xFFE0);
    std::uint32_t address = 0;
    ASSERT_TRUE(entry.AllocateBlock(0x10, &address));
    EXPECT_EQ(address, 0xFFE0u);
    ASSERT_TRUE(entry.AllocateBlock(0x10, &address));
    EXPECT_EQ(address, 0xFFF0u);
    // 0xFFE0 plus two 16-byte blocks reaches 0x10000, so even one more byte does not fit.
    EXPECT_FALSE(entry.AllocateBlock(1, &address));
    EXPECT_EQ(entry.GetError(), "Allocation in section Int_Vect exceeds physical memory");
    // Sizes near 32 bits do not wrap past the check.
    CCommandSection huge("huge", "link.cmd");
    huge.SetLoadAddress(0x0200);
    // 0x0200 + 0xFFFFFFF0 would wrap to 0x01F0 in 32 bits, yet the block is still refused.
    EXPECT_FALSE(huge.AllocateBlock(0xFFFFFFF0u, &address));
}

TEST(CommandSection, EntriesWithoutBytesOverlapNothing) {
    CCommandSection a("a", "x");
    a.SetLoadAddress(0);
    // An entry that allocates nothing has size 0, so it is disjoint from any other entry in both
    // directions.
    ASSERT_TRUE(a.Allocate());
    CCommandSection b("b", "x");
    b.SetLoadAddress(0xF000);
    ASSERT_TRUE(b.Allocate());
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_TRUE(a.IsDisjoint(b));
    EXPECT_TRUE(b.IsDisjoint(a));
}

TEST(ArrayCommandSection, DefaultsPlaceBssTextAndData) {
    CArrayCommandSection entries;
    entries.Add(std::make_unique<CCommandSection>("old", "x"));
    // The existing entry is gone afterwards. Three defaults remain, in the order .bss, .text,
    // .data, and each gives (default) as its source.
    entries.AddDefaults();
    ASSERT_EQ(entries.GetSize(), 3u);
    const char* const expected[][2] = {{".bss", "RAM"}, {".text", "ROM"}, {".data", "ROM"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries.GetAt(i)->GetName(), expected[i][0]);
        EXPECT_EQ(entries.GetAt(i)->GetLoad(), expected[i][1]);
        EXPECT_EQ(entries.GetAt(i)->GetSource(), "(default)");
    }
}

} // namespace
