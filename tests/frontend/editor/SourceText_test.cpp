// The editor's text model: positions, lines with their comment column, and
// the line array's insert, delete, copy and move operations.
#include "frontend/editor/ArraySourceLine.h"
#include "frontend/editor/SourceGlyph.h"
#include "frontend/editor/SourceLine.h"
#include "platform/MessageHook.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Appends each string as one line, in order, so every case can start from its own fresh array; an
// empty vector gives an array with no lines.
CArraySourceLine MakeArray(const std::vector<std::string>& lines) {
    CArraySourceLine array;
    for (const std::string& line : lines)
        array.AppendLine(line);
    return array;
}

// Reads every line back by index, from 0 to GetSize() - 1, so comparing with an expected vector
// checks both the line count and each line's text.
std::vector<std::string> Texts(const CArraySourceLine& array) {
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetSize(); ++i)
        texts.emplace_back(array.GetLine(i)->GetText());
    return texts;
}

} // namespace

TEST(SourceGlyph, ComparesLineFirstAndCopiesPositionWithClearedFlag) {
    const CSourceGlyph a(1, 9);
    const CSourceGlyph b(2, 0);
    // Compare orders by line first: (1,9) comes before (2,0) even though its column is larger, and
    // equal positions give 0.
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
    EXPECT_EQ(a.Compare(CSourceGlyph(1, 9)), 0);
    CSourceGlyph fresh;
    EXPECT_EQ(fresh.GetChar(), ' ');
    EXPECT_EQ(fresh.GetAttribute(), 128);
    EXPECT_FALSE(fresh.IsCleared());

    CSourceGlyph cleared(4, 5);
    cleared.SetColourClass(CSourceGlyph::kColourComment);
    // Clear sets the cleared flag and resets the colour class to 0, but leaves line and column as
    // they were.
    cleared.Clear();
    EXPECT_TRUE(cleared.IsCleared());
    EXPECT_EQ(cleared.GetColourClass(), 0);
    EXPECT_EQ(cleared.GetLine(), 4); // keeps its place
    CSourceGlyph copy(0, 0);
    copy.SetChar('x');
    // CopyPosition brings over line, column and the cleared flag, while the character 'x' set
    // before stays.
    copy.CopyPosition(cleared);
    EXPECT_TRUE(copy.IsCleared());
    EXPECT_EQ(copy.GetColumn(), 5);
    EXPECT_EQ(copy.GetChar(), 'x'); // the character is not a position
}

TEST(SourceLine, CommentStartsAtSemicolonOrLeadingStar) {
    struct Case {
        const char* text;
        int comment;
    };
    // A '*' starts a comment only as the first character, but a ';' starts one anywhere. Counting
    // from 0 in "  MOV R5,R6 ; copy", the ';' is at column 12, while the '*' in "  MOV R5,R6 * 2"
    // at the same column is code.
    const Case cases[] = {
        {"* whole line", 0},
        {"  MOV R5,R6 ; copy", 12},
        {"  MOV R5,R6 * 2", CSourceLine::kNoComment},
        {"  .string \"a;b\"", 12}, // quotes do not protect a ';'
        {"", CSourceLine::kNoComment},
    };
    for (const Case& c : cases) {
        CSourceLine line(c.text);
        EXPECT_EQ(line.GetCommentColumn(), c.comment) << c.text;
        std::array<CSourceGlyph, 64> glyphs;
        // GetGlyphs stamps each glyph with the line passed in (3) and its own column, and returns
        // how many it filled; 64 slots are more than any case needs, so the count must equal the
        // line length.
        const int n = line.GetGlyphs(3, glyphs);
        ASSERT_EQ(n, line.GetLength());
        for (int i = 0; i < n; ++i) {
            // The expected class is 1 before the comment column and 2 from it on; for the empty
            // line n is 0 and nothing is checked.
            EXPECT_EQ(glyphs[i].GetColourClass(), i < c.comment ? 1 : 2) << c.text << " " << i;
            EXPECT_EQ(glyphs[i].GetLine(), 3);
            EXPECT_EQ(glyphs[i].GetColumn(), i);
        }
    }
}

TEST(SourceLine, CommentColumnFollowsEditsAndExportStopsAtTheBuffer) {
    CSourceLine line("MOV R5,R6");
    EXPECT_EQ(line.GetCommentColumn(), CSourceLine::kNoComment);
    (void)line.InsertChar(3, ';');
    EXPECT_EQ(line.GetCommentColumn(), 3);
    (void)line.Delete(3, 1);
    EXPECT_EQ(line.GetCommentColumn(), CSourceLine::kNoComment);

    CSourceLine wide(std::string(600, 'x'));
    std::array<CSourceGlyph, 512> glyphs;
    // A 600-character line exported into a 512-slot buffer yields 512, so GetGlyphs never writes
    // past the buffer it is given.
    EXPECT_EQ(wide.GetGlyphs(0, glyphs), 512);
}

