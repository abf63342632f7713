/*
 * Tests CProjectMSP430: reading a Key=Value project file, the message left by each load failure,
 * watch labels, and debug information that maps an address to a source line. It also covers memory
 * segments read from the command file, settings edits applied all or nothing, new projects, and
 * saves that reach through links and survive kills. Errors are read afterwards from the static
 * CProjectMSP430::GetError, so each ProjectError check must come right after the call that set it.
 * The fixture installs the staged environment and makes proj/src, and opening a project makes its
 * folder the current directory.
 */
#include "project/ProjectMSP430.h"

#include "platform/MessageHook.h"
#include "project/AppEnvironment.h"
#include "project/ConfigSegment.h"
#include "project/ProjectCmdFile.h"
#include "tests/project/FakeProjectDialogs.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/KillDuringSaves.h"
#include "tests/support/KillSavesInPlace.h"
#include "tests/support/RunProgram.h"

#include "platform/TextFile.h"
#include "project/Registry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kStageBin = MSP_STAGE_BIN;

const char kDebugFile[] = "[TextFile]\r\n"
                          "Text=./blink.txt\r\n"
                          "[SourceFiles]\r\n"
                          "FileCount=2\r\n"
                          "File1=./src/main.asm\r\n"
                          "File2=./lib.asm\r\n"
                          "[Registers]\r\n"
                          "[TypedLabels]\r\n"
                          "counter,1,0200,0002,int\r\n"
                          "Alpha,1,0202,0002,int\r\n"
                          "beta,2,0204,0001,char\r\n"
                          "[Dependencies]\r\n"
                          "[LineNumbers]\r\n"
                          "F000,1,3\r\n"
                          "F004,2,7\r\n";

// GetError is static, so this reads whatever the last failing call left, whichever project made
// it.
std::string ProjectError() {
    std::string error;
    error = CProjectMSP430::GetError();
    return error;
}

// A null list gives an empty string.
std::string LabelNames(const CArrayTypedLabel* labels) {
    std::string names;
    for (int i = 0; labels != nullptr && i < labels->GetSize(); ++i)
        names += (i == 0 ? "" : ",") + labels->GetAt(i)->GetName();
    return names;
}

class ProjectTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        WriteProfile("[Folders]\nInstall=" + platform::PathDirectory(kStageBin) + "\n");
        m_environment.LoadSettings(std::string());
        m_previous = SetAppEnvironment(&m_environment);
        // proj/src gives ./src/main.asm a folder and lets the tests open a directory as a project
        // file.
        m_folder.MakeFolder("proj/src");
    }
    void TearDown() override {
        SetAppEnvironment(m_previous);
        ProfileFixture::TearDown();
    }
    std::string Proj(const std::string& name) const { return m_folder.File("proj/" + name); }
    void WriteProj(const std::string& name, const std::string& text) {
        m_folder.WriteFile("proj/" + name, text);
    }
    std::string ReadProj(const std::string& name) const {
        return m_folder.ReadFile("proj/" + name);
    }
    // A project with two sources and its command file, as a user's would be.
    void WriteBlinkProject(const std::string& labelRows = "LblCount=1\nLbl1=1,counter\n") {
        WriteProj("blink.prj",
                  "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
                  "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
                  "AsmCount=2\nAsm1=./src/main.asm\nArgs1=-l -e93\nAsm2=./lib.asm\nArgs2=-e93\n" +
                      labelRows);
        CProjectCmdFile cmdFile;
        // An ASSERT failure here ends only this helper, not the calling test.
        ASSERT_TRUE(cmdFile.Create(Proj("blink.cmd"), "MSP430F149"));
    }

    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
};

