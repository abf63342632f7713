/*
 * Tests the linker's command-file reader. CCommandToken parses numbers by suffix letter and
 * classifies a token by its first character. CCommandFile opens a file and hands out tokens one by
 * one through NextToken. Along the way it strips comments, joins quoted text, and collects MEMORY
 * and SECTIONS directives into ranges and entries, which are taken after reading. Errors go to
 * stderr with their codes and count toward a limit; the global count is reset by InitGlobals. The
 * later tests run typed names through the shared word rules and through the project's command-file
 * writer, then check that this reader reads them back.
 */
#include "linker/CommandFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/CommandToken.h"
#include "linker/LinkerMessages.h"
#include "platform/CommandWord.h"
#include "project/ConfigSegment.h"
#include "project/ProjectCmdFile.h"
#include "tests/support/RunProgram.h"

namespace {

// The first letter in the text picks the base: h for hexadecimal, q for octal, otherwise decimal.
// Conversion stops at the first character that is not a digit of that base, so "17q" gives 1 × 8 +
// 7 = 15 and "19q" stops at 9, giving 1.
TEST(CommandToken, ParseNumberBasesAndLimits) {
    const struct {
        const char* text;
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"0F000h", true, 0xF000},
        {"100h", true, 0x100},
        {"100H", true, 0x100},
        {"1000", true, 1000},
        {"17q", true, 15},
        {"17Q", true, 15},
        {"0x20", true, 0},     // decimal: the conversion stops at x
        {"0x20h", true, 0x20}, // a hexadecimal conversion takes the prefix
        {"0xh", true, 0},      // ... but only with a digit behind it
        {"1Fq2h", true, 1},    // the first letter picks the base, wherever it is
        {"12h34", true, 0x12}, // and the conversion ends at it
        {"1q7h", true, 1},     // the first letter wins
        {"8q", false, 0},      // nothing octal to convert
        {"19q", true, 1},
        {"ABCDh", false, 0}, // a number starts with a digit
        {"", false, 0},
        {"4294967295", true, 0xFFFFFFFFu},
        {"4294967296", false, 0}, // needs more than 32 bits
        {"0FFFFFFFFh", true, 0xFFFFFFFFu},
        {"100000000h", false, 0},
        {"00000000000000000012", true, 12},
    };
    for (const auto& c : cases) {
        // The starting value 77 shows whether ParseNumber writes its result on every path. Each
        // failing case expects 0.
        std::uint32_t value = 77;
        EXPECT_EQ(CCommandToken(c.text, "t.cmd", 1).ParseNumber(&value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(CommandToken, CharacterClassesTestTheFirstCharacter) {
    EXPECT_TRUE(CCommandToken("\n", "", 0).IsWhitespace());
    EXPECT_TRUE(CCommandToken("=", "", 0).IsDelimiter());
    // Only the first character counts, so a leading space makes " x" a delimiter and "x=" is not
    // one.
    EXPECT_TRUE(CCommandToken(" x", "", 0).IsDelimiter());
    EXPECT_FALSE(CCommandToken("x=", "", 0).IsDelimiter());
    EXPECT_TRUE(CCommandToken("9a", "", 0).IsDigit());
    EXPECT_FALSE(CCommandToken("", "", 0).IsDigit());
    EXPECT_EQ(CCommandToken("load", "", 0).Compare("load"), 0);
    // Compare distinguishes case.
    EXPECT_NE(CCommandToken("load", "", 0).Compare("Load"), 0);
}

struct ReadResult {
    // ok is false when ShouldStop ended the reading; ok alone does not show the absence of errors.
    bool ok = true; // false when NextToken said stop
    std::vector<std::string> tokens;
    std::string err;
    std::unique_ptr<CArrayMemoryRange> ranges;
    std::unique_ptr<CArrayCommandSection> entries;
};

class CommandFileTest : public testing::Test {
protected:
    // Resetting both before and after keeps one test's error count from reaching the limit in
    // another.
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }

    ReadResult Read(const std::string& text, const std::string& name = "proj.cmd") {
        folder.WriteFile(name, text);
        ReadResult result;
        CCommandFile file;
        EXPECT_TRUE(file.Open(folder.File(name))) << file.GetError();
        testing::internal::CaptureStderr();
        // A guard of 1,000 tokens ends the loop should the reader never report the end.
        for (int guard = 0; guard < 1000; ++guard) {
            std::string token;
            bool got = false;
            // ShouldStop ends reading on NextToken's result. A call that returns no token marks
            // the end of the file.
            if (ShouldStop(file.NextToken(token, &got))) {
                result.ok = false;
                break;
            }
            if (!got)
                break;
            result.tokens.push_back(token);
        }
        result.err = testing::internal::GetCapturedStderr();
        // Ranges and entries are taken only after the whole file has been read, so every directive
        // is included.
        result.ranges = file.TakeMemoryRanges();
        result.entries = file.TakeSectionEntries();
        return result;
    }

    testsupport::TemporaryFolder folder;
};

using Tokens = std::vector<std::string>;

TEST_F(CommandFileTest, PlainTokensQuotesAndComments) {
    // Quotes keep spaces and backslashes and join with text right before them. A closing quote
    // ends the token, so following text starts a new one, and an empty pair gives an empty token.
    // Comments closed on the same line vanish even when they touch a word.
    const std::pair<const char*, Tokens> cases[] = {
        {"a.obj\tb.obj \r\n  -m\n\nlast.obj", {"a.obj", "b.obj", "-m", "last.obj"}},
        {"\"My Files\\main.obj\"\n", {"My Files\\main.obj"}},
        {"\"a.obj\"b", {"a.obj", "b"}},
        {"abc\"d e\" f", {"abcd e", "f"}},
        {"\"\" x", {"", "x"}},
        {"a.obj /* old.obj */ c.obj", {"a.obj", "c.obj"}},
        {"/* one */a.obj/* two */ /**/c.obj", {"a.obj", "c.obj"}},
        {"/* only a comment */\nz.obj", {"z.obj"}},
    };
    for (const auto& [text, tokens] : cases) {
        const ReadResult result = Read(text);
        EXPECT_EQ(result.tokens, tokens) << text;
        EXPECT_EQ(result.err, "") << text;
    }
}

TEST_F(CommandFileTest, MismatchedCommentIsReportedAndTheLineReadAsItStands) {
    const ReadResult result = Read("a.obj /* x\nb.obj */ c.obj\n");
    EXPECT_EQ(result.err, "Error L3002:  Mismatched comment set in line 'a.obj /* x'\n"
                          "Error L3002:  Mismatched comment set in line 'b.obj */ c.obj'\n");
    EXPECT_EQ(result.tokens, (Tokens{"a.obj", "/*", "x", "b.obj", "*/", "c.obj"}));
}

TEST_F(CommandFileTest, MissingClosingQuoteIsReportedOnceAndItsLineDropped) {
    // Only the unclosed quoted part is dropped. x.obj before it and y.obj on the next line are
    // still read.
    const ReadResult result = Read("x.obj \"My Files\\a.obj\n y.obj\n");
    EXPECT_EQ(result.err,
              "Error L3002:  Missing trailing quotation marks near '\"My Files\\a.obj'\n");
    EXPECT_EQ(result.tokens, (Tokens{"x.obj", "y.obj"}));
}

TEST_F(CommandFileTest, DirectivesAsTheEnvironmentWritesThem) {
    const ReadResult result = Read("/* generated */\n"
                                   "MEMORY\n"
                                   "{\n"
                                   "ROM(RX): origin=0F000h length=01000h\n"
                                   "RAM(RW): origin=00200h length=00100h\n"
                                   "}\n"
                                   "SECTIONS\n"
                                   "{\n"
                                   ".text: load=ROM\n"
                                   "Int_Vect: load=0FFE0h\n"
                                   "}\n"
                                   "main.obj\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.tokens, (Tokens{"main.obj"}));
    // The directive lines yield ranges and entries, not tokens, and each range records the file's
    // name as its source.
    ASSERT_EQ(result.ranges->GetSize(), 2u);
    EXPECT_EQ(result.ranges->GetAt(0)->GetName(), "ROM");
    EXPECT_EQ(result.ranges->GetAt(0)->GetSource(), "proj.cmd");
    EXPECT_EQ(result.ranges->GetAt(1)->GetOrigin(), 0x200u);
    ASSERT_EQ(result.entries->GetSize(), 2u);
    EXPECT_EQ(result.entries->GetAt(0)->GetName(), ".text");
    EXPECT_EQ(result.entries->GetAt(1)->GetName(), "Int_Vect");
    // A load given as a number, 0FFE0h, becomes a start address of 0xFFE0.
    EXPECT_EQ(result.entries->GetAt(1)->GetStart(), 0xFFE0u);
}

TEST_F(CommandFileTest, DirectiveOnSharedLinesAndTextAfterTheBrace) {
    const ReadResult result = Read("  /* boot */ MEMORY{\r\n"
                                   "ROM(RX):origin=0F000h length=1000h} a.obj /* kept */\r\n"
                                   "SECTIONS { .text: load=ROM } b.obj\r\n");
    // The directive can start after a comment and mid-line. Text after its closing brace is read
    // as object names.
    EXPECT_EQ(result.err, "");
    // Text behind a brace on a later directive line keeps its comment marks.
    EXPECT_EQ(result.tokens, (Tokens{"a.obj", "/*", "kept", "*/", "b.obj"}));
    ASSERT_EQ(result.ranges->GetSize(), 1u);
    EXPECT_EQ(result.ranges->GetAt(0)->GetLength(), 0x1000u);
    ASSERT_EQ(result.entries->GetSize(), 1u);
}

TEST_F(CommandFileTest, DirectiveErrorsAreReportedOnceWithTheirCodes) {
    struct Case {
        std::string text;
        const char* err;
        Tokens tokens;
    } cases[] = {
        {"MEMORY\n{\nROM(RX): origin=0F000h\n",
         "Error L3004:  EOF while processing MEMORY directive\n",
         {}},
        {"SECTIONS {\n.text: load=ROM\n",
         "Error L3005:  EOF while processing SECTIONS directive\n",
         {}},
        // A comment inside the directive is read as words.
        {"MEMORY {\n/* boot */\n}\n",
         "Error L3004:  Syntax error on line 2: Expected ':' or '('\n",
         {}},
        // Reading resumes behind the failed directive's closing brace: its
        // further entries are not read as object names.
        {"MEMORY\n{\nROM(rx): origin=0E000h length=02000h\nRAM(RW): origin=00200h\n}\nblink.obj\n",
         "Error L3004:  Syntax error on line 3: Unexpected flag r\n",
         {"blink.obj"}},
        {"MEMORY { ROM(Z): o=0 l=2 } a.obj\nb.obj\n",
         "Error L3004:  Syntax error on line 1: Unexpected flag Z\n",
         {"a.obj", "b.obj"}},
        {"SECTIONS {\n.text load=ROM\n}\n",
         "Error L3005:  Syntax error on line 2: Expected ':'\n",
         {}},
        {"MEMORY {\n" + std::string(1024, 'N') + "}x.obj\n",
         "Error L3004:  Token exceeds maximum size 1024\n",
         {"x.obj"}},
        // A directive failing on its first line is not parsed again and
        // again; when no closing brace follows, that is said too.
        {"MEMORY ROM\nx.obj\n",
         "Error L3004:  Syntax error on line 1: Expected '{'\n"
         "Error L3004:  EOF while processing MEMORY directive\n",
         {}},
    };
    // These errors stay under the limit, so reading always runs on to the end of the file.
    for (const Case& c : cases) {
        const ReadResult result = Read(c.text);
        EXPECT_TRUE(result.ok) << c.text;
        EXPECT_EQ(result.err, c.err) << c.text;
        EXPECT_EQ(result.tokens, c.tokens) << c.text;
    }
}

TEST_F(CommandFileTest, RangesBeforeAFailingEntryAreKept) {
    // Range A parses. B fails on its flag q, and A is still kept.
    const ReadResult result = Read("MEMORY {\nA: o=0 l=2\nB(q): o=4 l=2\n}\n");
    ASSERT_EQ(result.ranges->GetSize(), 1u);
    EXPECT_EQ(result.ranges->GetAt(0)->GetName(), "A");
}

TEST_F(CommandFileTest, ReadingStopsAtTheErrorLimit) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "x.obj /* open\n";
    const ReadResult result = Read(text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(GetErrorCount(), kLinkerErrorLimit);
    // The tokens of the lines before the thirtieth were handed out.
    EXPECT_EQ(result.tokens.size(), 29u * 3u);
}

// Names as a user may type them into the environment's dialogs: words of
// every kind, and texts that hold what ends a word or begin with a digit.
const std::string kTypedNames[] = {
    "RAM", ".text", "Int_Vect", "n_1.x", "\xC3\xA9t\xC3\xA9", "a/*b", "[x", "x\"y", "MEMORY",
    "load", "o", std::string(1023, 'n'), "1RAM", "0FFE0h", "MY RAM", "", " a", "a ", "a(b",
    "a)b", "a,b", "a:b", "a=b", "a{b", "a}b", "a\tb", "a\rb", std::string(1024, 'n')};

// The trace clips a name to 20 characters so the 1,023- and 1,024-character names stay readable,
// and adds the full length.
std::string Shown(const std::string& name) {
    return "name '" + name.substr(0, 20) + "' of " + std::to_string(name.size()) + " characters";
}

// The reader read one range of that name, one section of that name, or one
// section loaded into the range of that name.
bool ReadRange(const ReadResult& result, const std::string& name) {
    // Each check also requires that nothing was printed to stderr, so a name read back only after
    // an error does not count.
    return result.err.empty() && result.ranges->GetSize() == 1 &&
           result.ranges->GetAt(0)->GetName() == name;
}
bool ReadSection(const ReadResult& result, const std::string& name) {
    return result.err.empty() && result.entries->GetSize() == 1 &&
           result.entries->GetAt(0)->GetName() == name;
}
// The load must be a named range. A fixed address would not match.
bool ReadLoadRange(const ReadResult& result, const std::string& name) {
    return result.err.empty() && result.entries->GetSize() == 1 &&
           result.entries->GetAt(0)->IsLoadDefined() && !result.entries->GetAt(0)->IsFixed() &&
           result.entries->GetAt(0)->GetLoad() == name;
}

// The word rule that the environment checks its names by is the reader's:
// a name it takes is read back as that one name, and every other is not.
TEST_F(CommandFileTest, TheSharedWordRuleTakesExactlyTheNamesTheReaderReadsBack) {
    for (const std::string& name : kTypedNames) {
        SCOPED_TRACE(Shown(name));
        const bool word = platform::CommandWordProblem(name).empty();
        const bool loadName = platform::CommandLoadNameProblem(name).empty();
        // Errors from the previous name would otherwise add up toward the limit.
        InitGlobals();
        // The same name placed where a range, a section and a load range go. The word rule must
        // agree with the first two readings and the load-name rule with the third.
        EXPECT_EQ(ReadRange(Read("MEMORY\n{\n" + name + "(RW): origin=0200h length=0100h\n}\n"),
                            name),
                  word);
        InitGlobals();
        EXPECT_EQ(ReadSection(Read("SECTIONS\n{\n" + name + ": load=RAM\n}\n"), name), word);
        InitGlobals();
        EXPECT_EQ(ReadLoadRange(Read("SECTIONS\n{\n.text: load=" + name + "\n}\n"), name),
                  loadName);
    }
}

// What the environment's dialogs take, its command-file writer writes and
// this reader reads back as written.
TEST_F(CommandFileTest, NamesTheEnvironmentTakesAreReadBackAsWritten) {
    int taken = 0;
    for (const std::string& name : kTypedNames) {
        SCOPED_TRACE(Shown(name));
        // Whether the dialogs accept the name as a range with RW, as a section, and as a load
        // range.
        const bool range = CProjectCmdFile::RangeNameRefusal(name, "RW").empty();
        const bool section = CProjectCmdFile::SectionNameRefusal(name).empty();
        const bool load = CProjectCmdFile::LoadRangeRefusal(name).empty();
        // The linker's rule comes first: what it refuses, the dialogs refuse.
        EXPECT_FALSE(range && !platform::CommandLoadNameProblem(name).empty());
        EXPECT_FALSE(section && !platform::CommandWordProblem(name).empty());
        CConfigSegment segment;
        // A config segment with a MEMORY and a SECTIONS block gets an item for each accepted use.
        // It is saved as a command file and read back.
        std::unique_ptr<CConfigBlock> memory = segment.CreateBlock("MEMORY");
        std::unique_ptr<CConfigBlock> sections = segment.CreateBlock("SECTIONS");
        auto add = [](CConfigBlock& block, const std::string& itemName, const char* key,
                      const std::string& value) {
            std::unique_ptr<CConfigItem> item = block.CreateItem();
            item->SetName(itemName);
            item->SetAttribute(key, value);
            block.AddItem(std::move(item));
        };
        if (range)
            add(*memory, CProjectCmdFile::MemoryItemName(name, "RW"), "origin", "00200h");
        if (section)
            add(*sections, name, "load", "RAM");
        if (load)
            add(*sections, "vectors", "load", name);
        segment.GetBlocks().Add(std::move(memory));
        segment.GetBlocks().Add(std::move(sections));
        ASSERT_TRUE(segment.Save(folder.File("written.cmd"))) << segment.GetError();
        std::string text;
        ASSERT_TRUE(testsupport::ReadWholeFile(folder.File("written.cmd"), text));
        InitGlobals();
        const ReadResult result = Read(text);
        EXPECT_EQ(result.err, "");
        if (range) {
            ASSERT_EQ(result.ranges->GetSize(), 1u);
            EXPECT_EQ(result.ranges->GetAt(0)->GetName(), name);
        }
        // The section item is added before the load item, so any load entry is the last one.
        const std::size_t entries = (section ? 1 : 0) + (load ? 1 : 0);
        ASSERT_EQ(result.entries->GetSize(), entries);
        if (section) {
            EXPECT_EQ(result.entries->GetAt(0)->GetName(), name);
        }
        if (load) {
            EXPECT_FALSE(result.entries->GetAt(entries - 1)->IsFixed());
            EXPECT_EQ(result.entries->GetAt(entries - 1)->GetLoad(), name);
        }
        taken += range + section + load;
    }
    // More than twenty acceptances in all, so the round trip is not met by refusing everything.
    EXPECT_GT(taken, 20);
}

TEST_F(CommandFileTest, OpenFailuresAndBackslashNames) {
    CCommandFile file;
    // A missing file fails with an error that names it, and a folder fails too.
    EXPECT_FALSE(file.Open(folder.File("missing.cmd")));
    EXPECT_NE(file.GetError().find("missing.cmd"), std::string::npos) << file.GetError();
    EXPECT_FALSE(file.Open(folder.Path()));

    folder.WriteFile("sub/list.cmd", "one.obj\n");
    CCommandFile nested;
    // Backslash separators are accepted, and only the last path component becomes the source name.
    ASSERT_TRUE(nested.Open(folder.Path() + "\\sub\\list.cmd")) << nested.GetError();
    EXPECT_EQ(nested.GetSourceName(), "list.cmd");
}

} // namespace
