// The source document: files read and written byte for byte with their line
// ends, saves that replace the file only when complete, progress, the
// modification notice, and the document types.
#include "tests/frontend/SourceEditorSupport.h"

#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceFrame.h"
#include "platform/BinaryIO.h"
#include "platform/MessageHook.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/KillDuringSaves.h"
#include "tests/support/KillSavesInPlace.h"
#include "tests/support/RunProgram.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using editortest::HostWindow;
using editortest::Lines;
using editortest::MakeDocument;

namespace {

// Collects what a document reports while it reads or saves: each Begin becomes one "label size
// highest" string and each End the string "end", in call order, while positions go to their own
// list so their sequence can be compared whole.
class RecordingProgress final : public CSourceDoc::Progress {
public:
    // Joins the three values with single spaces, so a label "Reading:" with size 40 and highest
    // 100 is kept as "Reading: 40 100".
    void Begin(const std::string& label, int size, int highest) override {
        events.push_back(label + " " + std::to_string(size) + " " + std::to_string(highest));
    }
    void SetPos(int position) override { positions.push_back(position); }
    void End() override { events.push_back("end"); }
    std::vector<std::string> events;
    std::vector<int> positions;
};

// Limits the size of files the process writes while it lives.
class FileSizeLimit {
public:
    // Only the soft limit changes and the hard one is copied from the saved value. SIGXFSZ is
    // ignored first because a write past RLIMIT_FSIZE otherwise ends the process; with the signal
    // ignored the write fails with an error the save code can report.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the signal's earlier handler, so the limit holds only for the scope
    // the object lives in.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Not copyable, so exactly one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits in force before the constructor ran.
    rlimit m_saved{};
    // The SIGXFSZ handler in force before the constructor ran.
    void (*m_handler)(int) = nullptr;
};

// Returns the 128 bytes 0x80 to 0xFF in order. The counter is an int because an 8-bit counter
// could never pass 0xFF and the loop would not end. The case that uses them expects each of these
// bytes to count as one character.
std::string LatinBytes() {
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

} // namespace

// Each case is written to a file, opened, and checked for its lines, their ends and their
// character counts, and for being unmodified. It is then saved to another file, which must hold
// the same bytes.
TEST(SourceDoc, OpeningAndSavingKeepsTheFilesBytes) {
    using End = CSourceDoc::LineEnd;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<End> ends;
        std::vector<int> lengths; // characters; empty: as many as bytes
    };
    // How a case is read, e.g. "a\r\r\n": only the CR right before LF joins the end, so the line
    // is "a\r" ending CRLF. In the UTF-8 case, seven single bytes, two two-byte sequences, one
    // three-byte and one four-byte sequence make 11 characters. In the last case, a four-, a
    // three- and a two-byte sequence make 3.
    const std::vector<Case> cases = {
        {"LF", "a\nb\n", {"a", "b"}, {End::LF, End::LF}, {}},
        {"CR LF", "\tMOV R5,R6\r\n; note\r\n", {"\tMOV R5,R6", "; note"}, {End::CRLF, End::CRLF}, {}},
        {"no final line end", "a\r\nb", {"a", "b"}, {End::CRLF, End::None}, {}},
        {"mixed line ends", "a\nb\r\nc\n", {"a", "b", "c"}, {End::LF, End::CRLF, End::LF}, {}},
        {"mixed, CR LF first", "a\r\nb\nc", {"a", "b", "c"}, {End::CRLF, End::LF, End::None}, {}},
        {"bytes above 127",
         "x " + LatinBytes() + "\n" + LatinBytes(),
         {"x " + LatinBytes(), LatinBytes()},
         {End::LF, End::None},
         {}},
        {"empty file", "", {""}, {End::None}, {}},
        {"only a line end", "\n", {""}, {End::LF}, {}},
        {"empty lines", "\r\n\r\nz\r\n\r\n", {"", "", "z", ""}, {End::CRLF, End::CRLF, End::CRLF, End::CRLF}, {}},
        {"a lone CR stays text", "a\rb\n", {"a\rb"}, {End::LF}, {}},
        {"CR CR LF keeps one CR", "a\r\r\n", {"a\r"}, {End::CRLF}, {}},
        {"control bytes and NUL",
         std::string("\x01\x00\x7f\x1b\n", 5),
         {std::string("\x01\x00\x7f\x1b", 4)},
         {End::LF},
         {}},
        {"UTF-8", "; Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\n", {"; Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80"}, {End::LF}, {11}},
        {"broken sequences: each byte a character",
         "\xE2\x82x\xC3\n\x80\xBF\xF0\x9F\x98",
         {"\xE2\x82x\xC3", "\x80\xBF\xF0\x9F\x98"},
         {End::LF, End::None},
         {4, 5}},
        {"overlong forms, surrogates and past U+10FFFF are bytes",
         "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xC1\xBF",
         {"\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xC1\xBF"},
         {End::None},
         {14}},
        {"the highest code points", "\xF4\x8F\xBF\xBF\xEF\xBF\xBF\xDF\xBF", {"\xF4\x8F\xBF\xBF\xEF\xBF\xBF\xDF\xBF"}, {End::None}, {3}},
    };
    // One folder serves every case: in.asm is rewritten and out.asm overwritten each time round.
    testsupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        folder.WriteFile("in.asm", c.bytes);
        CSourceDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(folder.File("in.asm"))) << c.what;
        EXPECT_EQ(Lines(doc), c.lines) << c.what;
        // The expected vectors are read with at(), so a document that reports more lines than the
        // case lists throws instead of reading past the vector.
        for (int i = 0; i < doc.GetLineCount(); ++i) {
            EXPECT_EQ(doc.GetLineEnd(i), c.ends.at(static_cast<std::size_t>(i))) << c.what << i;
            // An empty lengths vector means one character per byte of the expected line.
            const int length = c.lengths.empty() ? static_cast<int>(c.lines[static_cast<std::size_t>(i)].size())
                                                 : c.lengths.at(static_cast<std::size_t>(i));
            EXPECT_EQ(doc.GetLineLength(i), length) << c.what << i;
        }
        // Loading alone must not mark the document modified.
        EXPECT_FALSE(doc.IsModified()) << c.what;
        ASSERT_TRUE(doc.OnSaveDocument(folder.File("out.asm"))) << c.what;
        EXPECT_EQ(folder.ReadFile("out.asm"), c.bytes) << c.what;
    }
}