// Loading trims blanks around keys and values and accepts CRLF and blank lines. A repeated key's
// last value wins, backslashes in paths become slashes, and with no IntFile key the processor name
// plus .int is taken. The project name is the file name up to its first dot, so my.proj.prj gives
// my.
TEST_F(ProjectTest, LoadAcceptsAnyOrderSpacingLineEndsAndRepeatedKeysAndSaveWritesTheFixedOrder) {
    WriteProj("my.proj.prj", "\r\n"
                             "  LinkArgs =  -g -m  \r\n"
                             "Asm1=.\\src\\main.asm\r\n"
                             "AsmCount = 2\r\n"
                             "ProjectTitle=Old title\r\n"
                             "Args1=-l -e93\r\n"
                             "   \r\n"
                             "Processor=MSP430F135\r\n"
                             "Asm2=/abs/other.asm\r\n"
                             "Args2=\r\n"
                             "CmdFile=.\\my.cmd\r\n"
                             "DebugFile = my.dbg\r\n"
                             "ProjectTitle = New title\r\n");
    auto project = CProjectMSP430::OpenProject(Proj("my.proj.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(project->GetName(), "my");
    EXPECT_EQ(project->GetTitle(), "New title");
    EXPECT_EQ(project->GetInterruptFile(), "MSP430F135.int");
    EXPECT_EQ(project->GetDirectory(), m_folder.File("proj") + "/");
    EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("proj"));
    ASSERT_EQ(project->GetSourceFileCount(), 2);
    EXPECT_EQ(project->GetSourceFileName(0), "./src/main.asm");
    // Source indexes count from 0; any index outside 0 to count-1 gives an empty name.
    EXPECT_EQ(project->GetSourceFileName(2), "");
    EXPECT_EQ(project->GetSourceFileName(-1), "");
    // The full path is matched with case, so Main.asm is not main.asm.
    EXPECT_TRUE(project->HasSourceFile(m_folder.File("proj/src/main.asm")));
    EXPECT_TRUE(project->HasSourceFile("/abs/other.asm"));
    EXPECT_FALSE(project->HasSourceFile(m_folder.File("proj/src/Main.asm")));
    // No debug information yet: the project wants a build.
    EXPECT_TRUE(project->IsRebuildRequired());

    // Save writes the keys in one fixed order with LF ends and adds LblCount=0 when there are no
    // labels; saving the reopened project gives the same bytes.
    ASSERT_TRUE(project->Save());
    const std::string saved = "ProjectTitle=New title\n"
                              "DebugFile=my.dbg\n"
                              "Processor=MSP430F135\n"
                              "IntFile=MSP430F135.int\n"
                              "CmdFile=./my.cmd\n"
                              "LinkArgs=-g -m\n"
                              "AsmCount=2\n"
                              "Asm1=./src/main.asm\n"
                              "Args1=-l -e93\n"
                              "Asm2=/abs/other.asm\n"
                              "Args2=\n"
                              "LblCount=0\n";
    EXPECT_EQ(ReadProj("my.proj.prj"), saved);
    auto again = CProjectMSP430::OpenProject(Proj("my.proj.prj"));
    ASSERT_NE(again, nullptr) << ProjectError();
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(ReadProj("my.proj.prj"), saved);
}

struct LoadErrorCase {
    const char* title;
    const char* text;
    const char* error;
};

// The five header keys a project must have; the source-list cases add to it so that they reach the
// AsmCount checks.
const char kCompleteHead[] =
    "ProjectTitle=T\nDebugFile=t.dbg\nProcessor=MSP430F149\nCmdFile=t.cmd\n"
    "LinkArgs=-g\n";

TEST_F(ProjectTest, EveryLoadErrorHasItsMessage) {
    const std::string head = kCompleteHead;
    // Each case lacks one header key and has those before it; the message names the file by its
    // name alone. Unprintable bytes show as lower-case escapes: the bell as \x07 and 0xff as \xff.
    const LoadErrorCase cases[] = {
        {"line without equals", "ProjectTitle=T\njunk line\n",
         "Could not find name-value pair in project line junk line"},
        {"a line's raw bytes are escaped", "ProjectTitle=T\nbell\a and \xff here\n",
         "Could not find name-value pair in project line bell\\x07 and \\xff here"},
        {"no title", "DebugFile=t.dbg\n", "Unable to find ProjectTitle key in t.prj"},
        {"no debug file", "ProjectTitle=T\n", "Unable to find DebugFile key in t.prj"},
        {"no processor", "ProjectTitle=T\nDebugFile=d\n", "Unable to find Processor key in t.prj"},
        {"no command file", "ProjectTitle=T\nDebugFile=d\nProcessor=P\nLinkArgs=x\n",
         "Unable to find CmdFile key in t.prj"},
        {"no linker arguments", "ProjectTitle=T\nDebugFile=d\nProcessor=P\nCmdFile=c\n",
         "Unable to find LinkArgs key in t.prj"},
        {"keys are case-sensitive", "projecttitle=T\n", "Unable to find ProjectTitle key in t.prj"},
    };
    for (const LoadErrorCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriteProj("t.prj", c.text);
        EXPECT_EQ(CProjectMSP430::OpenProject(Proj("t.prj")), nullptr);
        EXPECT_EQ(ProjectError(), c.error);
    }
    // These messages say project file, not the name. Rows are looked up one by one, so a count of
    // 2000000000 fails at the first absent row, Asm2.
    const LoadErrorCase sourceCases[] = {
        {"no count", "", "Unable to find AsmCount key in project file"},
        {"count not a number", "AsmCount=two\n", "Unable to parse AsmCount key in project file"},
        {"second file missing", "AsmCount=2\nAsm1=a.asm\nArgs1=\nArgs2=\n",
         "Unable to find Asm2 key in project file"},
        {"arguments missing", "AsmCount=1\nAsm1=a.asm\n",
         "Unable to find Args1 key in project file"},
        {"a count far beyond the rows", "AsmCount=2000000000\nAsm1=a.asm\nArgs1=\n",
         "Unable to find Asm2 key in project file"},
    };
    for (const LoadErrorCase& c : sourceCases) {
        SCOPED_TRACE(c.title);
        WriteProj("t.prj", head + c.text);
        EXPECT_EQ(CProjectMSP430::OpenProject(Proj("t.prj")), nullptr);
        EXPECT_EQ(ProjectError(), c.error);
    }

    // A value holding a NUL byte would be cut short at the next save.
    std::string withNul = head + "AsmCount=0\nProjectTitle=Bad";
    // The NUL is appended on its own because a literal would end at it; the message shows it as
    // \x00, with the line's trailing blank dropped.
    withNul += '\0';
    withNul += "Title \n";
    WriteProj("t.prj", withNul);
    EXPECT_EQ(CProjectMSP430::OpenProject(Proj("t.prj")), nullptr);
    EXPECT_EQ(ProjectError(),
              "Unable to read project line ProjectTitle=Bad\\x00Title: it holds a NUL byte");

    // A path that cannot be opened reports the path and the system's reason. An empty path, or one
    // ending in a slash, gets the resolve message instead, with the path after the newline.
    EXPECT_EQ(CProjectMSP430::OpenProject(Proj("none.prj")), nullptr);
    EXPECT_EQ(ProjectError(), Proj("none.prj") + ": No such file or directory");
    EXPECT_EQ(CProjectMSP430::OpenProject(Proj("src")), nullptr);
    EXPECT_EQ(ProjectError(), Proj("src") + ": Is a directory");
    EXPECT_EQ(CProjectMSP430::OpenProject(""), nullptr);
    EXPECT_EQ(ProjectError(), "Unable to resolve project path:\n");
    EXPECT_EQ(CProjectMSP430::OpenProject(Proj("src/")), nullptr);
    EXPECT_EQ(ProjectError(), "Unable to resolve project path:\n" + Proj("src/"));
}

// A row needs a file number from 1 to AsmCount and a non-empty name after a comma, so zero, -1, 3,
// x, an empty name and a missing comma are dropped. Lbl9 is read although Lbl8 is absent, Lbl07 is
// not a row key, and good names file 2, b.asm.
TEST_F(ProjectTest, BadLabelRowsAreDroppedAndTheRowsAreReadAsTheFileHasThem) {
    WriteProj("t.prj", std::string(kCompleteHead) +
                           "AsmCount=2\nAsm1=a.asm\nArgs1=\nAsm2=b.asm\nArgs2=\n"
                           "LblCount=2000000000\n"
                           "Lbl1=0,zero\nLbl2=-1,negative\nLbl3=3,beyond\nLbl4=x,notanumber\n"
                           "Lbl5=1,\nLbl6=1\nLbl7=2,good\nLbl07=1,notakey\nLbl9=1,last\n");
    auto project = CProjectMSP430::OpenProject(Proj("t.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "good,last");
    EXPECT_EQ(project->GetWatchLabels()->GetAt(0)->GetFileName(), "b.asm");

    // With no sources no file number is valid, so every row is dropped.
    WriteProj("t.prj",
              std::string(kCompleteHead) + "AsmCount=0\nLblCount=1\nLbl1=1,orphan\nLbl2=1,x\n");
    project = CProjectMSP430::OpenProject(Proj("t.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(project->GetSourceFileCount(), 0);
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "");

    // Rows without an LblCount key are not read.
    WriteProj("t.prj",
              std::string(kCompleteHead) + "AsmCount=1\nAsm1=a.asm\nArgs1=\nLbl1=1,uncounted\n");
    project = CProjectMSP430::OpenProject(Proj("t.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "");
}

// Without debug information the rows are saved as read, in their order, including gone.
TEST_F(ProjectTest, WatchLabelsSurviveASaveWithoutDebugInformation) {
    WriteBlinkProject("LblCount=3\nLbl1=2,beta\nLbl2=1,counter\nLbl3=1,gone\n");
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(project->GetDebugInfo(), nullptr);
    ASSERT_TRUE(project->Save());
    const std::string saved = ReadProj("blink.prj");
    EXPECT_NE(saved.find("LblCount=3\nLbl1=2,beta\nLbl2=1,counter\nLbl3=1,gone\n"),
              std::string::npos)
        << saved;

    // A label whose file has left the project loses its row; the count stays.
    CFakeProjectDialogs dialogs;
    // Removes ./lib.asm and sets modified; TheSettingsDialogWritesOnlyWhenItChangedSomething shows
    // that without the flag nothing is applied.
    dialogs.settingsEdit = [](CProjectDialogs::ProjectSettingsFields& fields) {
        fields.sourceFiles->Remove(fields.sourceFiles->GetAt(1));
        fields.modified = true;
    };
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(dialogs, changed));
    EXPECT_TRUE(changed);
    const std::string edited = ReadProj("blink.prj");
    EXPECT_NE(edited.find("AsmCount=1\n"), std::string::npos);
    // The remaining rows keep their old keys, Lbl2 and Lbl3, and their file number 1.
    EXPECT_NE(edited.find("LblCount=3\nLbl2=1,counter\nLbl3=1,gone\n"), std::string::npos)
        << edited;
    EXPECT_EQ(edited.find("beta"), std::string::npos);
}

// With debug information the labels are renewed on open and no rebuild is needed; counter's
// address 0x200 comes from its TypedLabels row.
TEST_F(ProjectTest, DebugInformationGivesSourceLinesAndRenewsTheWatchLabels) {
    WriteBlinkProject("LblCount=3\nLbl1=1,counter\nLbl2=2,beta\nLbl3=1,stale\n");
    WriteProj("blink.dbg", kDebugFile);
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_NE(project->GetDebugInfo(), nullptr) << ProjectError();
    EXPECT_FALSE(project->IsRebuildRequired());
    // Renewed from the debug information, sorted by name without case; a
    // label the program no longer has is gone.
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "beta,counter");
    EXPECT_EQ(project->GetWatchLabels()->GetAt(1)->GetAddress(), 0x200u);

    CProjectSourceFile* file = nullptr;
    int line = -1;
    ASSERT_TRUE(project->FindSourceLine(0xF000, file, line)) << ProjectError();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetName(), "./src/main.asm");
    EXPECT_EQ(line, 3);
    EXPECT_EQ(LabelNames(file->GetLabels()), "Alpha,counter");
    ASSERT_TRUE(project->FindSourceLine(0xF002, file, line));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(project->FindSourceLine(0xF001, file, line));
    EXPECT_EQ(ProjectError(), "Misaligned PC F001");

    // Saving numbers each label with its file's place in the project.
    ASSERT_TRUE(project->Save());
    // beta's row takes 2, the place of ./lib.asm, and the count drops stale.
    EXPECT_NE(ReadProj("blink.prj").find("LblCount=2\nLbl1=2,beta\nLbl2=1,counter\n"),
              std::string::npos)
        << ReadProj("blink.prj");

    CFakeProjectDialogs dialogs;
    // The dialog edits the debug information's whole label list, so Alpha, never watched before,
    // becomes the only watched label. A dialog that returns false leaves changed false and the
    // list unchanged, even though it marked every label.
    dialogs.watchEdit = [](CArrayTypedLabel& labels) {
        labels.SetAllWatched(false);
        // FindByName gives a base-class pointer; the cast reaches SetWatched.
        static_cast<CTypedLabel*>(labels.FindByName("Alpha"))->SetWatched(true);
        return true;
    };
    bool changed = false;
    ASSERT_TRUE(project->SelectWatchLabels(dialogs, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "Alpha");
    dialogs.watchEdit = [](CArrayTypedLabel& labels) {
        labels.SetAllWatched(true);
        return false; // cancelled: the list stays
    };
    ASSERT_TRUE(project->SelectWatchLabels(dialogs, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(LabelNames(project->GetWatchLabels()), "Alpha");
}

// A debug file without [SourceFiles] does not stop the open: the project has no debug information,
// asks for a rebuild and keeps the reader's message. Lookups then find no file for an even address
// and still refuse an odd one. SelectWatchLabels fails without running the dialog and sets changed
// to false.
TEST_F(ProjectTest, AFailedDebugLoadOnlyAsksForARebuild) {
    WriteBlinkProject();
    WriteProj("blink.dbg", "[TextFile]\nText=./blink.txt\n");
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(project->GetDebugInfo(), nullptr);
    EXPECT_TRUE(project->IsRebuildRequired());
    EXPECT_EQ(ProjectError(), "Did not find section header [SourceFiles] in " + Proj("blink.dbg"));

    CProjectSourceFile* file = nullptr;
    int line = 0;
    EXPECT_TRUE(project->FindSourceLine(0xF000, file, line));
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(project->FindSourceLine(0x1235, file, line));
    EXPECT_EQ(ProjectError(), "Misaligned PC 1235");
    CFakeProjectDialogs dialogs;
    bool changed = true;
    EXPECT_FALSE(project->SelectWatchLabels(dialogs, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ProjectError(), "Missing debug info, rebuild required");
    EXPECT_EQ(dialogs.watchRuns, 0);
}

// Segments come from blink.cmd on disk at each call, so rewriting it changes the next result. The
// cap of 6 gives all four F149 ranges, and a cap of 2 gives the first two and cuts the vector to
// size. Names lose their attribute, so RAM(RW) becomes RAM.
TEST_F(ProjectTest, MemorySegmentsComeFromTheCommandFile) {
    WriteBlinkProject();
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    std::vector<CProjectMSP430::MemorySegment> segments;
    ASSERT_EQ(project->GetMemorySegments(segments, 6), 4) << ProjectError();
    EXPECT_EQ(segments[0].name, "RAM");
    EXPECT_EQ(segments[0].origin, 0x200u);
    EXPECT_EQ(segments[0].length, 0x800u);
    EXPECT_EQ(segments[2].name, "ROM");
    EXPECT_EQ(segments[2].origin, 0x1100u);
    EXPECT_EQ(segments[2].length, 0xEEE0u);
    ASSERT_EQ(project->GetMemorySegments(segments, 2), 2);
    EXPECT_EQ(segments.size(), 2u);

    WriteProj("blink.cmd",
              "MEMORY\n{\nRAM(RW): origin=0200h length=0100h\nROM: origin=xyz length=1h\n}\n");
    // Any failure returns -1: a value that is not hex, a missing length read as '', or no MEMORY
    // block; messages quote the item name whole.
    EXPECT_EQ(project->GetMemorySegments(segments, 6), -1);
    EXPECT_EQ(ProjectError(), "Unable to parse command file origin value 'xyz' in segment ROM");
    WriteProj("blink.cmd", "MEMORY\n{\nROM(RX): origin=0F000h\n}\n");
    EXPECT_EQ(project->GetMemorySegments(segments, 6), -1);
    EXPECT_EQ(ProjectError(), "Unable to parse command file length value '' in segment ROM(RX)");
    WriteProj("blink.cmd", "SECTIONS\n{\n}\n");
    EXPECT_EQ(project->GetMemorySegments(segments, 6), -1);
    EXPECT_EQ(ProjectError(), "Could not find block MEMORY in " + Proj("blink.cmd"));
}

// Settings apply only when the dialog sets modified. Here the title changes in the fields alone,
// so neither file is written and blink.cmd keeps the user's comment byte for byte.
TEST_F(ProjectTest, TheSettingsDialogWritesOnlyWhenItChangedSomething) {
    WriteBlinkProject();
    WriteProj("blink.dbg", kDebugFile);
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    const std::string projectBefore = ReadProj("blink.prj");
    WriteProj("blink.cmd", ReadProj("blink.cmd") + "/* the user's own comment */\n");
    const std::string cmdBefore = ReadProj("blink.cmd");

    CFakeProjectDialogs dialogs;
    dialogs.settingsEdit = [](CProjectDialogs::ProjectSettingsFields& fields) {
        // The fields start from the project; the default arguments here equal ./src/main.asm's -l
        // -e93.
        EXPECT_EQ(fields.defaultAssemblerArgs, "-l -e93");
        EXPECT_EQ(fields.title, "Blink");
        EXPECT_EQ(fields.sourceFiles->GetSize(), 2);
        fields.title = "Edited but cancelled";
    };
    bool changed = true;
    ASSERT_TRUE(project->EditSettings(dialogs, changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(project->IsRebuildRequired());
    EXPECT_EQ(project->GetTitle(), "Blink");
    EXPECT_EQ(ReadProj("blink.prj"), projectBefore);
    EXPECT_EQ(ReadProj("blink.cmd"), cmdBefore);

    // The processor change goes through LoadProcessorSegment on the fields' in-memory command
    // file, and the added source takes the default arguments. Afterwards the project file lists
    // three sources, and the command file starts with SECTIONS and holds the F1121 memory.
    dialogs.settingsEdit = [this](CProjectDialogs::ProjectSettingsFields& fields) {
        CProjectCmdFile cmdFile;
        EXPECT_TRUE(cmdFile.LoadProcessorSegment(fields.commandFile, "MSP430F1121"));
        fields.processor = "MSP430F1121";
        fields.interruptFile = "MSP430F1121.int";
        fields.title = "Blink small";
        fields.linkerArgs = "-g -t";
        auto added = std::make_unique<CProjectSourceFile>("./extra.asm", Proj("extra.asm"));
        added->SetArgs(fields.defaultAssemblerArgs);
        fields.sourceFiles->Add(std::move(added));
        fields.modified = true;
    };
    ASSERT_TRUE(project->EditSettings(dialogs, changed)) << ProjectError();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(project->IsRebuildRequired());
    EXPECT_EQ(ReadProj("blink.prj"),
              "ProjectTitle=Blink small\nDebugFile=blink.dbg\nProcessor=MSP430F1121\n"
              "IntFile=MSP430F1121.int\nCmdFile=blink.cmd\nLinkArgs=-g -t\n"
              "AsmCount=3\nAsm1=./src/main.asm\nArgs1=-l -e93\nAsm2=./lib.asm\n"
              "Args2=-e93\nAsm3=./extra.asm\nArgs3=-l -e93\n"
              "LblCount=1\nLbl1=1,counter\n");
    const std::string cmd = ReadProj("blink.cmd");
    EXPECT_EQ(cmd.rfind("SECTIONS\n{\n", 0), 0u) << cmd;
    EXPECT_NE(cmd.find("origin=0F000h     length=00FE0h"), std::string::npos) << cmd;
    EXPECT_TRUE(project->HasSourceFile(Proj("extra.asm")));
    // The debug information still reaches the files of the edited list.
    CProjectSourceFile* file = nullptr;
    int line = 0;
    // Line rows name files by number, so F004 still reaches ./lib.asm, which is second in the
    // edited list too.
    ASSERT_TRUE(project->FindSourceLine(0xF004, file, line)) << ProjectError();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetName(), "./lib.asm");

    // EditSettings reads blink.cmd from disk, so a broken file fails with the reader's message
    // naming it.
    WriteProj("blink.cmd", "MEMORY\n{\nbroken\n}\n");
    EXPECT_FALSE(project->EditSettings(dialogs, changed));
    EXPECT_EQ(ProjectError(), "Missing ':' in item definition broken in file " + Proj("blink.cmd"));
}

// The settings apply all or nothing: when the command file is refused, the
// project keeps its title, processor and sources, and neither file changes,
// also at the save that closing the project makes.
TEST_F(ProjectTest, ARefusedCommandFileLeavesTheProjectAsItWas) {
    WriteBlinkProject();
    WriteProj("blink.dbg", kDebugFile);
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_FALSE(project->IsRebuildRequired());
    const std::string projectBefore = ReadProj("blink.prj");
    const std::string cmdBefore = ReadProj("blink.cmd");

    CFakeProjectDialogs dialogs;
    dialogs.settingsEdit = [this](CProjectDialogs::ProjectSettingsFields& fields) {
        CProjectCmdFile cmdFile;
        EXPECT_TRUE(cmdFile.LoadProcessorSegment(fields.commandFile, "MSP430F1121"));
        fields.processor = "MSP430F1121";
        fields.interruptFile = "MSP430F1121.int";
        fields.title = "Renamed";
        fields.sourceFiles->Add(std::make_unique<CProjectSourceFile>("./extra.asm",
                                                                     Proj("extra.asm")));
        CConfigBlock* sections = fields.commandFile->GetBlocks().FindByName("SECTIONS");
        ASSERT_NE(sections, nullptr);
        // The writer refuses a name holding ':', so writing fails after every other field has been
        // changed; the error is prefixed with the command file's path.
        sections->GetItems().GetAt(0)->SetName("bad:name");
        fields.modified = true;
    };
    bool changed = true;
    EXPECT_FALSE(project->EditSettings(dialogs, changed));
    EXPECT_EQ(ProjectError(), Proj("blink.cmd") +
                                  ": Unable to write item bad:name: its name holds a ':' or '}'");
    EXPECT_FALSE(changed);
    EXPECT_FALSE(project->IsRebuildRequired());
    EXPECT_EQ(project->GetTitle(), "Blink");
    EXPECT_EQ(project->GetProcessor(), "MSP430F149");
    EXPECT_EQ(project->GetSourceFileCount(), 2);
    EXPECT_FALSE(project->HasSourceFile(Proj("extra.asm")));
    EXPECT_EQ(ReadProj("blink.prj"), projectBefore);
    EXPECT_EQ(ReadProj("blink.cmd"), cmdBefore);
    // A later save writes the unchanged project, the same bytes as before.
    ASSERT_TRUE(project->Save()) << ProjectError();
    EXPECT_EQ(ReadProj("blink.prj"), projectBefore);
}

// The project file, the command file, the object list and the settings
// profile may be symbolic links (to a shared or versioned folder, say): every
// write replaces the file the link names and leaves the link, the file's mode
// and, where the process may keep them, its owner and group.
TEST_F(ProjectTest, EveryWriteGoesThroughSymbolicLinksAndKeepsModeAndOwner) {
    WriteBlinkProject();
    m_folder.MakeFolder("real");
    WriteProj("blinkFiles.cmd", "old list\n");
    struct Linked {
        std::string link;   // in the test's folder
        std::string target; // as the link holds it
        std::string real;   // in the test's folder
    };
    // Two targets are relative and one is absolute, and read_symlink must return each as written,
    // so a save that replaced the link itself would show. The last entry is the profile that
    // CRegistry::SetString writes.
    const std::vector<Linked> links = {
        {"proj/blink.prj", "../real/blink.prj", "real/blink.prj"},
        {"proj/blink.cmd", m_folder.File("real/blink.cmd"), "real/blink.cmd"},
        {"proj/blinkFiles.cmd", "../real/blinkFiles.cmd", "real/blinkFiles.cmd"},
        {"config/Quennimar/VALDIREK.ini", "../../real/VALDIREK.ini", "real/VALDIREK.ini"},
    };
    // Owner and group are set and checked only as root, since chown to other ids needs that
    // privilege.
    const bool root = geteuid() == 0;
    for (const Linked& l : links) {
        // Each file moves into real/ and a link takes its place; the mode 0640 would be lost by a
        // save that created the file afresh.
        std::filesystem::rename(m_folder.File(l.link), m_folder.File(l.real));
        std::filesystem::create_symlink(l.target, m_folder.File(l.link));
        ASSERT_EQ(chmod(m_folder.File(l.real).c_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(chown(m_folder.File(l.real).c_str(), 4321, 4322), 0);
        }
    }

    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    CFakeProjectDialogs dialogs;
    dialogs.settingsEdit = [](CProjectDialogs::ProjectSettingsFields& fields) {
        fields.title = "Through links";
        // In a file fresh from Create the first block is MEMORY, so this edits RAM's origin.
        fields.commandFile->GetBlocks().GetAt(0)->GetItems().GetAt(0)->SetAttribute("origin",
                                                                                    "01234h");
        fields.modified = true;
    };
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(dialogs, changed)) << ProjectError();
    // Each source's name, with .asm turned into .obj, is written in quotes, one per line.
    ASSERT_TRUE(project->WriteFilesCmd(project->GetFilesCmdPath())) << ProjectError();
    ASSERT_TRUE(CRegistry::SetString("/x/last.prj", IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT));

    for (const Linked& l : links) {
        SCOPED_TRACE(l.link);
        EXPECT_TRUE(std::filesystem::is_symlink(m_folder.File(l.link)));
        EXPECT_EQ(std::filesystem::read_symlink(m_folder.File(l.link)), l.target);
        struct stat info {};
        ASSERT_EQ(stat(m_folder.File(l.real).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(info.st_uid, 4321u);
            EXPECT_EQ(info.st_gid, 4322u);
        }
    }
    EXPECT_NE(m_folder.ReadFile("real/blink.prj").find("ProjectTitle=Through links\n"),
              std::string::npos);
    EXPECT_NE(m_folder.ReadFile("real/blink.cmd").find("origin=01234h"), std::string::npos);
    EXPECT_EQ(m_folder.ReadFile("real/blinkFiles.cmd"), "\"./src/main.obj\"\n\"./lib.obj\"\n");
    EXPECT_NE(m_folder.ReadFile("real/VALDIREK.ini").find("LastProject=/x/last.prj\n"),
              std::string::npos);
}

// NewProject presets the dialog with the name before the first dot and MSP430F149. It then writes
// the project file and a command file named after it, runs the settings dialog once and opens the
// result.
TEST_F(ProjectTest, NewProjectWritesTheProjectAndCommandFileAndOpensIt) {
    CFakeProjectDialogs dialogs;
    dialogs.newTitle = "My Project";
    dialogs.newProcessor = "MSP430F449";
    auto project = CProjectMSP430::NewProject(Proj("my.proj.prj"), dialogs);
    ASSERT_NE(project, nullptr) << ProjectError();
    EXPECT_EQ(dialogs.newProjectPresets.title, "my");
    EXPECT_EQ(dialogs.newProjectPresets.processor, "MSP430F149");
    EXPECT_EQ(dialogs.settingsRuns, 1);
    EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("proj"));
    // The debug and command file names come from the project name, and the link arguments default
    // to -g -m -t -x -e93.
    EXPECT_EQ(ReadProj("my.proj.prj"),
              "ProjectTitle=My Project\nDebugFile=my.dbg\nProcessor=MSP430F449\n"
              "IntFile=MSP430F449.int\nCmdFile=my.cmd\n"
              "LinkArgs=-g -m -t -x -e93\nAsmCount=0\nLblCount=0\n");
    CConfigSegment cmd;
    ASSERT_TRUE(cmd.Load(Proj("my.cmd")));
    EXPECT_EQ(cmd.GetBlocks().GetSize(), 2);
    std::string interruptFile;
    // The interrupt file is looked up in the installation's IntFiles folder.
    ASSERT_TRUE(project->GetInterruptFilePath(interruptFile));
    EXPECT_EQ(interruptFile, platform::PathDirectory(kStageBin) + "/IntFiles/MSP430F449.int");
    EXPECT_TRUE(platform::GetFileStatus(interruptFile).regular);

    // A declined dialog writes nothing, a name ending in a slash is refused as a file name, and a
    // folder that does not exist gives the system's reason.
    dialogs.newProjectAccepts = false;
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("other.prj"), dialogs), nullptr);
    EXPECT_EQ(ProjectError(), "New project cancelled");
    EXPECT_FALSE(m_folder.Exists("proj/other.prj"));
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("src/"), dialogs), nullptr);
    EXPECT_EQ(ProjectError(), "Unable to parse filename " + Proj("src/"));

    dialogs.newProjectAccepts = true;
    EXPECT_EQ(CProjectMSP430::NewProject(m_folder.File("nofolder/x.prj"), dialogs), nullptr);
    EXPECT_NE(ProjectError().find("No such file or directory"), std::string::npos)
        << ProjectError();
}

// A New Project that fails leaves the folder as it found it: no new file,
// and the files it would have replaced as they were.
TEST_F(ProjectTest, ANewProjectThatFailsLeavesNoFileBehind) {
    CFakeProjectDialogs dialogs;

    // Definitions without the processor's memory: refused before writing.
    m_folder.WriteFile("install/BIN/ProcessorDefinitions.cfg",
                       "\x7f\x45LF garbage\n\x01\x02\x03\n[MSP430F149 but not quite]\n");
    // LoadSettings must run again for the environment to see the new Install folder.
    WriteProfile("[Folders]\nInstall=" + m_folder.File("install") + "\n");
    m_environment.LoadSettings(std::string());
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("garbage.prj"), dialogs), nullptr);
    EXPECT_EQ(ProjectError(), "Missing MEMORY block.  Contact program vendor");
    // Definitions that do not read: their reason.
    m_folder.WriteFile("install/BIN/ProcessorDefinitions.cfg", "[MSP430F149]\n/* open\n");
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("garbage.prj"), dialogs), nullptr);
    EXPECT_EQ(ProjectError(), "Mismatched comment set in line '/* open' in file " +
                                  m_folder.File("install/BIN/ProcessorDefinitions.cfg"));
    EXPECT_FALSE(m_folder.Exists("proj/garbage.prj"));
    EXPECT_FALSE(m_folder.Exists("proj/garbage.cmd"));
    EXPECT_EQ(dialogs.settingsRuns, 0);

    // A project file that does not load again (a title holding a NUL byte):
    // both files are taken back, an old command file of that name restored.
    WriteProfile("[Folders]\nInstall=" + platform::PathDirectory(kStageBin) + "\n");
    m_environment.LoadSettings(std::string());
    WriteProj("nul.cmd", "the user's old command file\n");
    // The length 9 keeps the embedded NUL. The project file is written but does not open again, so
    // NewProject removes it and restores the command file it had replaced.
    dialogs.newTitle = std::string("Bad\0Title", 9);
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("nul.prj"), dialogs), nullptr);
    EXPECT_NE(ProjectError().find("it holds a NUL byte"), std::string::npos) << ProjectError();
    EXPECT_FALSE(m_folder.Exists("proj/nul.prj"));
    EXPECT_EQ(ReadProj("nul.cmd"), "the user's old command file\n");

    // A project file that cannot be written: the command file goes again.
    dialogs.newTitle = "Fine";
    // A folder in the project file's place makes the write fail; the command file already made is
    // removed, and the folder stays.
    m_folder.MakeFolder("proj/folder.prj");
    EXPECT_EQ(CProjectMSP430::NewProject(Proj("folder.prj"), dialogs), nullptr);
    EXPECT_EQ(ProjectError().rfind("Unable to save file:\n" + Proj("folder.prj") + "\n", 0), 0u)
        << ProjectError();
    EXPECT_FALSE(m_folder.Exists("proj/folder.cmd"));
    EXPECT_TRUE(platform::GetFileStatus(Proj("folder.prj")).directory);
    EXPECT_EQ(dialogs.settingsRuns, 0);
}

