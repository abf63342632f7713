// Loading a debug-information file against a project's source files, and
// the questions the environment asks it afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/ArrayProjectSourceFile.h"
#include "engine/DebugInfo.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "tests/support/RunProgram.h"

namespace {

// A sample file with CRLF lines. It spells paths three ways (backslash, "./" and absolute), puts a
// blank line and leading blanks among the typed labels, and lists line entries out of address
// order (E008 comes last). Only File1 and File2 match project files.
const std::string kGoodFile = "[TextFile]\r\n"
                              "Text=.\\blink.txt\r\n"
                              "[SourceFiles]\r\n"
                              "FileCount=3\r\n"
                              "File1=.\\blink.asm\r\n"
                              "File2=./lib/delay.asm\r\n"
                              "File3=/elsewhere/other.asm\r\n"
                              "[Registers]\r\n"
                              "LED,1,4\r\n"
                              "[TypedLabels]\r\n"
                              "ticks,1,0200,0002,int\r\n"
                              "\r\n"
                              "  flags,1,0202,0001,char\r\n"
                              "delayCount,2,0204,0002,int\r\n"
                              "[Dependencies]\r\n"
                              "1,defs.h\r\n"
                              "[LineNumbers]\r\n"
                              "E000,1,12\r\n"
                              "E004,1,13\r\n"
                              "E010,2,8\r\n"
                              "E014,2,12\r\n"
                              "E01A,2,15\r\n"
                              "E008,1,14\r\n";

// A fixture with three project files; unused.asm is named in no debug file, so it must end up
// without an index.
class DebugInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = platform::NormalizePath(folder.Path());
        // The first argument is the project-relative name that labels report; the second is the
        // full path FindAddress is asked with.
        files.Add(std::make_unique<CProjectSourceFile>("./blink.asm", project + "/blink.asm"));
        files.Add(
            std::make_unique<CProjectSourceFile>("./lib/delay.asm", project + "/lib/delay.asm"));
        files.Add(std::make_unique<CProjectSourceFile>("./unused.asm", project + "/unused.asm"));
        // The array owns the files; these are borrowed pointers that stay valid while files lives.
        blink = files.GetAt(0);
        delay = files.GetAt(1);
        unused = files.GetAt(2);
    }

    // Writes the text as blink.dbg in the project folder before loading, so each call replaces the
    // previous file; the error is copied only when asked for.
    bool Load(CDebugInfo& info, const std::string& text, std::string* error = nullptr) {
        folder.WriteFile("blink.dbg", text);
        const bool ok = info.Load(project, "blink.dbg");
        if (error != nullptr)
            *error = info.GetError();
        return ok;
    }

    // The full path that Load's error messages name.
    std::string DebugPath() const { return project + "/blink.dbg"; }

    testsupport::TemporaryFolder folder;
    std::string project;
    CArrayProjectSourceFile files;
    CProjectSourceFile* blink = nullptr;
    CProjectSourceFile* delay = nullptr;
    CProjectSourceFile* unused = nullptr;
};