TEST(SourceDoc, EachLineKeepsItsOwnEndThroughEdits) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(CSourceDoc&)> edit;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"a typed character", "a\nb\r\nc\n",
         [](CSourceDoc& doc) { doc.InsertChar(CSourceGlyph(1, 1), 'x'); }, "a\nbx\r\nc\n"},
        {"a split takes the end of its line", "a\nbc\r\nd\n",
         [](CSourceDoc& doc) { doc.InsertChar(CSourceGlyph(1, 1), '\n'); }, "a\nb\r\nc\r\nd\n"},
        {"splitting a last line without an end gives it the end above", "a\r\nbc",
         [](CSourceDoc& doc) { doc.InsertChar(CSourceGlyph(1, 1), '\n'); }, "a\r\nb\r\nc"},
        {"a joined line ends as its second line did", "a\nb\r\nc\n",
         [](CSourceDoc& doc) { doc.Delete(CSourceGlyph(0, 1), CSourceGlyph(1, 0)); }, "ab\r\nc\n"},
        {"joining the last line keeps it without an end", "a\r\nb",
         [](CSourceDoc& doc) { doc.Delete(CSourceGlyph(0, 1), CSourceGlyph(1, 0)); }, "ab"},
        {"a range over lines ends as its last line", "a\nb\nc\r\nd\n",
         [](CSourceDoc& doc) { doc.Delete(CSourceGlyph(0, 0), CSourceGlyph(2, 1)); }, "\r\nd\n"},
        {"pasted lines take the end of the line pasted into", "a\r\nb\n",
         [](CSourceDoc& doc) {
             // Receives the position after the inserted text; these cases do not use it.
             CSourceGlyph end;
             doc.InsertText(CSourceGlyph(0, 1), "1\n2\n3", end);
         },
         "a1\r\n2\r\n3\r\nb\n"},
    };
    testsupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        folder.WriteFile("in.asm", c.bytes);
        CSourceDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(folder.File("in.asm"))) << c.what;
        c.edit(doc);
        // Saving over the file that was opened, so a save that kept stale bytes would show.
        ASSERT_TRUE(doc.OnSaveDocument(folder.File("in.asm"))) << c.what;
        EXPECT_EQ(folder.ReadFile("in.asm"), c.saved) << c.what;
    }
    // A new document's lines end in LF.
    auto fresh = MakeDocument({"new", "file"});
    // Splitting "file" at its end gives it an LF and leaves an empty last line with no end, so the
    // save stops right after "file\n".
    fresh->InsertChar(CSourceGlyph(1, 4), '\n');
    ASSERT_TRUE(fresh->OnSaveDocument(folder.File("new.asm")));
    EXPECT_EQ(folder.ReadFile("new.asm"), "new\nfile\n");
}