// The process leaves proj before it is removed; Save then fails with the path and the system's
// reason on separate lines.
TEST_F(ProjectTest, AFailedSaveIsReported) {
    WriteBlinkProject();
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    std::string ignored;
    ASSERT_TRUE(platform::ChangeDirectory(m_folder.Path(), ignored));
    std::filesystem::remove_all(m_folder.File("proj"));
    EXPECT_FALSE(project->Save());
    EXPECT_EQ(ProjectError(),
              "Unable to save file:\n" + Proj("blink.prj") + "\nNo such file or directory");
}

// Extra blanks make a save change the bytes. second.prj, hard-linked to blink.prj, must then read
// the same as blink.prj, which shows that the save wrote into the shared file.
TEST_F(ProjectTest, ASaveReachesEveryHardLinkOfTheProjectFile) {
    WriteBlinkProject();
    const std::string userText = "  " + ReadProj("blink.prj") + "\n\n";
    WriteProj("blink.prj", userText);
    ASSERT_EQ(link(Proj("blink.prj").c_str(), Proj("second.prj").c_str()), 0);
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_TRUE(project->Save()) << ProjectError();
    project.reset();
    EXPECT_NE(ReadProj("blink.prj"), userText);
    EXPECT_EQ(ReadProj("second.prj"), ReadProj("blink.prj"));
}

