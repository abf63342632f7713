#include "project/ConfigSegment.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

namespace {

// One row of the grammar table: the text written to t.cfg, whether Load should succeed, and what
// GetError and FormatText must give afterwards.
struct GrammarCase {
    const char* title;
    const char* text;
    bool ok;
    // Expected error with "@" standing for the file's path.
    const char* error;
    // The blocks read, as Save would write them.
    const char* blocks;
};

// Replaces each '@' with path, so "in file @" with path /t/t.cfg gives "in file /t/t.cfg"; text
// without '@' comes back unchanged.
std::string WithPath(const std::string& text, const std::string& path) {
    std::string out;
    for (char c : text) {
        if (c == '@')
            out += path;
        else
            out += c;
    }
    return out;
}

const GrammarCase kGrammarCases[] = {
    {"plain block", "MEMORY\n{\nROM(RX): origin=0F000h length=01000h\n}\n", true, "",
     "MEMORY\n{\n     ROM(RX):   origin=0F000h     length=01000h  \n}\n"},
    {"comment before the name", "/* memory map */ MEMORY\n{\n}\n", true, "", "MEMORY\n{\n}\n"},
    {"two comments on a line", "a /* x */ b /* y */ c\n{}\n", true, "", "a  b  c\n{\n}\n"},
    {"comment only lines and blank lines", "\n  /* only */  \n\nS\n{\n}\n", true, "", "S\n{\n}\n"},
    {"close before open", "MEMORY\n*/ x /*\n", false,
     "Mismatched comment set in line '*/ x /*' in file @", ""},
    {"open without close", "MEMORY /* x\n", false,
     "Mismatched comment set in line 'MEMORY /* x' in file @", ""},
    {"close without open", "MEMORY */\n", false,
     "Mismatched comment set in line 'MEMORY */' in file @", ""},
    {"missing brace", "MEMORY\nROM: origin=1\n}\n", false,
     "Missing expected '{' in ROM: origin=1 in file @", ""},
    {"items on the brace lines", "M\n{ A: x=1\nB: y=2 }\n", true, "",
     "M\n{\n           A:        x=1       \n           B:        y=2       \n}\n"},
    {"text after the closing brace", "M\n{\nA: x=1 } trailing\n", false,
     "Unexpected characters following '}' in A: x=1 } trailing in file @", ""},
    {"item without colon", "M\n{\nROM origin=1\n}\n", false,
     "Missing ':' in item definition ROM origin=1 in file @", ""},
    {"attributes without equals", "M\n{\nROM: junk\n}\n", false,
     "Unexpected trailing characters in item definition  junk in file @", ""},
    {"trailing word after a pair", "M\n{\nROM: a=1 junk\n}\n", false,
     "Unexpected trailing characters in item definition junk in file @", ""},
    {"name and brace on one line", "MEMORY {\n{\n}\n", true, "", "MEMORY {\n{\n}\n"},
    {"file ends inside a block", "M\n{\nA: x=1\n", false, "Malformed file structure in @", ""},
    {"header line ends a whole-file load", "A\n{\n}\n[P]\nB\n{\n}\n", true, "", "A\n{\n}\n"},
    {"header line inside a block", "A\n{\n[P]\n}\n", false, "Malformed file structure in @", ""},
    {"blocks before a failure stay", "A\n{\n}\nB\n{\nbad\n", false,
     "Missing ':' in item definition bad in file @", "A\n{\n}\n"},
    {"CR LF lines", "A\r\n{\r\nI: k=v\r\n}\r\n", true, "",
     "A\n{\n           I:        k=v       \n}\n"},
    {"item without attributes", "A\n{\nI:\n}\n", true, "", "A\n{\n           I:\n}\n"},
};

// Runs one test per row of kGrammarCases, each in a temporary folder of its own.
class ConfigGrammarTest : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(ConfigGrammarTest, ReadsBlocksOrReportsTheExactMessage) {
    const GrammarCase& c = GetParam();
    testsupport::TemporaryFolder folder;
    folder.WriteFile("t.cfg", c.text);
    const std::string path = folder.File("t.cfg");
    CConfigSegment segment;
    EXPECT_EQ(segment.Load(path), c.ok);
    std::string error;
    // After a successful load GetError gives "No error"; after a failure it gives the row's
    // message with the file's path in it.
    error = segment.GetError();
    EXPECT_EQ(error, c.ok ? std::string("No error") : WithPath(c.error, path));
    EXPECT_EQ(segment.FormatText(), c.blocks);
}

// gtest names may hold only letters, digits and '_', so every other character of the title becomes
// '_': "CR LF lines" gives "CR_LF_lines". The cast to unsigned char keeps isalnum defined for
// bytes above 127.
INSTANTIATE_TEST_SUITE_P(Table, ConfigGrammarTest, ::testing::ValuesIn(kGrammarCases),
                         [](const ::testing::TestParamInfo<GrammarCase>& info) {
                             std::string name;
                             for (const char* p = info.param.title; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(ConfigItemTest, AttributeSpellingsGiveTheSamePairs) {
    // Blanks around '=', tabs and trailing blanks all give the same two pairs in the same order.
    for (const char* text : {"R: origin=0200h length=0800h", "R: origin = 0200h  length=0800h",
                             "R:\torigin=0200h\tlength=0800h  "}) {
        CConfigItem item;
        ASSERT_TRUE(item.Parse(text)) << text;
        EXPECT_EQ(item.GetName(), "R");
        const std::vector<std::pair<std::string, std::string>> expected = {{"origin", "0200h"},
                                                                           {"length", "0800h"}};
        EXPECT_EQ(item.GetAttributes(), expected) << text;
    }
    CConfigItem item;
    // The name is trimmed of outer blanks, and a value runs from the first '=', so "a=b=c" gives a
    // the value "b=c"; "e=" gives e an empty value.
    ASSERT_TRUE(item.Parse("  spaced name  : a=b=c e= "));
    EXPECT_EQ(item.GetName(), "spaced name");
    std::string value = "untouched";
    EXPECT_TRUE(item.GetAttribute("a", value));
    EXPECT_EQ(value, "b=c");
    EXPECT_TRUE(item.GetAttribute("e", value));
    EXPECT_EQ(value, "");
    value = "untouched";
    // Keys match case-sensitively, and a failed lookup leaves value as it was.
    EXPECT_FALSE(item.GetAttribute("A", value));
    EXPECT_EQ(value, "untouched");

    CConfigItem empty;
    EXPECT_FALSE(empty.Parse(""));
    std::string error;
    error = empty.GetError();
    EXPECT_EQ(error, "Missing item definition");
    // Reading the error clears it, so a second GetError returns an empty string.
    error = empty.GetError();
    EXPECT_EQ(error, "");
}

TEST(ConfigItemTest, AttributesAreWrittenInTheTablesBucketOrder) {
    CConfigItem item;
    item.SetName("ROM(RX)");
    // length is set before origin yet written after it: FormatLine follows the order of the
    // table's buckets, not the order of setting.
    item.SetAttribute("length", "01000h");
    item.SetAttribute("origin", "0F000h");
    EXPECT_EQ(item.FormatLine(), "     ROM(RX):   origin=0F000h     length=01000h  \n");
    item.SetAttribute("fill", "0FFFFh");
    item.SetAttribute("origin", "0E000h"); // replacing keeps the place
    // The new key fill lands ahead of both older keys.
    EXPECT_EQ(item.FormatLine(),
              "     ROM(RX):     fill=0FFFFh     origin=0E000h     length=01000h  \n");

    // "run" shares the bucket of "origin": the newer key comes first, and a
    // copy made pair by pair turns a bucket round.
    CConfigItem shared;
    shared.SetName("X");
    shared.SetAttribute("origin", "1");
    shared.SetAttribute("run", "2");
    EXPECT_EQ(shared.FormatLine(), "           X:      run=2          origin=1       \n");
    EXPECT_EQ(shared.Clone()->FormatLine(), "           X:   origin=1             run=2       \n");

    std::string custom;
    // Format takes three printf formats, one for the name, one for each key and one for each
    // value, and puts ':' after the name and '=' between key and value. "[%-6s]" pads fill to
    // "[fill  ]", and "%3s|%%" writes "0FFFFh|%".
    item.Format(custom, "<%s>", "[%-6s]", "%3s|%%");
    EXPECT_EQ(custom, "<ROM(RX)>:[fill  ]=0FFFFh|%[origin]=0E000h|%[length]=01000h|%");
}

TEST(ConfigSegmentTest, SectionLoadsReadOnlyTheirOwnLines) {
    testsupport::TemporaryFolder folder;
    // Before lies ahead of any header, A under [P1] and B under [P2].
    folder.WriteFile("defs.cfg", "Before\n{\n}\n[P1]\nA\n{\nI: k=1\n}\n[P2]\nB\n{\n}\n");
    const std::string path = folder.File("defs.cfg");

    CConfigSegment p1;
    ASSERT_TRUE(p1.Load(path, "P1"));
    EXPECT_EQ(p1.FormatText(), "A\n{\n           I:        k=1       \n}\n");
    // A second load into the same segment appends, so after [P2] both A and B are there, with B
    // second.
    ASSERT_TRUE(p1.Load(path, "P2")); // blocks accumulate
    EXPECT_EQ(p1.GetBlocks().GetSize(), 2);
    EXPECT_EQ(p1.GetBlocks().GetAt(1)->GetName(), "B");

    CConfigSegment missing;
    // A section name that differs only in case matches no header; Load still succeeds, with no
    // blocks.
    EXPECT_TRUE(missing.Load(path, "p1")) << "section names match exactly";
    EXPECT_EQ(missing.GetBlocks().GetSize(), 0);

    CConfigSegment find;
    // FindBlock gives the block or nullptr; its error names the file and, when a section is given,
    // the section too.
    EXPECT_NE(find.FindBlock(path, "P1", "A"), nullptr);
    EXPECT_EQ(find.FindBlock(path, "P1", "MEMORY"), nullptr);
    std::string error;
    error = find.GetError();
    EXPECT_EQ(error, "Could not find block MEMORY in " + path + " under [P1]");
    CConfigSegment whole;
    // Without a section the file is read as a whole, which stops at the first header line; only
    // Before is read, so A, under [P1], is not found.
    EXPECT_EQ(whole.FindBlock(path, "", "A"), nullptr);
    error = whole.GetError();
    EXPECT_EQ(error, "Could not find block A in " + path);
}

TEST(ConfigSegmentTest, ALoadLeftOpenRefusesFurtherLoads) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("open.cfg", "M\n{\n");
    folder.WriteFile("good.cfg", "G\n{\n}\n");
    CConfigSegment segment;
    // open.cfg ends inside block M, so its load fails and M stays unfinished in the segment.
    EXPECT_FALSE(segment.Load(folder.File("open.cfg")));
    // A well-formed file is refused as well, and the error names the lingering block and the file
    // being loaded.
    EXPECT_FALSE(segment.Load(folder.File("good.cfg")));
    std::string error;
    error = segment.GetError();
    EXPECT_EQ(error, "Lingering block M while loading " + folder.File("good.cfg"));

    CConfigSegment absent;
    EXPECT_FALSE(absent.Load(folder.File("none.cfg")));
    error = absent.GetError();
    // For a missing file or a folder, the error is the path, then ": ", then the system's text for
    // the failure.
    EXPECT_EQ(error, folder.File("none.cfg") + ": No such file or directory");
    EXPECT_FALSE(absent.Load(folder.Path()));
    error = absent.GetError();
    EXPECT_EQ(error, folder.Path() + ": Is a directory");
}

TEST(ConfigSegmentTest, SaveReplacesTheWholeFileAndReadsBackTheSame) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("out.cmd", "[Old]\nstale\n{\n}\nmore old text\n");
    CConfigSegment segment;
    auto block = segment.CreateBlock("MEMORY");
    auto item = block->CreateItem();
    item->SetName("RAM(RW)");
    item->SetAttribute("origin", "0200h");
    item->SetAttribute("length", "0800h");
    block->AddItem(std::move(item));
    segment.GetBlocks().Add(std::move(block));
    const std::string path = folder.File("out.cmd");
    ASSERT_TRUE(segment.Save(path, "MSP430F149"));
    const std::string written = folder.ReadFile("out.cmd");
    // Save writes the "[MSP430F149]" header first, and nothing of the old file remains.
    EXPECT_EQ(written,
              "[MSP430F149]\nMEMORY\n{\n     RAM(RW):   origin=0200h      length=0800h   \n}\n");

    CConfigSegment again;
    ASSERT_TRUE(again.Load(path, "MSP430F149"));
    // Loading that section back and formatting it with the same name reproduces the file byte for
    // byte.
    EXPECT_EQ(again.FormatText("MSP430F149"), written);

    // A save into a missing folder fails with the system's text for the missing path.
    EXPECT_FALSE(segment.Save(folder.File("no/such/folder/x.cmd")));
    std::string error;
    error = segment.GetError();
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(ConfigBlockTest, ConsumeMovesItemsAndCloneCopiesThem) {
    CConfigBlock memory("MEMORY");
    bool closed = false;
    // AddLine sets closed once the line holding "}" has been read.
    ASSERT_TRUE(memory.AddLine("{", &closed));
    ASSERT_TRUE(memory.AddLine("A: x=1", &closed));
    EXPECT_FALSE(closed);
    ASSERT_TRUE(memory.AddLine("}", &closed));
    EXPECT_TRUE(closed);

    auto clone = memory.Clone();
    // A clone copies the name and the items but not the brace state, so it counts as a block whose
    // "{" has not been read.
    EXPECT_FALSE(clone->HasSeenBrace());
    EXPECT_EQ(clone->FormatText(), memory.FormatText());
    auto other = std::make_unique<CConfigBlock>("RENAMED");
    auto item = other->CreateItem();
    item->SetName("B");
    other->AddItem(std::move(item));
    // Consume appends the items of other to memory. With 1 the block also takes other's name; with
    // 0, as in the next call, it keeps its own.
    ASSERT_TRUE(memory.Consume(std::move(other), 1));
    EXPECT_EQ(memory.GetName(), "RENAMED");
    EXPECT_EQ(memory.GetItems().GetSize(), 2);
    EXPECT_EQ(memory.GetItems().GetAt(1)->GetName(), "B");
    ASSERT_TRUE(memory.Consume(std::move(clone), 0));
    EXPECT_EQ(memory.GetName(), "RENAMED");
    EXPECT_EQ(memory.GetItems().GetSize(), 3);

    // A null block is refused with an error instead of being used.
    EXPECT_FALSE(memory.Consume(nullptr, 1));
    std::string error;
    error = memory.GetError();
    EXPECT_EQ(error, "Passed NULL pBlock to CConfigBlock::Consume.  Contact program vendor");

    CArrayConfigItem& items = memory.GetItems();
    CConfigItem* first = items.FindByName("A");
    ASSERT_NE(first, nullptr);
    // Remove hands back ownership of that very item; a second Remove of the same pointer finds
    // nothing and returns nullptr.
    auto taken = items.Remove(first);
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(items.Remove(first), nullptr);
    EXPECT_EQ(items.GetSize(), 2);
}

// Every value the linker-options dialogs can produce (names of at most 8
// characters with access letters, numbers as "0%04lXh", loads that are range
// names or numbers) is written so that it reads back as the same item.
TEST(ConfigSegmentTest, WhatTheDialogsProduceReadsBackUnchanged) {
    struct Item {
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    // The names include odd shapes: "()", a blank inside, an unclosed "(", and eight letters
    // before the access letters.
    const std::vector<Item> memory = {
        {"NoName(RWIX)", {{"origin", "0F000h"}, {"length", "00100h"}}},
        {"RAM(RW)", {{"origin", "00200h"}, {"length", "00800h"}}},
        {"()", {{"origin", "00000h"}, {"length", "0FFFFh"}}},
        {"my ram(RX)", {{"origin", "01100h"}, {"length", "0EF00h"}}},
        {"ROM(RX", {{"origin", "0E000h"}, {"length", "01FE0h"}}},
        {"ABCDEFGH(RWIX)", {{"origin", "0FFE0h"}, {"length", "00020h"}}},
    };
    // Loads are given as range names, as numbers and as "(None)".
    const std::vector<Item> sections = {
        {".bss", {{"load", "RAM"}}},        {".text", {{"load", "ROM"}}},
        {"Int_Vect", {{"load", "0FFE0h"}}}, {"NoName", {{"load", "00200h"}}},
        {".x y", {{"load", "(None)"}}},     {"ABCDEFGH", {{"load", "ABCDEFGH"}}},
    };
    CConfigSegment segment;
    for (const auto& [blockName, items] :
         {std::pair{"MEMORY", memory}, std::pair{"SECTIONS", sections}}) {
        auto block = segment.CreateBlock(blockName);
        for (const Item& wanted : items) {
            auto item = block->CreateItem();
            item->SetName(wanted.name);
            for (const auto& [key, value] : wanted.attributes)
                item->SetAttribute(key, value);
            block->AddItem(std::move(item));
        }
        segment.GetBlocks().Add(std::move(block));
    }
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("project.cmd");
    ASSERT_TRUE(segment.Save(path)) << segment.GetError();
    CConfigSegment again;
    ASSERT_TRUE(again.Load(path)) << again.GetError();
    ASSERT_EQ(again.GetBlocks().GetSize(), 2);
    for (int b = 0; b < 2; ++b) {
        const CArrayConfigItem& read = again.GetBlocks().GetAt(b)->GetItems();
        const std::vector<Item>& written = b == 0 ? memory : sections;
        ASSERT_EQ(read.GetSize(), int(written.size()));
        for (int i = 0; i < read.GetSize(); ++i) {
            EXPECT_EQ(read.GetAt(i)->GetName(), written[i].name);
            for (const auto& [key, value] : written[i].attributes) {
                std::string got;
                EXPECT_TRUE(read.GetAt(i)->GetAttribute(key, got)) << written[i].name << " " << key;
                EXPECT_EQ(got, value) << written[i].name << " " << key;
            }
            // The pair counts are compared too, so reading back adds no stray attributes.
            EXPECT_EQ(read.GetAt(i)->GetAttributes().size(), written[i].attributes.size());
        }
    }
    // The text formatted from the written blocks matches the text of the blocks read back.
    EXPECT_EQ(again.FormatText(), segment.FormatText());
}

// An item that the reading would take for another is refused, and the file
// on disk stays as it was.
TEST(ConfigSegmentTest, ItemsThatWouldReadBackDifferentlyAreRefused) {
    struct Case {
        std::string block;
        std::string name;
        std::string key;
        std::string value;
        std::string error; // after "<path>: "
    };
    // Each case breaks one rule for a value, a key, an item name or a block name. The error shows
    // the offending text as given, with a line break written as \x0a, as in "load\x0a".
    const Case cases[] = {
        // Read back, "origin=" would take " length=0800h" as its value.
        {"MEMORY", "RAM(RW)", "origin", "",
         "Unable to write item RAM(RW): attribute origin has no value"},
        {"S", "A", "load", "my ram",
         "Unable to write item A: the value of attribute load holds white space or '}'"},
        {"S", "A", "load", "a\tb",
         "Unable to write item A: the value of attribute load holds white space or '}'"},
        {"S", "A", "load", "x}",
         "Unable to write item A: the value of attribute load holds white space or '}'"},
        {"S", "A", "load", "x/*y",
         "Unable to write item A: the value of attribute load holds a comment mark"},
        {"S", "A", "lo=ad", "x",
         "Unable to write item A: attribute lo=ad holds '=' or '}' or begins or ends with white "
         "space"},
        {"S", "A", " load", "x",
         "Unable to write item A: attribute  load holds '=' or '}' or begins or ends with white "
         "space"},
        {"S", "A", "load\n", "x", "Unable to write item A: attribute load\\x0a holds a line break"},
        {"S", "a:b", "load", "x", "Unable to write item a:b: its name holds a ':' or '}'"},
        {"S", "a}", "load", "x", "Unable to write item a}: its name holds a ':' or '}'"},
        {"S", "[x", "load", "x", "Unable to write item [x: its name begins with '['"},
        {"S", " x", "load", "x",
         "Unable to write item  x: its name begins or ends with white space"},
        {"S", "x*/", "load", "x", "Unable to write item x*/: its name holds a comment mark"},
        {"", "A", "load", "x", "Unable to write block : it has no name"},
        {"[SECT]", "A", "load", "x", "Unable to write block [SECT]: its name begins with '['"},
        {"S ", "A", "load", "x",
         "Unable to write block S : its name begins or ends with white space"},
        {"S/**/", "A", "load", "x", "Unable to write block S/**/: its name holds a comment mark"},
    };
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("project.cmd");
    const std::string old = "OLD\n{\n}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The file is reset before each case, so the last check shows that the refused Save left
        // it as it was.
        folder.WriteFile("project.cmd", old);
        CConfigSegment segment;
        auto block = segment.CreateBlock(c.block);
        auto item = block->CreateItem();
        item->SetName(c.name);
        item->SetAttribute(c.key, c.value);
        // Every item also gets length=0800h, the pair that the empty origin value of the first
        // case would swallow on reading.
        item->SetAttribute("length", "0800h");
        block->AddItem(std::move(item));
        segment.GetBlocks().Add(std::move(block));
        EXPECT_FALSE(segment.Save(path));
        EXPECT_EQ(segment.GetError(), path + ": " + c.error);
        EXPECT_EQ(folder.ReadFile("project.cmd"), old);
    }
}

// A line of many attributes keeps the table's writing order (bucket by
// bucket, the newest key of a bucket first) and the rule that a repeated key
// replaces the value in its place.
TEST(ConfigItemTest, ALongAttributeLineKeepsTheOrderAndTheDuplicateRule) {
    constexpr int kKeys = 20000;
    std::string line = "ITEM:";
    for (int i = 0; i < kKeys; ++i)
        line += " k" + std::to_string(i) + "=v" + std::to_string(i);
    // Every seventh key, k0, k7, k14 and so on, is repeated with a w value.
    for (int i = 0; i < kKeys; i += 7) // repeated keys take the last value
        line += " k" + std::to_string(i) + "=w" + std::to_string(i);
    CConfigItem item;
    ASSERT_TRUE(item.Parse(line)) << item.GetError();

    // The expected order rebuilds the table's own. Keys are gathered with AttributeBucket and
    // listed bucket by bucket, each bucket newest first. A repeated key keeps the place of its
    // first setting, so only its value changes to the w one.
    std::vector<std::vector<int>> buckets(CConfigItem::kAttributeBuckets);
    for (int i = 0; i < kKeys; ++i)
        buckets[CConfigItem::AttributeBucket("k" + std::to_string(i))].push_back(i);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const std::vector<int>& bucket : buckets)
        for (auto i = bucket.rbegin(); i != bucket.rend(); ++i)
            expected.emplace_back("k" + std::to_string(*i),
                                  (*i % 7 == 0 ? "w" : "v") + std::to_string(*i));
    EXPECT_EQ(item.GetAttributes(), expected);
    std::string value;
    ASSERT_TRUE(item.GetAttribute("k14", value));
    EXPECT_EQ(value, "w14");
    // Keys run from k0 to k19999, so k20000 is absent.
    EXPECT_FALSE(item.GetAttribute("k20000", value));
}

} // namespace