// "one\r\ntwo\r\n" opens as two CRLF lines. Inserting "\nthree" at the end of "two" gives a new
// line "three", which takes the CRLF of the line it was inserted into. The result is
// "one\r\ntwo\r\nthree\r\n".
TEST(SourceDoc, AnEditedDocumentKeepsItsLineEnds) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("crlf.asm", "one\r\ntwo\r\n");
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("crlf.asm")));
    CSourceGlyph end;
    doc.InsertText(CSourceGlyph(1, 3), "\nthree", end);
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("crlf.asm")));
    EXPECT_EQ(folder.ReadFile("crlf.asm"), "one\r\ntwo\r\nthree\r\n");

    auto fresh = MakeDocument({"new", "file"});
    ASSERT_TRUE(fresh->OnSaveDocument(folder.File("new.asm")));
    // Unedited lines of a new document: the last has no end, so nothing follows "file".
    EXPECT_EQ(folder.ReadFile("new.asm"), "new\nfile");
}

// A save that hits a full disk must fail, keep the old file and the modified mark, show one
// message, and leave no other file. Once the limit is lifted, the same save must succeed.
TEST(SourceDoc, AFailedSaveLeavesTheFileAndTheModifiedMark) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("main.asm", "original\n");
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("main.asm")));
    // The save and its message use this path, as the prefix check on the message text shows.
    doc.SetPathName(folder.File("main.asm"));
    CSourceGlyph end;
    // 200000 bytes is far beyond the 4096-byte limit set below, so the write fails part way. The
    // size check at the end is 200000 plus the 9 bytes of "original\n".
    doc.InsertText(CSourceGlyph(0, 0), std::string(200000, 'x'), end);
    ASSERT_TRUE(doc.IsModified());
    // While the scope lives, the messages the document shows are collected by the hook, so they
    // can be counted and read.
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    {
        // A file-size limit makes the disk "full" after a few bytes, for root too.
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(doc.DoFileSave(nullptr));
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(folder.ReadFile("main.asm"), "original\n");
    // Exactly one message, whose text starts with the path and ": ". rfind at position 0 is a
    // prefix test. The same text must also be what GetError returns.
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].caption, "VALDIREK");
    EXPECT_EQ(hook.Messages()[0].text.rfind(folder.File("main.asm") + ": ", 0), 0u);
    EXPECT_EQ(doc.GetError(), hook.Messages()[0].text);
    // Lists every name in the folder other than main.asm. The list must be empty, so a failed save
    // may leave no partial or temporary file behind.
    EXPECT_EQ(std::vector<std::string>(), [&] {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename() != "main.asm")
                stray.push_back(entry.path().filename().string());
        return stray;
    }()) << "no temporary file is left";
    // Outside the limit's scope the same save succeeds.
    ASSERT_TRUE(doc.DoFileSave(nullptr));
    EXPECT_EQ(folder.ReadFile("main.asm").size(), 200000u + 9u);
}