TEST(SourceLine, TextOperationsStayWithinTheLine) {
    CSourceLine line("abcdef");
    std::string out;
    (void)line.Mid(4, out);
    EXPECT_EQ(out, "ef");
    (void)line.Mid(9, out);
    EXPECT_EQ(out, "");
    (void)line.Left(99, out);
    EXPECT_EQ(out, "abcdef");
    (void)line.Mid(1, 3, out);
    EXPECT_EQ(out, "bcd");
    // Column 6 equals the length of "abcdef", so GetChar stores '\0' there, as it does for the
    // negative column below.
    CSourceGlyph glyph(0, 6);
    (void)line.GetChar(glyph);
    EXPECT_EQ(glyph.GetChar(), '\0');
    glyph.SetColumn(-1);
    (void)line.GetChar(glyph);
    EXPECT_EQ(glyph.GetChar(), '\0');

    (void)line.InsertChar(50, 'g'); // past the end appends
    (void)line.Delete(-3, 2);       // a negative column counts as 0
    (void)line.Delete(9, 5);        // at the end: nothing
    (void)line.Delete(2, 0);        // no count: nothing
    // Trace: "abcdef" gains 'g' at its end, giving "abcdefg"; Delete(-3, 2) removes "ab" from
    // column 0, giving "cdefg"; the last two deletes leave it as it is.
    EXPECT_EQ(line.GetText(), "cdefg");
    (void)line.Truncate(3);
    (void)line.Truncate(10);
    EXPECT_EQ(line.GetText(), "cde");
}

// Columns count characters: a UTF-8 sequence is one, any other byte one too.
TEST(SourceLine, ColumnsCountUtf8SequencesAsOneCharacter) {
    // Bytes: a two-byte sequence, a three-byte sequence, ';', a lone byte, a three-byte sequence
    // cut after two bytes, and 'x'. Each of the three stray bytes is a column of its own, so the
    // line is 7 columns long.
    CSourceLine line("\xC3\xBC\xE2\x82\xAC;\xFC\xE2\x82x");
    EXPECT_EQ(line.GetLength(), 7);
    // The ';' is the fifth byte but sits at column 2, so the comment column counts characters, not
    // bytes.
    EXPECT_EQ(line.GetCommentColumn(), 2);
    std::array<CSourceGlyph, 16> glyphs;
    ASSERT_EQ(line.GetGlyphs(3, glyphs), 7);
    // Complete sequences show as one decoded character each, and each stray byte shows as a
    // character with the byte's own value.
    const std::vector<char32_t> shown = {0xFC, 0x20AC, ';', 0xFC, 0xE2, 0x82, 'x'};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(glyphs[i].GetChar(), shown[i]) << i;
        EXPECT_EQ(glyphs[i].GetColumn(), static_cast<int>(i));
        EXPECT_EQ(glyphs[i].GetColourClass(),
                  i < 2 ? CSourceGlyph::kColourCode : CSourceGlyph::kColourComment);
    }
    std::string out;
    // Mid and Left take columns but copy whole byte sequences: columns 1 to 2 give all three bytes
    // of the second character plus ';'.
    line.Mid(1, 2, out);
    EXPECT_EQ(out, "\xE2\x82\xAC;");
    line.Left(1, out);
    EXPECT_EQ(out, "\xC3\xBC");
    // Deleting one column at 1 removes all three bytes of that character.
    line.Delete(1, 1);
    EXPECT_EQ(line.GetText(), "\xC3\xBC;\xFC\xE2\x82x");
    line.InsertChar(1, 'a');
    EXPECT_EQ(line.GetText(), "\xC3\xBC" "a;\xFC\xE2\x82x");
    // Truncate(4) keeps four characters (the two-byte one, 'a', ';' and the lone byte) and drops
    // the two cut-off bytes and 'x'.
    line.Truncate(4);
    EXPECT_EQ(line.GetText(), "\xC3\xBC" "a;\xFC");
    CSourceGlyph at(0, 0);
    // GetChar at column 0 decodes the two-byte sequence into a single code point.
    line.GetChar(at);
    EXPECT_EQ(at.GetChar(), U'\u00FC');
}

