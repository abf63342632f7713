// The source reader at the edges of its blocks: every source line passes
// through it, read a block at a time, so a line that starts near the end of
// a block, a CR LF split between two blocks, a line longer than a block and
// a file that ends exactly at a block's end must read as the same lines as
// anywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/SourceReader.h"
#include "tests/support/RunProgram.h"

namespace {

constexpr std::size_t kBlock = CSourceReader::kBlockSize;
constexpr std::size_t kNoLimit = std::size_t(1) << 24;

// Comment lines of 64 bytes (the last one shorter) up to exactly bytes: a
// file begins with them to put what follows at a chosen offset.
std::string Filler(std::size_t bytes, const char* end = "\n") {
    const std::string lineEnd = end;
    std::string text;
    while (text.size() < bytes) {
        const std::size_t room = bytes - text.size();
        const std::size_t length = room < 64 ? room : 64;
        if (length <= lineEnd.size()) {
            text.append(length, '\n'); // empty lines close the gap
            break;
        }
        text += ';';
        text.append(length - 1 - lineEnd.size(), 'f');
        text += lineEnd;
    }
    EXPECT_EQ(text.size(), bytes);
    return text;
}

// The lines of a text as the reader must give them: LF ends a line, one CR
// before it (or at the end of the text) belongs to the line end, and a last
// line needs no end.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

struct ReadResult {
    std::vector<std::string> lines;
    std::vector<bool> cut;
};

ReadResult ReadAll(const std::string& text, std::size_t limit = kNoLimit) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("a.asm", text);
    CSourceReader reader;
    EXPECT_TRUE(reader.Open(folder.File("a.asm")));
    ReadResult result;
    std::string line;
    bool cut = false;
    while (reader.ReadLine(line, limit, cut)) {
        result.lines.push_back(line);
        result.cut.push_back(cut);
    }
    EXPECT_FALSE(reader.Failed()) << reader.Error();
    return result;
}

struct EdgeCase {
    const char* name;
    std::string text;
};

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

std::vector<EdgeCase> EdgeCases() {
    return {
        // A line that starts 6 bytes before the first block ends and runs on
        // into the second.
        {"LineStartsAt65530", Filler(65530) + "lab\tmov #1,R5 ; runs over\n\tnop\n"},
        {"CrLfLineStartsAt65530", Filler(65530, "\r\n") + "lab\tmov #1,R5 ; runs over\r\n\tnop\r\n"},
        // The CR of a CR LF is a block's last byte, its LF the next one's
        // first.
        {"CrIsTheLastByteOfABlock", Filler(kBlock - 9) + "\tnop R5\r\n\tret\r\n"},
        {"CrIsTheLastByteOfTheSecondBlock", Filler(2 * kBlock - 5) + "\tret\r\n\tnop\r\n"},
        // A line that ends with the block: its LF, or its whole CR LF.
        {"LfIsTheLastByteOfABlock", Filler(kBlock - 5) + "\tret\n\tnop\n"},
        {"CrLfEndsABlock", Filler(kBlock - 6) + "\tret\r\n\tnop\r\n"},
        {"CrLfOpensABlock", Filler(kBlock - 4) + "\tret\r\n\tnop\r\n"},
        // Empty lines on both sides of the seam, of either kind.
        {"EmptyLinesAtTheSeam", Filler(kBlock - 2) + "\n\r\n\n\tnop\n"},
        // Lines longer than a block, one of them filling three.
        {"LineLongerThanABlock",
         "\tnop\r\n\t.word 1 ;" + Repeat('x', 150000) + "\r\n\tret\r\n"},
        {"LineOverThreeBlocks", Filler(100) + ";" + Repeat('y', 3 * kBlock) + "\n\tnop\n"},
        // A last line without an end that stops exactly at a block's end.
        {"LastLineWithoutEndEndsTheBlock", Filler(kBlock - 4) + "\tret"},
        {"LastLineWithoutEndEndsTheSecondBlock", Filler(2 * kBlock - 8) + "\tnop R5"},
        {"LastLineEndsInCrAtTheBlocksEnd", Filler(kBlock - 5) + "\tret\r"},
        // A file of one block exactly, ending in a line end: no empty line
        // follows.
        {"FileOfOneBlockEndsInLf", Filler(kBlock - 5) + "\tret\n"},
        {"FileOfOneBlockEndsInCrLf", Filler(kBlock - 6) + "\tret\r\n"},
    };
}

TEST(SourceReader, ReadsTheSameLinesAtEveryBlockEdge) {
    for (const EdgeCase& edge : EdgeCases()) {
        SCOPED_TRACE(edge.name);
        const ReadResult read = ReadAll(edge.text);
        const std::vector<std::string> expected = LinesOf(edge.text);
        ASSERT_EQ(read.lines.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(read.lines[i], expected[i]) << "line " << i + 1;
            EXPECT_FALSE(read.cut[i]) << "line " << i + 1;
        }
    }
}