// The save must change the linked file, keep the symbolic link as a link, and keep the file's 0640
// mode.
TEST(SourceDoc, SavingWritesThroughALinkAndKeepsTheMode) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("real.asm", "a\n");
    ASSERT_EQ(chmod(folder.File("real.asm").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.asm", folder.File("link.asm").c_str()), 0);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("link.asm")));
    doc.InsertChar(CSourceGlyph(0, 1), 'b');
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("link.asm")));
    EXPECT_FALSE(doc.IsModified());
    struct stat info {};
    ASSERT_EQ(lstat(folder.File("link.asm").c_str(), &info), 0);
    // lstat looks at the link itself: a save that replaced the name with a regular file would fail
    // here.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // stat follows the link to the real file, whose permission bits must still be 0640.
    ASSERT_EQ(stat(folder.File("real.asm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.ReadFile("real.asm"), "ab\n");
}

// Refused by the mode bits as a user would be, also when the tests run as root.
TEST(SourceDoc, SavingOverAReadOnlyFileShowsWhyAndStaysModified) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("locked.asm", "original\n");
    // Mode 0444 makes the file read-only for everyone. The checks below expect the mode and the
    // bytes unchanged after the refused save.
    ASSERT_EQ(chmod(folder.File("locked.asm").c_str(), 0444), 0);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("locked.asm")));
    doc.SetPathName(folder.File("locked.asm"));
    doc.InsertChar(CSourceGlyph(0, 0), 'x');
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    EXPECT_FALSE(doc.DoFileSave(nullptr));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].caption, "VALDIREK");
    // The whole text is the path, ": " and the system's words for EACCES.
    EXPECT_EQ(hook.Messages()[0].text, folder.File("locked.asm") + ": Permission denied");
    struct stat info {};
    ASSERT_EQ(stat(folder.File("locked.asm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(folder.ReadFile("locked.asm"), "original\n");
}

// A file the user may write in a folder that refuses new files: the save
// needs one (the file is replaced whole, or a linked one's complete copy
// stands beside it), so it is refused, and the box says so of the folder.
TEST(SourceDoc, SavingInAFolderThatRefusesNewFilesNamesTheFolderAndStaysModified) {
    testsupport::TemporaryFolder top;
    top.MakeFolder("ro");
    top.WriteFile("ro/main.asm", "original\n");
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(top.File("ro/main.asm")));
    doc.SetPathName(top.File("ro/main.asm"));
    doc.InsertChar(CSourceGlyph(0, 0), 'x');
    // The folder is locked only after the open and the edit, so that only the save meets the
    // refusal.
    ASSERT_EQ(chmod(top.File("ro").c_str(), 0555), 0);
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    EXPECT_FALSE(doc.DoFileSave(nullptr));
    // Unlocked again before any ASSERT, so a failed assertion cannot return with the folder left
    // unwritable.
    ASSERT_EQ(chmod(top.File("ro").c_str(), 0755), 0);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].text,
              top.File("ro/main.asm") + ": The folder " + top.File("ro") +
                  " does not allow the new file that a safe save needs: Permission denied");
    EXPECT_EQ(top.ReadFile("ro/main.asm"), "original\n");
}

TEST(SourceDoc, SavingReachesEveryHardLinkOfTheFile) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("main.asm", "a\n");
    ASSERT_EQ(link(folder.File("main.asm").c_str(), folder.File("other.asm").c_str()), 0);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("main.asm")));
    doc.InsertChar(CSourceGlyph(0, 1), 'b');
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("main.asm")));
    EXPECT_EQ(folder.ReadFile("main.asm"), "ab\n");
    EXPECT_EQ(folder.ReadFile("other.asm"), "ab\n");
}

// The document is opened from newBytes, so every save writes those 2000 lines. The setup also gets
// writeOld, which writes oldBytes into main.asm. The harness must report exactly 50 kills and no
// faults. The number of copies left by a kill is only recorded, not checked.
TEST(SourceDoc, SavesKilledAtRandomLeaveTheOldOrTheNewFileAndNothingElse) {
    testsupport::TemporaryFolder folder;
    const std::string oldBytes = "\tMOV R5,R6\n";
    std::string newBytes;
    for (int line = 0; line < 2000; ++line)
        newBytes += "\t.word " + std::to_string(line) + "\n";
    folder.WriteFile("main.asm", newBytes);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("main.asm")));
    testsupport::KillDuringSavesSetup setup;
    setup.folder = folder.Path();
    setup.fileName = "main.asm";
    setup.oldBytes = oldBytes;
    setup.newBytes = newBytes;
    // Writes oldBytes into main.asm through the platform's binary writer and returns its result;
    // the error text is not used.
    setup.writeOld = [&] {
        std::string error;
        return platform::WriteBinaryFile(
            folder.File("main.asm"),
            {reinterpret_cast<const uint8_t*>(oldBytes.data()), oldBytes.size()}, error);
    };
    setup.save = [&] { return doc.OnSaveDocument(folder.File("main.asm")); };
    const testsupport::KillDuringSavesResult result = testsupport::KillDuringSaves(setup);
    EXPECT_EQ(result.kills, 50);
    EXPECT_EQ(result.faults, std::vector<std::string>());
    RecordProperty("CopiesLeftByAKill", result.copiesLeftByAKill);
}