// With the file read-only in a writable folder, Save fails with the system's reason and the user's
// bytes stay.
TEST_F(ProjectTest, AReadOnlyProjectFileIsNotReplaced) {
    WriteBlinkProject();
    const std::string userText = ReadProj("blink.prj") + "\n";
    WriteProj("blink.prj", userText);
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_EQ(chmod(Proj("blink.prj").c_str(), 0444), 0);
    EXPECT_FALSE(project->Save());
    EXPECT_EQ(ProjectError(),
              "Unable to save file:\n" + Proj("blink.prj") + "\nPermission denied");
    EXPECT_EQ(ReadProj("blink.prj"), userText);
}

// writeOld restores the old bytes, the new bytes plus one newline, through the same writer, and
// save runs a real Save. Fifty kills with no faults are expected, and the number of copies left by
// kills is recorded as a test property.
TEST_F(ProjectTest, SavesKilledAtRandomLeaveTheOldOrTheNewFileAndNothingElse) {
    WriteBlinkProject();
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_TRUE(project->Save()) << ProjectError();
    testsupport::KillDuringSavesSetup setup;
    setup.folder = m_folder.File("proj");
    setup.fileName = "blink.prj";
    setup.newBytes = ReadProj("blink.prj");
    setup.oldBytes = setup.newBytes + "\n";
    setup.writeOld = [&] {
        platform::TextFileWriter file;
        return file.Open(Proj("blink.prj")) && file.Write(setup.oldBytes) && file.Commit();
    };
    setup.save = [&] { return project->Save(); };
    const testsupport::KillDuringSavesResult result = testsupport::KillDuringSaves(setup);
    EXPECT_EQ(result.kills, 50);
    EXPECT_EQ(result.faults, std::vector<std::string>());
    RecordProperty("CopiesLeftByAKill", result.copiesLeftByAKill);
}