TEST_F(DebugInfoTest, LoadsImageFilesLabelsAndLines) {
    CDebugInfo info(&files);
    // Before any load the text path is "NoFile.txt" and the timestamp is empty.
    EXPECT_EQ(info.GetTextFilePath(), "NoFile.txt");
    EXPECT_EQ(info.GetTimestamp(), "");
    std::string error;
    ASSERT_TRUE(Load(info, kGoodFile, &error)) << error;

    // ".\blink.txt" resolves against the project: the backslash becomes a slash and "./" is
    // dropped.
    EXPECT_EQ(info.GetTextFilePath(), project + "/blink.txt");
    // The stamp is 14 digits, and it compares 0 with itself but not with another stamp.
    EXPECT_EQ(info.GetTimestamp().size(), 14u);
    EXPECT_EQ(info.GetTimestamp().find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(info.CompareTimestamp(info.GetTimestamp()), 0);
    EXPECT_NE(info.CompareTimestamp("20000101000000"), 0);

    // Indexes are the debug file's FileN numbers: File1 matches ./blink.asm and File2
    // ./lib/delay.asm, while File3 matches no project file.
    EXPECT_EQ(blink->GetDebugIndex(), 1);
    EXPECT_EQ(delay->GetDebugIndex(), 2);
    EXPECT_EQ(unused->GetDebugIndex(), -1) << "a file the program does not name has no index";

    const CArrayTypedLabel* labels = info.GetTypedLabels();
    ASSERT_NE(labels, nullptr);
    // Labels are sorted by name, so delayCount from file 2 comes first. Each label reports the
    // relative name of the file its index picks, and blank lines and leading blanks in the section
    // are skipped.
    ASSERT_EQ(labels->GetSize(), 3);
    EXPECT_EQ(labels->GetAt(0)->GetName(), "delayCount");
    EXPECT_EQ(labels->GetAt(0)->GetFileName(), "./lib/delay.asm");
    EXPECT_EQ(labels->GetAt(1)->GetName(), "flags");
    EXPECT_EQ(labels->GetAt(2)->GetName(), "ticks");
    EXPECT_EQ(labels->GetAt(2)->GetFileName(), "./blink.asm");
}

TEST_F(DebugInfoTest, MapsAddressesToLinesAndBack) {
    CDebugInfo info(&files);
    ASSERT_TRUE(Load(info, kGoodFile));

    CProjectSourceFile* file = blink;
    int line = -1;
    EXPECT_TRUE(info.FindSourceLine(0xE010, file, line));
    EXPECT_EQ(file, delay);
    EXPECT_EQ(line, 8);
    // E008 is found although it is the last line entry, so lookup does not depend on the order of
    // entries in the file.
    EXPECT_TRUE(info.FindSourceLine(0xE008, file, line));
    EXPECT_EQ(file, blink);
    EXPECT_EQ(line, 14);
    // An address with no entry still returns true but sets the file to null.
    EXPECT_TRUE(info.FindSourceLine(0xE002, file, line)) << "no line starts there";
    EXPECT_EQ(file, nullptr);

    std::uint16_t address = 1;
    EXPECT_TRUE(info.FindAddress(address, project + "/lib/delay.asm", 10));
    EXPECT_EQ(address, 0xE014) << "the next line with code";
    EXPECT_TRUE(info.FindAddress(address, project + "/lib/delay.asm", 8));
    EXPECT_EQ(address, 0xE010);
    // The path is normalized first, so "./" and "//" still match.
    EXPECT_TRUE(info.FindAddress(address, project + "/./lib//delay.asm", 15));
    EXPECT_EQ(address, 0xE01A);

    std::string error;
    EXPECT_FALSE(info.FindAddress(address, project + "/lib/delay.asm", 16));
    EXPECT_EQ(address, 0);
    error = info.GetError();
    EXPECT_EQ(error, "Could not find debug info for line 16 in " + project + "/lib/delay.asm");
    // Names compare with case, so Blink.asm matches no file.
    EXPECT_FALSE(info.FindAddress(address, project + "/Blink.asm", 1));
    error = info.GetError();
    EXPECT_EQ(error, "Could not find debugging info for file " + project + "/Blink.asm");
    EXPECT_FALSE(info.FindAddress(address, project + "/unused.asm", 1))
        << "a file without an index has no lines";
}

TEST_F(DebugInfoTest, LineForAFileTheProjectLacksIsAnError) {
    CDebugInfo info(&files);
    std::string text = kGoodFile;
    // The file still loads although index 3 has no project file; the failure appears only when
    // E100 is looked up.
    text += "E100,3,1\r\n";
    ASSERT_TRUE(Load(info, text));
    CProjectSourceFile* file = blink;
    int line = 0;
    EXPECT_FALSE(info.FindSourceLine(0xE100, file, line));
    EXPECT_EQ(file, nullptr);
    std::string error;
    error = info.GetError();
    EXPECT_EQ(error, "Could not find source file 3 in debug information");
}

TEST_F(DebugInfoTest, FindLineTakesTheSmallestLineAtOrAfter) {
    CArrayDebugLineNumber lines;
    for (const char* row : {"E020,1,15", "E010,1,12", "E000,1,8", "E030,2,10", "E018,1,12"}) {
        auto entry = std::make_unique<CDebugLineNumber>();
        ASSERT_TRUE(entry->Parse(row)) << row;
        lines.Add(std::move(entry));
    }
    lines.Sort();
    std::uint16_t address = 0;
    EXPECT_TRUE(lines.FindLine(1, address, 10));
    EXPECT_EQ(address, 0xE010) << "the first of two entries for line 12";
    EXPECT_TRUE(lines.FindLine(1, address, 1));
    EXPECT_EQ(address, 0xE000);
    EXPECT_FALSE(lines.FindLine(1, address, 16));
    EXPECT_EQ(address, 0);
    int file = 0, line = 0;
    // FindAddress needs an exact address: E031 has no entry, so it fails and zeroes the file.
    EXPECT_TRUE(lines.FindAddress(0xE030, file, line));
    EXPECT_EQ(file, 2);
    EXPECT_EQ(line, 10);
    EXPECT_FALSE(lines.FindAddress(0xE031, file, line));
    EXPECT_EQ(file, 0);

    CDebugLineNumber entry;
    // Each of these fails: a missing field, other separators, a blank before a comma, a bad hex
    // digit, or an empty field.
    for (const char* bad : {"E000,1", "E000;1;2", "E000, 1 ,2", "X,1,2", "", "E000,1,"})
        EXPECT_FALSE(entry.Parse(bad)) << bad;
    // Blanks before a number, lowercase hex and text after the line number are all accepted.
    EXPECT_TRUE(entry.Parse("  e000, 1,  2 trailing"));
    EXPECT_EQ(entry.GetAddress(), 0xE000u);
    EXPECT_EQ(entry.GetLine(), 2);
}

TEST_F(DebugInfoTest, SectionsInAnyOrderAndLinesWithLf) {
    CDebugInfo info(&files);
    // The text uses LF endings, sections in another order, an empty TypedLabels section and a
    // header with blanks around it. File1=blink.asm, written without "./", still matches
    // ./blink.asm.
    const std::string text = "[LineNumbers]\n"
                             "E000,1,3\n"
                             "[TypedLabels]\n"
                             "[SourceFiles]\n"
                             "FileCount=1\n"
                             "File1=blink.asm\n"
                             "  [TextFile]  \n"
                             "Text=out/blink.txt\n";
    std::string error;
    ASSERT_TRUE(Load(info, text, &error)) << error;
    EXPECT_EQ(info.GetTextFilePath(), project + "/out/blink.txt");
    EXPECT_EQ(info.GetTypedLabels()->GetSize(), 0);
    CProjectSourceFile* file = nullptr;
    int line = 0;
    EXPECT_TRUE(info.FindSourceLine(0xE000, file, line));
    EXPECT_EQ(file, blink);
    EXPECT_EQ(line, 3);
}

TEST_F(DebugInfoTest, StaleIndexesFromAnEarlierBuildAreDropped) {
    // An index left from an earlier load; loading resets a file the debug file does not name to
    // -1.
    unused->SetDebugIndex(2);
    CDebugInfo info(&files);
    ASSERT_TRUE(Load(info, kGoodFile));
    EXPECT_EQ(unused->GetDebugIndex(), -1);
    // Index 2 then leads only to delay, not to unused.
    EXPECT_EQ(files.FindByIndex(2), delay);
}

TEST_F(DebugInfoTest, RefusesMalformedFilesWithTheirMessage) {
    folder.MakeFolder("out");
    const std::string path = DebugPath();
    // Replaces only the first occurrence. If from is missing, the test fails, so each case really
    // differs from kGoodFile.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Points worth noting: FileCount=2000000000 is reported at File4, the first FileN missing; two
    // File3 lines leave File2 missing; label indexes 0 and -1 are refused just like 3; "./"
    // resolves to the project folder itself. Label and line errors carry no path.
    const Case cases[] = {
        {replace(kGoodFile, "[LineNumbers]", "[Lines]"),
         "Did not find section header [LineNumbers] in " + path},
        {replace(kGoodFile, "Text=", "Text ="),
         "Could not find Text flag in section [TextFile] in " + path},
        {replace(kGoodFile, "Text=.\\blink.txt", "blink.txt"),
         "Could not find Text flag in section [TextFile] in " + path},
        {"[SourceFiles]\r\nFileCount=0\r\n[TypedLabels]\r\n[LineNumbers]\r\n[TextFile]",
         "Unexpected EOF while scanning section [TextFile] in " + path},
        {replace(kGoodFile, "FileCount=3", "FileCount=three"),
         "Could not parse file count FileCount in section [SourceFiles] in " + path},
        {replace(kGoodFile, "FileCount=3", "FileCount=4"),
         "Could not find File4 flag in section [SourceFiles] in " + path},
        {replace(kGoodFile, "FileCount=3", "FileCount=2000000000"),
         "Could not find File4 flag in section [SourceFiles] in " + path},
        {replace(kGoodFile, "File2=", "File3="),
         "Could not find File2 flag in section [SourceFiles] in " + path},
        {replace(kGoodFile, "ticks,1,0200,0002,int", "ticks,1,0200"),
         "Error parsing typed label ticks,1,0200"},
        {replace(kGoodFile, "ticks,1,", "ticks,3,"),
         "Could not find source file 3 in debug information"},
        {replace(kGoodFile, "ticks,1,", "ticks,-1,"),
         "Could not find source file -1 in debug information"},
        {replace(kGoodFile, "ticks,1,", "ticks,0,"),
         "Could not find source file 0 in debug information"},
        {replace(kGoodFile, "E004,1,13", "E004,1"), "Error parsing line number entry E004,1"},
        {replace(kGoodFile, "Text=.\\blink.txt", "Text="),
         "No text file named in section [TextFile] in " + path},
        {replace(kGoodFile, "Text=.\\blink.txt", "Text=./"),
         "Text file " + project + " named in section [TextFile] in " + path + " is a folder"},
        {replace(kGoodFile, "Text=.\\blink.txt", "Text=out"),
         "Text file " + project + "/out named in section [TextFile] in " + path + " is a folder"},
    };
    // Each case uses a new CDebugInfo, so nothing from one load carries into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CDebugInfo info(&files);
        std::string error;
        EXPECT_FALSE(Load(info, c.text, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(info.GetTypedLabels(), nullptr) << "a failed load keeps nothing";
        EXPECT_EQ(info.GetLineNumbers(), nullptr);
    }
}

TEST_F(DebugInfoTest, UnreadableFileIsReported) {
    CDebugInfo info(&files);
    // Loading a missing file fails, and the message gives the full path followed by the system's
    // text for ENOENT.
    EXPECT_FALSE(info.Load(project, "missing.dbg"));
    // The file is named before the system's reason.
    std::string error;
    error = info.GetError();
    EXPECT_EQ(error,
              "Cannot open " + project + "/missing.dbg: " + platform::SystemErrorText(ENOENT));
    EXPECT_EQ(info.GetTimestamp().size(), 14u) << "the stamp is set before the file is opened";

    folder.MakeFolder("dir.dbg");
    CDebugInfo other(&files);
    EXPECT_FALSE(other.Load(project, "dir.dbg"));
    error = other.GetError();
    // A folder named as the file fails too, with the fixed reason "Is a directory".
    EXPECT_EQ(error, "Cannot open " + project + "/dir.dbg: Is a directory");
}

TEST_F(DebugInfoTest, HandsEachFileItsOwnSortedLabels) {
    // Held by pointer so it can be destroyed before the files, to see what that does to them.
    auto info = std::make_unique<CDebugInfo>(&files);
    ASSERT_TRUE(Load(*info, kGoodFile));
    // Not forced, and blink has no labels yet, so it gets the two labels carrying index 1, sorted
    // as flags then ticks.
    ASSERT_TRUE(info->RefreshFileTypedLabels(blink, false));
    ASSERT_TRUE(blink->HasLabels());
    CArrayTypedLabel* labels = blink->GetLabels();
    ASSERT_EQ(labels->GetSize(), 2);
    EXPECT_EQ(labels->GetAt(0)->GetName(), "flags");
    EXPECT_EQ(labels->GetAt(1)->GetName(), "ticks");
    EXPECT_NE(labels->GetAt(0), info->GetTypedLabels()->GetAt(1)) << "the file holds clones";

    // Kept unless forced.
    EXPECT_TRUE(info->RefreshFileTypedLabels(blink, false));
    EXPECT_EQ(blink->GetLabels(), labels);
    // Forcing builds the labels again; only that they are non-null is checked.
    EXPECT_TRUE(info->RefreshFileTypedLabels(blink, true));
    EXPECT_NE(blink->GetLabels(), nullptr);
    // A file without an index gets an empty array rather than none.
    EXPECT_TRUE(info->RefreshFileTypedLabels(unused, false));
    EXPECT_EQ(unused->GetLabels()->GetSize(), 0);

    // The labels go with the debug information.
    info.reset();
    EXPECT_FALSE(blink->HasLabels());
    EXPECT_FALSE(unused->HasLabels());
}

TEST_F(DebugInfoTest, WithoutSourceFilesLabelsCannotBeMatched) {
    // With no project files, loading fails at the first typed label, whose file 1 cannot be
    // matched; FindAddress then fails and zeroes the address.
    CDebugInfo info(nullptr);
    std::string error;
    EXPECT_FALSE(Load(info, kGoodFile, &error));
    EXPECT_EQ(error, "Could not find source file 1 in debug information");
    std::uint16_t address = 7;
    EXPECT_FALSE(info.FindAddress(address, project + "/blink.asm", 1));
    EXPECT_EQ(address, 0);
}

} // namespace