// A save of a source with a second link copies into the file itself; a kill
// at any of its writes leaves both names with the old or the new text once
// the source is opened again.
TEST(SourceDoc, AHardLinkedSourceSaveKilledAtItsWritesIsOldOrNewWhenOpenedAgain) {
    // The file-change tracer is not supported everywhere; where it is not, the test is skipped
    // rather than failed.
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    testsupport::TemporaryFolder folder;
    std::string oldBytes;
    std::string newBytes;
    // 60000 lines, with different text and CRLF ends in the new bytes, so old and new text cannot
    // be mistaken for each other.
    for (int line = 0; line < 60000; ++line) {
        oldBytes += "\tMOV R5,R6 ; " + std::to_string(line) + "\n";
        newBytes += "\t.word " + std::to_string(line * 7) + "\r\n";
    }
    // Opening the new bytes makes every save write newBytes.
    folder.WriteFile("main.asm", newBytes);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("main.asm")));
    testsupport::KillSavesInPlaceSetup setup;
    setup.folder = folder.Path();
    setup.name = "main.asm";
    setup.otherName = "copy.asm";
    setup.oldBytes = oldBytes;
    setup.newBytes = newBytes;
    setup.most = 12;
    setup.save = [&] { return doc.OnSaveDocument(folder.File("main.asm")); };
    // Reads the file through its other name, copy.asm, in a fresh document. A torn file counts as
    // completed only through such an opening.
    setup.open = [&] {
        CSourceDoc next;
        return next.OnOpenDocument(folder.File("copy.asm"));
    };
    // Besides no faults, the run must reach at least 24 kills and at least 2 files left torn until
    // opened. The file changes and torn counts are also recorded.
    const testsupport::KillSavesInPlaceResult result = testsupport::KillSavesInPlace(setup);
    EXPECT_EQ(result.faults, std::vector<std::string>());
    EXPECT_GE(result.kills, 24);
    EXPECT_GE(result.tornUntilOpened, 2);
    RecordProperty("FileChanges", result.changes);
    RecordProperty("TornUntilOpened", result.tornUntilOpened);
}

namespace {

// A source of many lines, so that its save takes several writes into the
// file.
std::string LongSource(const char* instruction) {
    std::string text;
    for (int line = 0; line < 30000; ++line)
        text += std::string("\t") + instruction + " ; " + std::to_string(line) + "\n";
    return text;
}

// Kills the document's save of path at its second write into the file.
bool KillSaveInsideItsCopy(CSourceDoc& doc, const std::string& path) {
    // Returns what the helper returns; the 1 selects the write into path at which the save is
    // killed.
    return testsupport::KillSaveAtWriteInto([&] { return doc.OnSaveDocument(path); }, path, 1);
}

} // namespace

// Opening a file that a killed save left torn completes it from its copy,
// and the environment says so once, naming the file.
TEST(SourceDoc, OpeningASourceThatAKilledSaveLeftTornCompletesItAndSaysSoOnce) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    // The document holds the MOV text. The file is then overwritten with NOP text and given a
    // second name, so the save copies into the file itself, and the kill leaves it torn.
    testsupport::TemporaryFolder folder;
    const std::string saved = LongSource("MOV R5,R6");
    folder.WriteFile("main.asm", saved);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("main.asm")));
    folder.WriteFile("main.asm", LongSource("NOP"));
    ASSERT_EQ(link(folder.File("main.asm").c_str(), folder.File("other.asm").c_str()), 0);
    ASSERT_TRUE(KillSaveInsideItsCopy(doc, folder.File("main.asm")));
    // The kill must have left other.asm short of the saved text; otherwise nothing would need
    // completing.
    ASSERT_NE(folder.ReadFile("other.asm"), saved);

    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    CSourceDoc next;
    ASSERT_TRUE(next.OnOpenDocument(folder.File("main.asm")));
    EXPECT_EQ(next.GetLineText(1), "\tMOV R5,R6 ; 1");
    // Compared with == rather than EXPECT_EQ, since a failure would print two texts of 30000
    // lines.
    EXPECT_TRUE(folder.ReadFile("other.asm") == saved);
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].text,
              folder.File("main.asm") +
                  " was completed from the copy that an interrupted save left beside it");
    CSourceDoc again;
    ASSERT_TRUE(again.OnOpenDocument(folder.File("main.asm")));
    // A second opening finds nothing to complete, so the count stays at one.
    EXPECT_EQ(hook.Messages().size(), 1u);
}