TEST(SourceReader, TheLineAtTheSeamIsWhole) {
    const ReadResult read = ReadAll(Filler(65530, "\r\n") + "lab\tmov #1,R5 ; runs over\r\n\tnop\r\n");
    ASSERT_GE(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[read.lines.size() - 2], "lab\tmov #1,R5 ; runs over");
    EXPECT_EQ(read.lines.back(), "\tnop");
}

// The limit counts the line without its end: the CR of a CR LF is no part of
// it, wherever it falls, and a line one byte longer is cut.
TEST(SourceReader, TheLimitLeavesTheCrOfALineEndOut) {
    constexpr std::size_t kLimit = 100;
    const std::string full(kLimit, 'a');
    struct LimitCase {
        const char* name;
        std::string text;
        std::string first;
        bool cut;
    };
    const LimitCase cases[] = {
        {"Lf", full + "\nb\n", full, false},
        {"CrLf", full + "\r\nb\r\n", full, false},
        {"CrLfAtEndOfFile", full + "\r\n", full, false},
        {"CrAtEndOfFile", full + "\r", full, false},
        {"CrOfCrLfEndsTheBlock", Filler(kBlock - kLimit - 1) + full + "\r\nb\r\n", full, false},
        {"CrLfOpensTheBlock", Filler(kBlock - kLimit) + full + "\r\nb\r\n", full, false},
        {"OneByteOver", full + "a\r\nb\r\n", full, true},
        {"OneByteOverAcrossTheSeam", Filler(kBlock - kLimit - 1) + full + "a\r\nb\r\n", full, true},
        {"CrInsideTheLineCounts", full + "\r\r\nb\n", full, true},
    };
    for (const LimitCase& limitCase : cases) {
        SCOPED_TRACE(limitCase.name);
        const ReadResult read = ReadAll(limitCase.text, kLimit);
        std::size_t at = 0; // past the filler
        while (at < read.lines.size() && (read.lines[at].empty() || read.lines[at][0] == ';'))
            ++at;
        ASSERT_LT(at, read.lines.size());
        EXPECT_EQ(read.lines[at], limitCase.first);
        EXPECT_EQ(read.cut[at], limitCase.cut);
        if (at + 1 < read.lines.size()) {
            EXPECT_EQ(read.lines[at + 1], "b");
            EXPECT_FALSE(read.cut[at + 1]);
        }
    }
}

// The lines that may define a label (they begin with a name that is not a
// local "$" one) are counted when the file is opened, wherever they fall,
// and handed out once.
TEST(SourceReader, CountsTheLinesThatMayDefineALabelOnce) {
    const std::string kinds = "lab\tnop\n"     // counted
                              "\tnop\n"        // a blank first
                              "$1\tnop\n"      // a local label
                              "; comment\n"    //
                              "* comment\n"    //
                              ".text\n"        // not a name
                              "_x: .word 1\r\n" // counted
                              "Z\n"             // counted
                              "\n"              //
                              "9lives nop\n";   // not a name
    testsupport::TemporaryFolder folder;
    const struct {
        const char* name;
        std::string text;
        std::size_t count;
    } cases[] = {
        {"Kinds", kinds, 3},
        {"FirstByteOfTheFile", "a", 1},
        {"Empty", "", 0},
        // A label line that opens the second block, one whose first byte is
        // the second block's last, one after an LF that ends the third, and
        // a local one.
        {"AtTheSeams",
         Filler(kBlock) + "lab nop\n" + Filler(kBlock - 9) + "L\n" + Filler(kBlock - 1) + "x\n$2 nop\n",
         3},
        {"ManyBlocks", [] {
             std::string text;
             for (int i = 0; i < 50000; ++i)
                 text += i % 3 == 0 ? "L" + std::to_string(i) + "\tnop\r\n" : std::string("\tret\n");
             return text;
         }(),
         16667},
    };
    for (const auto& countCase : cases) {
        SCOPED_TRACE(countCase.name);
        folder.WriteFile("a.asm", countCase.text);
        CSourceReader reader;
        ASSERT_TRUE(reader.Open(folder.File("a.asm")));
        EXPECT_EQ(reader.TakeLabelLineCount(), countCase.count);
        EXPECT_EQ(reader.TakeLabelLineCount(), 0u);
        // Counting moved nothing: the lines are read from the first.
        std::string line;
        bool cut = false;
        const std::vector<std::string> expected = LinesOf(countCase.text);
        std::size_t lines = 0;
        while (reader.ReadLine(line, kNoLimit, cut)) {
            ASSERT_LT(lines, expected.size());
            EXPECT_EQ(line, expected[lines]);
            ++lines;
        }
        EXPECT_EQ(lines, expected.size());
    }
}

} // namespace