// The old bytes, 5000 newlines before the new text, open as the same project because blank lines
// are skipped, but their length differs from the new. There must be as many kills as traced
// changes, no faults, and tornUntilOpened of at least 1.
TEST_F(ProjectTest, AHardLinkedProjectSaveKilledAtAnyStepIsOldOrNewWhenOpenedAgain) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    WriteBlinkProject();
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    ASSERT_TRUE(project->Save()) << ProjectError();
    testsupport::KillSavesInPlaceSetup setup;
    setup.folder = m_folder.File("proj");
    setup.name = "blink.prj";
    setup.otherName = "shared.prj";
    setup.newBytes = ReadProj("blink.prj");
    setup.oldBytes = std::string(5000, '\n') + setup.newBytes; // read as the same project
    setup.save = [&] { return project->Save(); };
    setup.open = [&] { return CProjectMSP430::OpenProject(Proj("blink.prj")) != nullptr; };
    const testsupport::KillSavesInPlaceResult result = testsupport::KillSavesInPlace(setup);
    EXPECT_EQ(result.faults, std::vector<std::string>());
    EXPECT_EQ(result.kills, result.changes);
    EXPECT_GE(result.tornUntilOpened, 1);
}

// With the environment removed after opening, GetInterruptFilePath fails, leaves its output
// untouched and shows one critical message with the class's caption.
TEST_F(ProjectTest, WithoutTheSettingsObjectTheInterruptFileCannotBeFound) {
    WriteBlinkProject();
    auto project = CProjectMSP430::OpenProject(Proj("blink.prj"));
    ASSERT_NE(project, nullptr) << ProjectError();
    SetAppEnvironment(nullptr);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scoped(hook);
    std::string path = "unchanged";
    EXPECT_FALSE(project->GetInterruptFilePath(path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(ProjectError(), "Could not get application environment in "
                              "CProjectMSP430::GetInterruptFilePath()\n\nContact program vendor\n");
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].caption, "CProjectMSP430 Critical Error");
}

} // namespace