// A save through a/shared.asm killed, the fix then saved through the other
// name b/shared.asm: the assembler reading a/shared.asm reads the fix, and
// the killed save's text never comes back.
TEST(SourceDoc, AFixSavedThroughTheOtherNameIsNotTurnedBackByTheKilledSave) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    testsupport::TemporaryFolder folder;
    // a/shared.asm and b/shared.asm are two names of one file. killed.asm only supplies the text
    // of the save that is killed.
    folder.WriteFile("a/shared.asm", LongSource("NOP"));
    folder.MakeFolder("b");
    ASSERT_EQ(link(folder.File("a/shared.asm").c_str(), folder.File("b/shared.asm").c_str()), 0);
    folder.WriteFile("killed.asm", LongSource("MOV R5,R6"));
    CSourceDoc killed;
    ASSERT_TRUE(killed.OnOpenDocument(folder.File("killed.asm")));
    ASSERT_TRUE(KillSaveInsideItsCopy(killed, folder.File("a/shared.asm")));

    const std::string fix = LongSource("MOV R5,R7");
    folder.WriteFile("fix.asm", fix);
    CSourceDoc fixed;
    ASSERT_TRUE(fixed.OnOpenDocument(folder.File("fix.asm")));
    ASSERT_TRUE(fixed.OnSaveDocument(folder.File("b/shared.asm")));

    // Runs the staged program on a/shared.asm with the folder as working directory. It must exit 0
    // and print exactly "0 errors, 0 warnings\n".
    const testsupport::ProgramResult run = testsupport::RunProgram(
        {testsupport::StagedProgram("tormexal"), "a/shared.asm"}, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "0 errors, 0 warnings\n");
    // Compared whole: these texts are too long for a readable difference.
    EXPECT_TRUE(folder.ReadFile("a/shared.asm") == fix);
    EXPECT_TRUE(folder.ReadFile("b/shared.asm") == fix);
    // Two links still: the fix's save wrote into the shared file instead of parting the names.
    EXPECT_EQ(std::filesystem::hard_link_count(folder.File("a/shared.asm")), 2u);
}

// On Linux "\\" is a character of a file name: the document must save to
// the file it opened, not to a path that takes it for a separator.
TEST(SourceDoc, ABackslashInTheFileNameStaysPartOfTheName) {
    testsupport::TemporaryFolder folder;
    // Folder "a" exists, so a path that read the backslash as a separator would reach a real
    // place. The last check looks for a/b.asm there.
    folder.MakeFolder("a");
    folder.WriteFile("a\\b.asm", "x\n");
    HostWindow host;
    // The area is parented to host, which deletes it.
    auto* area = new QMdiArea(&host);
    host.layout()->addWidget(area);
    host.show();
    CSourceDocTemplate source(CSourceDocTemplate::Kind::Source);
    CSourceView* view = source.OpenDocumentFile(*area, folder.File("a\\b.asm"));
    ASSERT_NE(view, nullptr);
    CSourceDoc* doc = view->GetDocument();
    EXPECT_EQ(doc->GetPathName(), folder.File("a\\b.asm"));
    // The title is the whole name, backslash included.
    EXPECT_EQ(doc->GetTitle(), "a\\b.asm");
    doc->InsertChar(CSourceGlyph(0, 1), 'y');
    ASSERT_TRUE(doc->DoFileSave(nullptr));
    EXPECT_EQ(folder.ReadFile("a\\b.asm"), "xy\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("a/b.asm")));
}

// Each failed open must show one message with the system's reason and leave the document without
// lines.
TEST(SourceDoc, ReadingAMissingFileOrAFolderShowsWhyAndFails) {
    testsupport::TemporaryFolder folder;
    folder.MakeFolder("dir.asm");
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    CSourceDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(folder.File("missing.asm")));
    EXPECT_FALSE(doc.OnOpenDocument(folder.File("dir.asm")));
    ASSERT_EQ(hook.Messages().size(), 2u);
    EXPECT_NE(hook.Messages()[0].text.find("No such file or directory"), std::string::npos);
    EXPECT_NE(hook.Messages()[1].text.find("Is a directory"), std::string::npos);
    EXPECT_EQ(doc.GetLineCount(), 0);
}