TEST(ArraySourceLine, InsertCharSplitsOnNewlineAndAppendsPastTheEnd) {
    struct Case {
        const char* what;
        CSourceGlyph pos;
        char ch;
        std::vector<std::string> expected;
    };
    // A '\n' splits the line at the column and moves its tail onto a new line just below: at
    // column 0 the old line becomes empty, at the end the new line does. A plain character past
    // the end is appended.
    const std::vector<Case> cases = {
        {"newline at column 0", {0, 0}, '\n', {"", "abc", "z"}},
        {"newline at the end", {0, 3}, '\n', {"abc", "", "z"}},
        {"newline inside", {0, 1}, '\n', {"a", "bc", "z"}},
        {"newline on the last line", {1, 1}, '\n', {"abc", "z", ""}},
        {"character past the end", {0, 40}, 'q', {"abcq", "z"}},
    };
    for (const Case& c : cases) {
        CArraySourceLine array = MakeArray({"abc", "z"});
        EXPECT_TRUE(array.InsertChar(c.pos, c.ch)) << c.what;
        EXPECT_EQ(Texts(array), c.expected) << c.what;
    }
    CArraySourceLine array = MakeArray({"abc"});
    EXPECT_FALSE(array.InsertChar(CSourceGlyph(1, 0), 'x'));
    EXPECT_EQ(Texts(array), std::vector<std::string>{"abc"});
}

TEST(ArraySourceLine, InsertTextIsInsertingCharacterByCharacter) {
    const std::vector<std::string> start = {"head:tail", "next"};
    // Each text is inserted at column 5 of "head:tail" (just after ':') in two ways. Bulk
    // InsertText must end with the same lines and the same end position as InsertChar plus
    // MoveRight once per character; after a '\n', MoveRight crosses to column 0 of the new line.
    // For "" both stay at (0,5).
    for (const std::string text : {"x", "one\ntwo", "\n", "a\n\nb\n", ""}) {
        CArraySourceLine bulk = MakeArray(start);
        CSourceGlyph end;
        ASSERT_TRUE(bulk.InsertText(CSourceGlyph(0, 5), text, end));
        CArraySourceLine single = MakeArray(start);
        CSourceGlyph caret(0, 5);
        for (const char ch : text) {
            ASSERT_TRUE(single.InsertChar(caret, ch));
            single.MoveRight(caret);
        }
        EXPECT_EQ(Texts(bulk), Texts(single)) << text;
        EXPECT_EQ(end.Compare(caret), 0) << text;
    }
}

TEST(ArraySourceLine, DeleteRangesJoinLinesAndReportWhatTheyRefused) {
    struct Case {
        const char* what;
        CSourceGlyph from;
        CSourceGlyph to;
        bool result;
        std::vector<std::string> expected;
        std::string error;
    };
    const std::vector<std::string> start = {"l0", "l1", "line2_abcdef", "line3", "X4rest", "l5"};
    // The range is half-open: (2,1) to (2,4) removes "ine". (2,5) to (4,1) keeps "line2" and joins
    // it to "4rest". An empty or reversed range still returns true but changes nothing and records
    // an error text. A start column past its line's end acts as the line end. An end column past
    // its line's end deletes only to that end, without a join. A missing line returns false.
    const std::vector<Case> cases = {
        {"within a line",
         {2, 1},
         {2, 4},
         true,
         {"l0", "l1", "l2_abcdef", "line3", "X4rest", "l5"},
         ""},
        {"across lines", {2, 5}, {4, 1}, true, {"l0", "l1", "line24rest", "l5"}, ""},
        {"end of line to the next start",
         {0, 2},
         {1, 0},
         true,
         {"l0l1", "line2_abcdef", "line3", "X4rest", "l5"},
         ""},
        {"empty range", {3, 4}, {3, 4}, true, start, "Delete called with (3,4) to (3,4)"},
        {"reversed range", {3, 4}, {1, 0}, true, start, "Delete called with (3,4) to (1,0)"},
        {"start past the end of its line",
         {0, 9},
         {1, 0},
         true,
         {"l0l1", "line2_abcdef", "line3", "X4rest", "l5"},
         ""},
        {"end column past the end",
         {1, 1},
         {1, 30},
         true,
         {"l0", "l", "line2_abcdef", "line3", "X4rest", "l5"},
         ""},
        {"missing line", {9, 0}, {9, 2}, false, start, "Delete requested non-existent line 9"},
        {"end below the last line",
         {5, 0},
         {6, 0},
         false,
         start,
         "Delete requested non-existent line 6"},
    };
    for (const Case& c : cases) {
        CArraySourceLine array = MakeArray(start);
        EXPECT_EQ(array.Delete(c.from, c.to), c.result) << c.what;
        EXPECT_EQ(Texts(array), c.expected) << c.what;
        EXPECT_EQ(array.GetError(), c.error) << c.what;
        // GetError hands back the recorded text and leaves it empty, so a second call yields "".
        EXPECT_EQ(array.GetError(), "") << "GetError empties the text";
    }
    CArraySourceLine array = MakeArray({"abc", "def"});
    // A start column after the end column is refused with an error, and "abc" stays as it was.
    EXPECT_FALSE(array.DeleteColumns(0, 2, 1));
    EXPECT_EQ(array.GetError(), "Delete requested columns 2 to 1");
    EXPECT_TRUE(array.DeleteColumns(0, 1, -1)); // to the end, then the join
    // Trace: "abc" keeps only "a", then "def" is joined onto it.
    EXPECT_EQ(Texts(array), std::vector<std::string>{"adef"});
}