// The file has 20 bytes in four lines of four characters. Reading is begun with "Reading:", 40 and
// 100.
TEST(SourceDoc, ProgressGoesThroughReadingAndSaving) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("p.asm", "aaaa\nbbbb\ncccc\ndddd\n");
    RecordingProgress progress;
    CSourceDoc doc;
    doc.SetProgress(&progress);
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("p.asm")));
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Reading: 40 100", "end"}));
    // Line ends do not count, so reading stays below 80 until the end.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 16, 32, 48, 64, 90, 100}));
    // A fresh object replaces the recorded lists; the document keeps pointing at this same object.
    progress = RecordingProgress();
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("p.asm")));
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Saving: 40 100", "end"}));
    // Saving steps 0, 20, 40, 60, then 90 and 100.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 20, 40, 60, 90, 100}));
    progress = RecordingProgress();
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    // A read that fails still begins and ends the progress, so a shown progress is closed again.
    EXPECT_FALSE(doc.OnOpenDocument(folder.File("gone.asm")));
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Reading: 40 100", "end"}));
}

TEST(SourceDoc, TheFirstChangeAfterALoadOrSaveTellsTheMainFrameOnce) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("m.asm", "x\n");
    // Shared, as the view fixture takes the document in a shared pointer.
    auto doc = std::make_shared<CSourceDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(folder.File("m.asm")));
    doc->SetPathName(folder.File("m.asm"));
    editortest::ViewFixture fixture(doc);
    // Two typed characters give one notice, with wParam 0 and the file's path as text.
    fixture.Type("ab");
    auto notices = fixture.host.Of(msg::WM_DOCUMENT_MODIFIED);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 0u);
    EXPECT_EQ(notices[0].text, folder.File("m.asm"));
    // The save clears the modified state, so the backspace that follows is a first change again
    // and sends a second notice.
    ASSERT_TRUE(doc->DoSave(doc->GetPathName()));
    fixture.Key(Qt::Key_Backspace);
    EXPECT_EQ(fixture.host.Of(msg::WM_DOCUMENT_MODIFIED).size(), 2u);

    // A document that was never saved has no path to tell.
    auto untitled = MakeDocument({""});
    // The untitled document is modified by typing but sends no notice.
    editortest::ViewFixture second(untitled);
    second.Type("abc");
    EXPECT_TRUE(untitled->IsModified());
    EXPECT_TRUE(second.host.Of(msg::WM_DOCUMENT_MODIFIED).empty());
}

TEST(SourceDoc, QueriesOnTheText) {
    // The lines have 6, 1 and 11 characters; GetTextLength gives 18, so line ends are not counted.
    auto doc = MakeDocument({"abcdef", "x", "\t$lab_1 MOV"});
    std::string text;
    doc->GetText(CSourceGlyph(0, 3), CSourceGlyph(1, 0), text);
    EXPECT_EQ(text, "def\n");
    doc->GetText(CSourceGlyph(0, 1), CSourceGlyph(2, 2), text);
    EXPECT_EQ(text, "bcdef\nx\n\t$");
    EXPECT_EQ(doc->GetTextLength(), 18);
    // Out-of-range lines give a length of 0 and an empty text instead of failing.
    EXPECT_EQ(doc->GetLineLength(7), 0);
    EXPECT_EQ(doc->GetLineText(-1), "");
    CSourceGlyph glyph(2, 1);
    EXPECT_TRUE(doc->GetCharAt(glyph));
    EXPECT_TRUE(CSourceDoc::IsWordChar(glyph));
    glyph.SetChar(static_cast<char>(0xE9));
    EXPECT_FALSE(CSourceDoc::IsWordChar(glyph));
    glyph.SetChar(',');
    EXPECT_FALSE(CSourceDoc::IsWordChar(glyph));
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_TRUE(doc->Undo());

    struct Case {
        const char* path;
        int equal;
    };
    // HasExtension returns 0 on a match. ".ASM" matches "asm", so case does not matter. The dot in
    // "v1.2" belongs to a folder and does not hide "main.asm". A trailing dot or no dot does not
    // match.
    for (const Case& c :
         {Case{"/work/main.ASM", 0}, Case{"/work/main.h", 1}, Case{"/work/README", 1},
          Case{"/work/file.", 1}, Case{"/work/v1.2/main.asm", 0}}) {
        doc->SetPathName(c.path);
        EXPECT_EQ(doc->HasExtension("asm") == 0, c.equal == 0) << c.path;
    }
}

TEST(SourceDoc, DeletingClampsBothEndsToTheText) {
    auto doc = MakeDocument({"abc", "def"});
    doc->Delete(CSourceGlyph(1, 1), CSourceGlyph(9, 0)); // the end lies below the text
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"abc", "d"}));
    // Column 40 is clamped to the end of "abc", so the only change is joining "d" to it.
    doc->Delete(CSourceGlyph(0, 40), CSourceGlyph(1, 0)); // past the end of a line: joins only
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"abcd"}));
    EXPECT_TRUE(doc->IsModified());
}

// Each template names its type and matches files by extension, "defs.H" included. Opening picks
// the best template and activates a document that is already open instead of opening it again. A
// file matching neither type opens with the first template. New documents are numbered, and
// closing all drops changes without asking.
TEST(SourceDocTemplate, TypesMatchByExtensionAndReuseAnOpenDocument) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("main.asm", "main\n");
    folder.WriteFile("defs.H", "defs\n");
    folder.WriteFile("notes.txt", "notes\n");
    HostWindow host;
    auto* area = new QMdiArea(&host);
    host.layout()->addWidget(area);
    host.show();
    CSourceDocTemplate source(CSourceDocTemplate::Kind::Source);
    CSourceDocTemplate header(CSourceDocTemplate::Kind::Header);
    EXPECT_EQ(source.GetFileNewName(), "MSP430 Source File");
    EXPECT_EQ(header.GetFilterName(), "MSP430 Header Files (*.h)");
    EXPECT_EQ(source.MatchDocType(folder.File("main.asm")),
              CSourceDocTemplate::Confidence::AttemptNative);
    EXPECT_EQ(header.MatchDocType(folder.File("defs.H")),
              CSourceDocTemplate::Confidence::AttemptNative);
    EXPECT_EQ(header.MatchDocType(folder.File("main.asm")),
              CSourceDocTemplate::Confidence::AttemptForeign);

    // Listed in order, so source is the first template, the one a file of neither type falls back
    // to.
    CSourceDocTemplate* const templates[] = {&source, &header};
    CSourceView* view =
        CSourceDocTemplate::OpenWithBestTemplate(templates, *area, folder.File("defs.H"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetDocTemplate(), &header);
    // Once defs.H is open, the header template reports it as already open.
    EXPECT_EQ(header.MatchDocType(folder.File("defs.H")),
              CSourceDocTemplate::Confidence::AlreadyOpen);
    // Opening it again activates the window it has.
    EXPECT_EQ(CSourceDocTemplate::OpenWithBestTemplate(templates, *area, folder.File("defs.H")),
              view);
    EXPECT_EQ(area->subWindowList().size(), 1);
    // A file of neither type opens with the first.
    CSourceView* notes =
        CSourceDocTemplate::OpenWithBestTemplate(templates, *area, folder.File("notes.txt"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetDocument()->GetDocTemplate(), &source);
    EXPECT_EQ(notes->GetParentFrame()->windowTitle(), "notes.txt");

    // Untitled documents are numbered in order of creation and start with one line.
    CSourceView* first = source.NewDocument(*area);
    CSourceView* second = source.NewDocument(*area);
    EXPECT_EQ(first->GetDocument()->GetTitle(), "New MSP430 Source1");
    EXPECT_EQ(second->GetDocument()->GetTitle(), "New MSP430 Source2");
    EXPECT_EQ(first->GetDocument()->GetLineCount(), 1);
    // notes.txt and the two new documents; defs.H belongs to the header template.
    EXPECT_EQ(source.GetDocuments().size(), 3u);

    // Closing without a question drops the changes.
    first->GetDocument()->InsertChar(CSourceGlyph(0, 0), 'x');
    source.CloseAllDocuments();
    // Processes the deferred deletions that closing posted, so the windows and documents are gone
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(source.GetDocuments().empty());
    // Only the header template's window for defs.H remains.
    EXPECT_EQ(area->subWindowList().size(), 1);
}