TEST(ArraySourceLine, MidCopiesBothEndsIncludedWithSeparators) {
    CArraySourceLine array = MakeArray({"abcdef", "12345", "second", "xyz"});
    std::string out;
    // Both ends are included, so (1,2) to (1,2) copies the single character '3'.
    EXPECT_TRUE(array.Mid(CSourceGlyph(1, 2), CSourceGlyph(1, 2), out, "\r\n"));
    EXPECT_EQ(out, "3");
    EXPECT_TRUE(array.Mid(CSourceGlyph(1, 2), CSourceGlyph(3, 0), out, "\r\n"));
    // The separator argument goes between lines, and column 0 of the end line is included, hence
    // the final "x".
    EXPECT_EQ(out, "345\r\nsecond\r\nx");
    EXPECT_TRUE(array.Mid(CSourceGlyph(2, 0), CSourceGlyph(1, 0), out, "\n"));
    // A start after the end still returns true, with empty output.
    EXPECT_EQ(out, ""); // from after to

    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    EXPECT_FALSE(array.Mid(CSourceGlyph(7, 0), CSourceGlyph(7, 1), out, "\n"));
    EXPECT_FALSE(array.Mid(CSourceGlyph(2, 0), CSourceGlyph(5, 1), out, "\n"));
    ASSERT_EQ(hook.Messages().size(), 2u);
    EXPECT_EQ(hook.Messages()[0].caption, "CArraySourceLine Critical Error");
    EXPECT_EQ(
        hook.Messages()[0].text,
        "Requested line beyond bounds in CArraySourceLine::Mid()\n\nContact program vendor\n");
}

TEST(ArraySourceLine, MovesCrossLineEndsAndStopAtTheEdgesOfTheText) {
    const CArraySourceLine array =
        MakeArray({"0123456789", "ab", "0123456789", "", "", "", "", "0123456789"});
    struct Case {
        const char* what;
        CSourceGlyph pos;
        bool right;
        CSourceGlyph expected;
    };
    // A position off the text is first clamped to the text and then moved. (-3,4) becomes (0,0)
    // and steps right to (0,1); (20,4) becomes the end (7,10), where a right move stops. (1,30)
    // becomes (1,2) on "ab" and steps left to (1,1). Right at a line end goes to column 0 of the
    // next line, and left at column 0 goes to the end of the line above.
    const Case cases[] = {
        {"right inside a line", {0, 3}, true, {0, 4}},
        {"right at a line end", {0, 10}, true, {1, 0}},
        {"right at the end of the text", {7, 10}, true, {7, 10}},
        {"right below the text", {20, 4}, true, {7, 10}},
        {"right above the text", {-3, 4}, true, {0, 1}},
        {"left at column 0", {1, 0}, false, {0, 10}},
        {"left at the start of the text", {0, 0}, false, {0, 0}},
        {"left past the line end", {1, 30}, false, {1, 1}},
        {"left above the text", {-1, 5}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        CSourceGlyph pos = c.pos;
        if (c.right)
            array.MoveRight(pos);
        else
            array.MoveLeft(pos);
        EXPECT_EQ(pos.Compare(c.expected), 0)
            << c.what << ": " << pos.GetLine() << "," << pos.GetColumn();
    }
    // A column past the end of its line, normalised both ways.
    CSourceGlyph rightLeft(0, 30);
    // (0,30) is clamped to (0,10) and then moves right to (1,0); moving left brings it back to
    // (0,10).
    array.MoveRight(rightLeft);
    array.MoveLeft(rightLeft);
    EXPECT_EQ(rightLeft.Compare(CSourceGlyph(0, 10)), 0);
    CSourceGlyph leftRight(0, 30);
    // Left clamps to (0,10) and steps to (0,9); moving right then gives (0,10).
    array.MoveLeft(leftRight);
    array.MoveRight(leftRight);
    EXPECT_EQ(leftRight.Compare(CSourceGlyph(0, 10)), 0);
    CSourceGlyph last(7, 30);
    // At the end of the text, right only clamps (7,30) to (7,10), and left then gives (7,9).
    array.MoveRight(last);
    array.MoveLeft(last);
    EXPECT_EQ(last.Compare(CSourceGlyph(7, 9)), 0);

    const CArraySourceLine empty;
    CSourceGlyph nowhere(3, 3);
    // With no lines at all, the position ends at (0,0).
    empty.MoveRight(nowhere);
    EXPECT_EQ(nowhere.Compare(CSourceGlyph(0, 0)), 0);
}
