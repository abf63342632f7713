// The project dialogs driven as a user drives them: New Project Properties,
// MSP430 Project Settings with its source files and assembler options, and
// the file dialog with the flags of each caller; a new project made through
// them is then built with the real tools.
#include "frontend/dialogs/DlgChooseFile.h"
#include "frontend/dialogs/DlgNewProject.h"
#include "frontend/shell/QtMessageHook.h"
#include "platform/PostTarget.h"
#include "platform/WindowMessages.h"
#include "project/ProjectMSP430.h"
#include "tests/frontend/DialogFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Script = ModalScript;
using namespace dialogtest;

// Window titles that each ModalScript step waits for; kProjectFilter is a list of
// description|pattern pairs, and the empty pair "||" ends the list.
constexpr const char* kNewProject = "New Project Properties";
constexpr const char* kSettings = "MSP430 Project Settings";
constexpr const char* kProjectFilter = "Project files (*.prj)|*.prj|All Files (*.*)|*.*||";

// Collects the texts of the "sources" list from top to bottom; if the dialog has no such child,
// the loop never runs because list is checked before count(), and the result is empty.
std::vector<std::string> Rows(QWidget& settings) {
    std::vector<std::string> rows;
    auto* list = Script::Child<QListWidget>(settings, "sources");
    for (int i = 0; list != nullptr && i < list->count(); ++i)
        rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

// Gives the editable line of the "processor" combo box, so tests can type a name; returns null
// when the combo box is not found.
QLineEdit* ProcessorEdit(QWidget& window) {
    auto* list = Script::Child<QComboBox>(window, "processor");
    return list != nullptr ? list->lineEdit() : nullptr;
}

} // namespace

// Each case writes a processor list file, presets a processor and opens New Project Properties.
// Case three: the preset MSP430X999 is not listed, so the first name in sorted order is selected.
// That name is MSP430F1121, because "MSP430F1121" sorts before "MSP430F149" at its ninth
// character.
TEST_F(DialogTest, TheProcessorListTakesTrimmedNamesSortedAndPresetsIgnoringCase) {
    // list is the file text and preset goes to SetProcessor; entries and selected are what the
    // dialog should show. A non-null message is the single box expected, and then no dialog should
    // appear.
    struct Case {
        const char* list;
        const char* preset;
        std::vector<std::string> entries;
        const char* selected;
        const char* message;
    };
    // Both lines of the first two cases name these two processors; blank lines are dropped,
    // surrounding spaces, tabs and CRs are trimmed, and the names are sorted.
    const std::vector<std::string> two = {"MSP430F135", "MSP430F149"};
    const Case cases[] = {
        {"MSP430F149\n\n   MSP430F135  \n", "MSP430F149", two, "MSP430F149", nullptr},
        {"\tMSP430F149\t\r\n\r\nMSP430F135\r\n", "msp430f135", two, "MSP430F135", nullptr},
        {"MSP430F149\nMSP430F1121\n",
         "MSP430X999",
         {"MSP430F1121", "MSP430F149"},
         "MSP430F1121",
         nullptr},
        {"one name with blanks inside\n",
         "",
         {"one name with blanks inside"},
         "one name with blanks inside",
         nullptr},
        {"", "MSP430F149", {}, nullptr, "Unable to load processors from configuration file"},
        {"  \n\t\n\r\n",
         "MSP430F149",
         {},
         nullptr,
         "Unable to load processors from configuration file"},
    };
    // Each case gets its own recording hook, so the count at the end counts only that case's
    // boxes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        UseProcessorList(c.list);
        platform::RecordingMessageHook boxes;
        platform::ScopedMessageHook scope(boxes);
        std::vector<std::string> entries;
        std::string selected;
        Script script;
        // Only cases that expect a dialog add a step to the script; for the message cases the
        // script stays empty.
        if (c.message == nullptr)
            script.Then(kNewProject, [&](QWidget& dialog) {
                auto* list = Script::Child<QComboBox>(dialog, "processor");
                entries = Entries(*list);
                selected = list->currentText().toStdString();
                Script::Click(dialog, "cancel");
            });
        CDlgNewProject dialog;
        // An empty preset with a single entry still selects that entry (case four); a lower-case
        // preset selects its upper-case entry (case two).
        dialog.SetProcessor(c.preset);
        // Every case ends Rejected, either through the scripted cancel or because no dialog ran.
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_EQ(entries, c.entries);
        // selected stays empty when no dialog ran, which is what cases without an expected
        // selection require.
        EXPECT_EQ(selected, c.selected != nullptr ? c.selected : "");
        // ASSERT rather than EXPECT, so Messages()[0] is never read when no box was recorded.
        ASSERT_EQ(boxes.Messages().size(), c.message != nullptr ? 1u : 0u);
        if (c.message != nullptr) {
            EXPECT_EQ(boxes.Messages()[0].text, c.message);
        }
    }

    // Names that are not printable text would go into a project file that
    // does not load again: the list is refused, naming the file and line.
    const struct {
        // A std::string, so the NUL characters built with std::string(2, '\0') survive; a plain
        // literal would end at the first NUL.
        std::string list;
        int line;
    } garbage[] = {
        {"MSP430F149\nMSP" + std::string(2, '\0') + "F1\n", 2},
        {"MSP430F149\n\nMSP\xff\xfe\n", 3},
        {"MSP430\x01" "F149\n", 1},
        {"MSP430F149\n\xc3\x28\n", 2},
    };
    // Each bad list is refused before the dialog opens, with one box naming the full path of the
    // list file and the line.
    for (const auto& g : garbage) {
        SCOPED_TRACE(g.line);
        UseProcessorList(g.list);
        platform::RecordingMessageHook boxes;
        platform::ScopedMessageHook scope(boxes);
        Script noDialog; // a dialog that opens all the same is a failure, and closed
        CDlgNewProject dialog;
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].text,
                  "Unable to load processors from configuration file " +
                      m_folder.File("install/BIN/ProcessorList.cfg") + ": line " +
                      std::to_string(g.line) + " is not printable text");
    }
    // A name in another script is printable text.
    UseProcessorList("MSP430F149\n\xc3\xa9t\xc3\xa9\n");
    {
        // Unlike the refused bytes above, this second name is accepted and kept byte for byte as
        // it was written.
        std::vector<std::string> entries;
        Script script;
        script.Then(kNewProject, [&](QWidget& dialog) {
            entries = Entries(*Script::Child<QComboBox>(dialog, "processor"));
            Script::Click(dialog, "cancel");
        });
        CDlgNewProject dialog;
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        // The expected order puts MSP430F149 first, as the entries come out of the sorted list.
        EXPECT_EQ(entries, (std::vector<std::string>{"MSP430F149", "\xc3\xa9t\xc3\xa9"}));
    }

    // No list at all: the reason, and no dialog.
    UseInstallation(m_folder.File("nowhere"));
    // The installation now points at a folder that does not exist, so opening the list fails. No
    // local hook is active here, so the fixture's m_boxes records this box.
    CDlgNewProject dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    // The boxes from the loops above went to their own scoped hooks; that is why m_boxes holds
    // exactly one box here and two after the next dialog.
    ASSERT_EQ(m_boxes.Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Messages()[0].text, m_folder.File("nowhere/BIN/ProcessorList.cfg") +
                                              " could not be opened:  No such file or directory");

    // The box cuts long lines: a long installation path is shortened in the
    // message so that the reason after it still shows.
    UseInstallation(m_folder.File(std::string(240, 'x')));
    // A path of 240 'x' characters makes the message long enough for the box to shorten it.
    CDlgNewProject far;
    EXPECT_EQ(far.DoModal(), QDialog::Rejected);
    ASSERT_EQ(m_boxes.Messages().size(), 2u);
    // BoxText gives the text as the box shows it; only the tail is checked, so the exact
    // shortening of the path is left open.
    const std::string shown = CQtMessageHook::BoxText(m_boxes.Messages()[1].text).toStdString();
    EXPECT_NE(shown.find("/BIN/ProcessorList.cfg could not be opened:  No such file or directory"),
              std::string::npos)
        << shown;
}

// The three answers go to the questions in the order they are asked: Ok for the empty title, Ok
// for the unlisted processor, then Cancel for the empty title in the second run.
TEST_F(DialogTest, CreateAndEnterBothInsistOnATitleAndAListedProcessor) {
    // fields is read and written: its values fill the dialog, and the typed values come back in it
    // once the dialog ends with Create or Enter.
    CProjectDialogs::NewProjectFields fields{"blink", "MSP430F149"};
    m_boxes.ScriptAnswers({Answer::Ok, Answer::Ok, Answer::Cancel});
    {
        Script script;
        script.Then(kNewProject, [](QWidget& dialog) {
            auto* title = Script::Child<QLineEdit>(dialog, "title");
            EXPECT_EQ(title->text(), "blink");
            Retype(title, "");
            QTest::keyClick(title, Qt::Key_Return); // Enter checks as Create does
            EXPECT_TRUE(dialog.isVisible());        // OK: back to the dialog
            QTest::keyClicks(title, "Demo");
            // MSP430F999 is not a listed name, so the following Create asks the processor question
            // and leaves the dialog open.
            Retype(ProcessorEdit(dialog), "MSP430F999");
            Script::Click(dialog, "create");
            EXPECT_TRUE(dialog.isVisible());
            Retype(ProcessorEdit(dialog), "MSP430F135");
            // With a title and a listed processor, Enter completes the dialog just as Create does,
            // and RunNewProject returns true.
            QTest::keyClick(title, Qt::Key_Return);
        });
        ASSERT_TRUE(m_dialogs.RunNewProject(fields));
    }
    // The title typed after the first question and the processor chosen last are what come back.
    EXPECT_EQ(fields.title, "Demo");
    EXPECT_EQ(fields.processor, "MSP430F135");

    // Cancel in the question cancels the new project.
    {
        // Key_Enter from the keypad triggers the same check as Return; the third scripted answer,
        // Cancel, ends the new project.
        Script cancelled;
        cancelled.Then(kNewProject, [](QWidget& dialog) {
            Retype(Script::Child<QLineEdit>(dialog, "title"), "");
            QTest::keyClick(Script::Child<QLineEdit>(dialog, "title"), Qt::Key_Enter);
        });
        EXPECT_FALSE(m_dialogs.RunNewProject(fields));
    }
    // The questions in the order they were asked across both runs; each one names what is missing
    // and offers to cancel.
    EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{
                                   "You must enter a project title\nor cancel the new project",
                                   "You must select a processor\nor cancel the new project",
                                   "You must enter a project title\nor cancel the new project"}));
    // Every question uses the same caption and offers Ok and Cancel.
    for (const auto& question : m_boxes.Questions()) {
        EXPECT_EQ(question.caption, "VALDIREK");
        EXPECT_EQ(question.buttons, platform::MessageButtons::OkCancel);
    }
}

// The copied project's .prj and .cmd files are deleted so that NewProject starts from nothing
// while blink.asm and timer.asm stay on disk. The Yes answers the question asked when New Source
// File picks the existing blink.asm.
TEST_F(DialogTest, ANewProjectMadeThroughTheDialogsBuildsWithTheRealTools) {
    const std::string blink = CopyBlinkProject();
    for (const char* name : {"blink.prj", "blink.cmd"})
        std::filesystem::remove(m_folder.File(std::string("proj/") + name));
    // Kept, so the test can show afterwards that answering Yes added blink.asm without rewriting
    // it.
    const std::string blinkSource = m_folder.ReadFile("proj/blink.asm");
    m_boxes.ScriptAnswers({Answer::Yes});

    Script script;
    script
        .Then(kNewProject,
              [](QWidget& dialog) {
                  auto* title = Script::Child<QLineEdit>(dialog, "title");
                  EXPECT_EQ(title->text(), "blink"); // the file's name
                  EXPECT_EQ(Script::Child<QComboBox>(dialog, "processor")->currentText(),
                            "MSP430F149");
                  Retype(title, "Blink Demo");
                  Script::Click(dialog, "create");
              })
        .Then(kSettings,
              [](QWidget& dialog) {
                  // A fresh settings dialog has Save disabled until something changes, carries the
                  // title typed in New Project, and lists no sources.
                  EXPECT_FALSE(SaveEnabled(dialog));
                  EXPECT_EQ(Script::Child<QLineEdit>(dialog, "title")->text(), "Blink Demo");
                  EXPECT_TRUE(Rows(dialog).empty());
                  // "new" opens the New Source File dialog; the next script step answers it with
                  // the existing blink.asm.
                  Script::Click(dialog, "new");
              })
        .Then("New Source File", Script::ChooseFile(m_folder.File("proj/blink.asm")))
        .Then(kSettings, [](QWidget& dialog) { Script::Click(dialog, "add"); })
        .Then("Add Source File", Script::ChooseFile(m_folder.File("proj/timer.asm")))
        .Then(kSettings, [](QWidget& dialog) {
            // Files added in this dialog are listed with a "./" prefix, unlike the stored names of
            // an opened project.
            EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"./blink.asm", "./timer.asm"}));
            EXPECT_TRUE(SaveEnabled(dialog));
            Script::Click(dialog, "save");
        });
    // NewProject runs all the scripted dialogs and writes the project files; when it returns null,
    // ProjectError says why.
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::NewProject(blink, m_dialogs);
    ASSERT_NE(project, nullptr) << ProjectError();
    // Six steps: the two dialogs of New Project, the two file choices, and the two returns to the
    // settings dialog in between, each consumed once.
    EXPECT_EQ(script.StepsRun(), 6u);
    EXPECT_EQ(QuestionTexts(),
              std::vector<std::string>{m_folder.File("proj/blink.asm") +
                                       " already exists.\nDo you want to replace it?"});
    EXPECT_EQ(m_folder.ReadFile("proj/blink.asm"), blinkSource); // added as it was
    // Each source gets the default arguments "-l -e93"; IntFile is the processor name followed by
    // ".int"; the sources are numbered from 1 under AsmCount.
    EXPECT_EQ(m_folder.ReadFile("proj/blink.prj"),
              "ProjectTitle=Blink Demo\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
              "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
              "AsmCount=2\nAsm1=./blink.asm\nArgs1=-l -e93\nAsm2=./timer.asm\nArgs2=-l -e93\n"
              "LblCount=0\n");
    // Only the question recorded above was shown; no plain message box appeared.
    EXPECT_TRUE(MessageTexts().empty());

    // The queue stands in for the window that receives the build's posted messages.
    platform::MessageQueue window;
    ASSERT_TRUE(project->RebuildAll(window.Target(), 5)) << ProjectError();
    std::vector<std::string> output;
    platform::PostedMessage message;
    // A value that is not 0, so if Pop gives up before BUILD_FINISHED arrives, the check below
    // fails instead of passing.
    uint16_t finishFlags = 0xFFFF;
    // Reads messages until the finished action arrives, or until Pop returns false when nothing
    // comes within its wait bound.
    while (window.Pop(message, 120000)) {
        // Output and error lines are kept in order, so that a failure can print them and the last
        // one can be checked.
        if (message.message == msg::WM_BUILD_OUTPUT || message.message == msg::WM_BUILD_ERROR)
            output.push_back(*message.text);
        if (message.message == msg::WM_BUILD_ACTION &&
            msg::LowWord(message.wParam) == msg::BUILD_FINISHED) {
            // The low word of wParam names the action and the high word carries the finish flags;
            // 0 is what a clean build must give.
            finishFlags = msg::HighWord(message.wParam);
            break;
        }
    }
    // Called before any check, so the build is ended whatever its result.
    project->EndBuild();
    EXPECT_EQ(finishFlags, 0) << ::testing::PrintToString(output);
    ASSERT_FALSE(output.empty());
    // The build's last line is its summary; both counts must be zero.
    EXPECT_EQ(output.back(), "0 errors, 0 warnings");
    EXPECT_TRUE(m_folder.Exists("proj/blink.txt"));
    // The debug information written by the build must load.
    EXPECT_TRUE(project->LoadDebugInfo()) << ProjectError();
}

// Two runs of EditSettings: the first is cancelled after an edit, and the second tries to save an
// empty title twice. Ok sends the user back to the dialog, and Cancel drops every edit. After both
// runs the project, its files and its rebuild state are unchanged.
TEST_F(DialogTest, SettingsSaveWaitsForAnEditAndCancelChangesNothing) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    const std::string projectFile = m_folder.ReadFile("proj/blink.prj");
    const std::string cmdFile = m_folder.ReadFile("proj/blink.cmd");
    // Captured now so the test can show that neither run changed it.
    const bool rebuildRequired = project->IsRebuildRequired();
    m_boxes.ScriptAnswers({Answer::Ok, Answer::Cancel});

    Script script;
    script
        .Then(kSettings,
              [](QWidget& dialog) {
                  // Filled, not edited: Save stays disabled.
                  EXPECT_FALSE(SaveEnabled(dialog));
                  EXPECT_EQ(Script::Child<QLineEdit>(dialog, "title")->text(), "Blink");
                  EXPECT_EQ(Script::Child<QComboBox>(dialog, "processor")->currentText(),
                            "MSP430F149");
                  // An opened project lists its sources as stored, with no "./" prefix.
                  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"blink.asm", "timer.asm"}));
                  EXPECT_EQ(Script::Child<QListWidget>(dialog, "sources")->currentRow(), 0);
                  // Enter does nothing here.
                  QTest::keyClick(Script::Child<QLineEdit>(dialog, "title"), Qt::Key_Return);
                  // Unlike New Project, Enter does not close the settings dialog.
                  EXPECT_TRUE(dialog.isVisible());
                  QTest::keyClicks(Script::Child<QLineEdit>(dialog, "title"), "X");
                  // One typed character is enough to enable Save.
                  EXPECT_TRUE(SaveEnabled(dialog));
                  Script::Click(dialog, "cancel");
              })
        .Then(kSettings, [](QWidget& dialog) {
            // The second run fills the dialog from the project again; the edit cancelled in the
            // first run is gone, so Save is disabled.
            EXPECT_FALSE(SaveEnabled(dialog));
            Retype(Script::Child<QLineEdit>(dialog, "title"), "");
            // Removes the selected first row, blink.asm; this removal is dropped too when the
            // second save question is answered with Cancel.
            Script::Click(dialog, "remove");
            Script::Click(dialog, "save");
            EXPECT_TRUE(dialog.isVisible()); // OK: back to the dialog
            Script::Click(dialog, "save");   // Cancel: no change at all
        });
    for (int run = 0; run < 2; ++run) {
        // Starts as true, so the test shows that EditSettings sets it to false.
        bool changed = true;
        // EditSettings returns true in both runs; changed, not the return value, tells whether
        // edits were applied.
        EXPECT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
        EXPECT_FALSE(changed);
    }
    EXPECT_EQ(
        QuestionTexts(),
        std::vector<std::string>(2, "You must enter a project title\nor cancel the project edits"));
    // The cancelled removal and the cancelled title edit leave the title, the source count and
    // both files as they were.
    EXPECT_EQ(project->GetTitle(), "Blink");
    EXPECT_EQ(project->GetSourceFileCount(), 2);
    EXPECT_EQ(m_folder.ReadFile("proj/blink.prj"), projectFile);
    EXPECT_EQ(m_folder.ReadFile("proj/blink.cmd"), cmdFile);
    EXPECT_EQ(project->IsRebuildRequired(), rebuildRequired);
}

// One pass through the settings dialog tries every way of adding a source and then edits the
// options of one source. An existing project file gives "already in project" whether it is added
// or created; the one question gets Yes, and the file is still refused. A file in a missing folder
// cannot be created, and a new file in proj is created empty.
TEST_F(DialogTest, SourceFilesAreAddedOnceCreatedWhenNewAndEditedInPlace) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    std::string optionsCaption;
    m_boxes.ScriptAnswers({Answer::Yes}); // replace timer.asm? yes, but it is refused

    Script script;
    // blink.asm is already a project source, so adding it only shows a message.
    script.Then(kSettings, [](QWidget& dialog) { Script::Click(dialog, "add"); })
        .Then("Add Source File", Script::ChooseFile(m_folder.File("proj/blink.asm")))
        .Then(kSettings, [](QWidget& dialog) { Script::Click(dialog, "new"); })
        .Then("New Source File", Script::ChooseFile(m_folder.File("proj/timer.asm")))
        .Then(kSettings,
              [](QWidget& dialog) {
                  // The refusals above leave the list as it was, with Save still disabled.
                  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"blink.asm", "timer.asm"}));
                  EXPECT_FALSE(SaveEnabled(dialog)); // nothing was added
                  Script::Click(dialog, "new");
              })
        .Then("New Source File", Script::ChooseFile(m_folder.File("proj/sub/extra.asm")))
        .Then(kSettings, [](QWidget& dialog) { Script::Click(dialog, "new"); })
        .Then("New Source File", Script::ChooseFile(m_folder.File("proj/extra.asm")))
        .Then(kSettings,
              [](QWidget& dialog) {
                  // Only extra.asm in proj was added, listed with "./", after the failed attempt
                  // in the missing sub folder.
                  EXPECT_EQ(Rows(dialog),
                            (std::vector<std::string>{"blink.asm", "timer.asm", "./extra.asm"}));
                  // A newly added file becomes the current row.
                  EXPECT_EQ(Script::Child<QListWidget>(dialog, "sources")->currentRow(), 2);
                  // Selecting row 0 makes "options" open the Assembler Options dialog for
                  // blink.asm.
                  Script::Child<QListWidget>(dialog, "sources")->setCurrentRow(0);
                  Script::Click(dialog, "options");
              })
        .Then("Assembler Options",
              [&](QWidget& dialog) {
                  // Stored through the reference capture and checked after EditSettings returns;
                  // the caption names the file and the project title.
                  optionsCaption =
                      Script::Child<QLineEdit>(dialog, "caption")->text().toStdString();
                  auto* options = Script::Child<QLineEdit>(dialog, "options");
                  EXPECT_EQ(options->text(), "-l -e93");
                  EXPECT_FALSE(SaveEnabled(dialog));
                  // The options are unedited here, so Enter does not close the dialog.
                  QTest::keyClick(options, Qt::Key_Return); // nothing to save yet
                  EXPECT_TRUE(dialog.isVisible());
                  // Moves the cursor to the end without selecting text, so the typed keys are
                  // appended to "-l -e93" instead of replacing it.
                  options->end(false);
                  QTest::keyClicks(options, " -c5");
                  QTest::keyClick(options, Qt::Key_Return); // Save is the default button
              })
        .Then(kSettings, [](QWidget& dialog) {
            // Row 1 is timer.asm; removing it leaves extra.asm on row 1.
            Script::Child<QListWidget>(dialog, "sources")->setCurrentRow(1);
            Script::Click(dialog, "remove");
            EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"blink.asm", "./extra.asm"}));
            // The current row stays at index 1, which now holds ./extra.asm.
            EXPECT_EQ(Script::Child<QListWidget>(dialog, "sources")->currentRow(), 1);
            Script::Click(dialog, "save");
        });
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
    EXPECT_TRUE(changed);
    // The caption reads "File <name>, project <title>", here with blink.asm and the title Blink.
    EXPECT_EQ(optionsCaption, "File blink.asm, project Blink");
    EXPECT_EQ(QuestionTexts(),
              std::vector<std::string>{m_folder.File("proj/timer.asm") +
                                       " already exists.\nDo you want to replace it?"});
    // The three refusals in the order they happened; the creation failure adds the system's reason
    // after the path.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "File already in project:\n" + m_folder.File("proj/blink.asm"),
                                  "File already in project:\n" + m_folder.File("proj/timer.asm"),
                                  "Unable to create file:\n" + m_folder.File("proj/sub/extra.asm") +
                                      "\nNo such file or directory"}));
    // The new source was created on disk as an empty file.
    EXPECT_TRUE(m_folder.Exists("proj/extra.asm"));
    EXPECT_EQ(m_folder.ReadFile("proj/extra.asm"), "");
    // blink.asm keeps its edited arguments "-l -e93 -c5"; timer.asm is gone, and ./extra.asm takes
    // its place as Asm2 with the default arguments.
    EXPECT_EQ(m_folder.ReadFile("proj/blink.prj"),
              "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
              "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
              "AsmCount=2\nAsm1=blink.asm\nArgs1=-l -e93 -c5\nAsm2=./extra.asm\nArgs2=-l -e93\n"
              "LblCount=0\n");
    // Changing the sources marks the project for a rebuild.
    EXPECT_TRUE(project->IsRebuildRequired());
}

// Choosing another processor changes the processor and the interrupt file name, and it replaces
// the MEMORY block of the .cmd file while keeping the project's SECTIONS block. The choice is made
// twice: once with a key, once by typing.
TEST_F(DialogTest, AnotherProcessorBringsItsMemoryBlockAndInterruptFile) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    Script script;
    script.Then(kSettings, [](QWidget& dialog) {
        auto* list = Script::Child<QComboBox>(dialog, "processor");
        // Key_Down moves the selection to the entry after MSP430F149 in the installed list; that
        // change alone enables Save.
        QTest::keyClick(list, Qt::Key_Down); // picked from the list: the next name
        EXPECT_EQ(list->currentText(), "MSP430F155");
        EXPECT_TRUE(SaveEnabled(dialog));
        // A typed name takes effect once it matches an entry in the list.
        Retype(list->lineEdit(), "MSP430F1121"); // typed: chosen once it names an entry
        Script::Click(dialog, "save");
    });
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
    EXPECT_TRUE(changed);
    EXPECT_EQ(project->GetProcessor(), "MSP430F1121");
    // The interrupt file follows the processor: its name plus ".int".
    EXPECT_EQ(project->GetInterruptFile(), "MSP430F1121.int");
    // The project's own SECTIONS block stays; the MEMORY block is the new processor's.
    EXPECT_EQ(m_folder.ReadFile("proj/blink.cmd"),
              "SECTIONS\n"
              "{\n"
              "        .bss:     load=RAM     \n"
              "       .text:     load=ROM     \n"
              "       .data:     load=ROM     \n"
              "    Int_Vect:     load=0FFE0h  \n"
              "}\n"
              "MEMORY\n"
              "{\n"
              "     RAM(RW):   origin=00200h     length=00100h  \n"
              "    INFO(RX):   origin=01000h     length=00100h  \n"
              "     ROM(RX):   origin=0F000h     length=00FE0h  \n"
              " VECTORS(RX):   origin=0FFE0h     length=00020h  \n"
              "}\n");
    // The .prj file now carries the new processor and its interrupt file on consecutive lines.
    EXPECT_NE(m_folder.ReadFile("proj/blink.prj")
                  .find("Processor=MSP430F1121\nIntFile=MSP430F1121.int\n"),
              std::string::npos);
}

TEST_F(DialogTest, AProcessorWithoutUsableDefinitionsIsReportedAndChangesNothing) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    const std::string cmdFile = m_folder.ReadFile("proj/blink.cmd");
    UseProcessorList("MSP430F149\nMSP430F135\nMSP430F999\n");
    m_folder.WriteFile("install/BIN/ProcessorDefinitions.cfg",
                       "[MSP430F135]\nMEMORY\n{\n  bad line\n}\n[MSP430F149]\n");
    Script script;
    script.Then(kSettings, [](QWidget& dialog) {
        // Definitions that do not read: the message, and the processor stays.
        Retype(ProcessorEdit(dialog), "MSP430F135");
        // The failed choice of MSP430F135 changes nothing, so Save stays disabled.
        EXPECT_FALSE(SaveEnabled(dialog));
        // A processor the definitions do not hold: its MEMORY block is missing.
        Retype(ProcessorEdit(dialog), "MSP430F999");
        // Linker options need MEMORY items; here there are none to edit, so only a message is
        // shown and no dialog opens.
        Script::Click(dialog, "linkerOptions"); // no blocks to edit: a message, no dialog
        Script::Click(dialog, "cancel");
    });
    bool changed = true;
    ASSERT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
    // Cancel leaves changed at false, even though it started as true.
    EXPECT_FALSE(changed);
    // The three messages in the order of the steps: the parse error quotes the offending line and
    // the file, then the missing block, then the linker options refusal.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "Missing ':' in item definition bad line in file " +
                      m_folder.File("install/BIN/ProcessorDefinitions.cfg"),
                  "Missing MEMORY block.  Contact program vendor",
                  "Unable to get MEMORY configuration items.  Contact program vendor"}));
    // Neither failed choice took effect.
    EXPECT_EQ(project->GetProcessor(), "MSP430F149");
    EXPECT_EQ(m_folder.ReadFile("proj/blink.cmd"), cmdFile);
}

// Each description|pattern pair becomes one Qt name filter. "(*.*)" becomes "(*)", and several
// patterns joined by ';' become space-separated in parentheses after a bare description. The empty
// description after "||" ends the list, so "Ignored" is dropped.
TEST(ChooseFile, TheDesignsFiltersBecomeQtNameFilters) {
    EXPECT_EQ(CQtProjectDialogs::NameFilters(kProjectFilter).join(";;"),
              "Project files (*.prj);;All Files (*)");
    EXPECT_EQ(CDlgChooseFile::NameFilters("Source files (*.asm)|*.asm|All Files (*.*)|*.*||"),
              QStringList({"Source files (*.asm)", "All Files (*)"}));
    EXPECT_EQ(CDlgChooseFile::NameFilters("Sources|*.asm;*.h||Ignored|*.x|"),
              QStringList({"Sources (*.asm *.h)"}));
}

// New Project's flags ask twice: No to creating the missing new.prj keeps the dialog open, and Yes
// to replacing old.prj accepts it. Each question carries the dialog's title as its caption and
// offers Yes and No. The folder of the accepted file becomes the initial directory.
TEST_F(DialogTest, TheFileDialogHonoursEachCallersFlags) {
    m_folder.WriteFile("proj/old.prj", "kept");
    std::string path;
    m_boxes.ScriptAnswers({Answer::No, Answer::Yes});
    {
        Script script;
        // New Project's flags: a missing file is created only after a yes, an
        // existing one replaced only after a yes.
        script.Then("New Project", [this](QWidget& dialog) {
            // Script::ChooseFile returns an action; calling it directly lets one step choose twice
            // in the same dialog.
            Script::ChooseFile(m_folder.File("proj/new.prj"))(dialog);
            EXPECT_TRUE(dialog.isVisible()); // no: choose again
            Script::ChooseFile(m_folder.File("proj/old.prj"))(dialog);
        });
        // The three flags together give both questions: kCreatePrompt for the missing file and
        // kOverwritePrompt for the existing one.
        ASSERT_TRUE(m_environment.BrowseForFile(path, "New Project", kProjectFilter,
                                                CProjectDialogs::kOverwritePrompt |
                                                    CProjectDialogs::kHideReadOnly |
                                                    CProjectDialogs::kCreatePrompt,
                                                m_dialogs));
    }
    // The path is written only for the choice that was accepted.
    EXPECT_EQ(path, m_folder.File("proj/old.prj"));
    EXPECT_EQ(QuestionTexts(),
              (std::vector<std::string>{
                  m_folder.File("proj/new.prj") +
                      "\nThis file does not exist.\nDo you want to create it?",
                  m_folder.File("proj/old.prj") + " already exists.\nDo you want to replace it?"}));
    for (const auto& question : m_boxes.Questions()) {
        EXPECT_EQ(question.caption, "New Project");
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    }
    // The folder of the accepted file is remembered for the next file dialog.
    EXPECT_EQ(m_environment.GetInitialDirectory(), m_folder.File("proj"));

    // Open Project's: the folder must exist. Add Source File's: the file must.
    Script refusals;
    refusals
        .Then("Open Project",
              [this](QWidget& dialog) {
                  Script::ChooseFile(m_folder.File("none/x.prj"))(dialog);
                  EXPECT_TRUE(dialog.isVisible()); // refused, after the message
                  // After the refusal the dialog is still open, so the step closes it;
                  // BrowseForFile then returns false.
                  static_cast<QDialog&>(dialog).reject();
              })
        .Then("Add Source File", Script::ChooseFile(m_folder.File("proj/missing.asm")))
        .Then("Add Source File", Script::Answer(nullptr, QMessageBox::Ok)) // Qt's own box
        .Then("Add Source File", [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    // A sentinel value, to show that a file dialog that is cancelled leaves the path untouched.
    path = "unchanged";
    EXPECT_FALSE(m_environment.BrowseForFile(
        path, "Open Project", kProjectFilter,
        CProjectDialogs::kHideReadOnly | CProjectDialogs::kPathMustExist, m_dialogs));
    EXPECT_FALSE(m_environment.BrowseForFile(
        path, "Add Source File", "Source files (*.asm)|*.asm|All Files (*.*)|*.*||",
        CProjectDialogs::kFileMustExist | CProjectDialogs::kPathMustExist |
            CProjectDialogs::kHideReadOnly,
        m_dialogs));
    EXPECT_EQ(path, "unchanged");
    // Only the missing-folder message goes through the hook; the missing-file box is Qt's own and
    // is answered by a script step instead.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{m_folder.File("none/x.prj") +
                                                       "\nThe folder does not exist."});
    // The refused and cancelled choices leave the remembered folder as it was.
    EXPECT_EQ(m_environment.GetInitialDirectory(), m_folder.File("proj"));
}

// The suffix comes from the first pattern of the chosen filter: "*.prj" gives "prj", and
// "*.asm;*.h" gives "asm". "*.*", a bare "*", a pattern with '?' and an empty description each
// give "". With index 1, "Objects|*.obj|Lists|*.lst||" gives "lst".
TEST(ChooseFile, TheDefaultSuffixIsTheFirstPatternsOwn) {
    EXPECT_EQ(CDlgChooseFile::DefaultSuffix(kProjectFilter), "prj");
    EXPECT_EQ(CDlgChooseFile::DefaultSuffix("Sources|*.asm;*.h||"), "asm");
    for (const char* filter : {"All Files (*.*)|*.*||", "Any|*||", "Some|*.a?m||", "|*.prj||"})
        EXPECT_EQ(CDlgChooseFile::DefaultSuffix(filter), "") << filter;
    // Of the filter at an index: none past the last, nor past an empty description.
    EXPECT_EQ(CDlgChooseFile::DefaultSuffix("Objects|*.obj|Lists|*.lst||", 1), "lst");
    // In this filter the "||" right after "*.obj" ends the list, so indexes 1 and 2 are past the
    // last filter, and -1 is before the first.
    for (int index : {-1, 1, 2})
        EXPECT_EQ(CDlgChooseFile::DefaultSuffix("Objects|*.obj||Lists|*.lst|", index), "") << index;
}

namespace {

// The text of a file dialog's accepting button, without its mnemonic.
std::string AcceptButtonText(QWidget& dialog) {
    // EXPECT_NE records the failure but goes on; the loop then walks an empty list instead of
    // dereferencing null.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    EXPECT_NE(buttons, nullptr);
    // Returns the first button with the accept role, with its '&' mnemonic markers removed; the
    // result is an empty string when there is none.
    for (QAbstractButton* button : buttons != nullptr ? buttons->buttons() : QList<QAbstractButton*>())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button->text().remove(QLatin1Char('&')).toStdString();
    return std::string();
}

// Types a bare name into a file dialog opened on the folder and accepts it.
ModalScript::Action TypeName(const std::string& folder, const std::string& name,
                             std::string* button = nullptr) {
    // The pointer is captured by value; the string it points to must outlive the script step that
    // writes it.
    return [folder, name, button](QWidget& window) {
        // Setting the folder first makes the bare name resolve inside it.
        static_cast<QFileDialog&>(window).setDirectory(QString::fromStdString(folder));
        if (button != nullptr)
            *button = AcceptButtonText(window);
        ModalScript::ChooseFile(name)(window);
    };
}

} // namespace

// "calc" typed in New Project makes calc.prj and calc.cmd, which Open
// Project then lists; the dialogs that read a file still take a name that
// names one as it stands.
TEST_F(DialogTest, AFileDialogWithAFilterGivesATypedNameItsSuffix) {
    // A file with no suffix, so the test can show that Open Project takes "notes" as it stands.
    m_folder.WriteFile("proj/notes", "not a project");
    const std::string proj = m_folder.File("proj");
    std::string newButton, openButton, path;
    // Only New Project asks a question here; the dialogs that open files ask none, as the count at
    // the end shows.
    m_boxes.ScriptAnswers({Answer::Yes}); // create calc.prj? yes
    {
        Script script;
        script.Then("New Project", TypeName(proj, "calc", &newButton));
        ASSERT_TRUE(m_environment.BrowseForFile(path, "New Project", kProjectFilter,
                                                CProjectDialogs::kOverwritePrompt |
                                                    CProjectDialogs::kHideReadOnly |
                                                    CProjectDialogs::kCreatePrompt,
                                                m_dialogs));
    }
    EXPECT_EQ(newButton, "Save"); // it names a file to be written
    // The bare name "calc" got ".prj", the suffix of the first filter.
    EXPECT_EQ(path, m_folder.File("proj/calc.prj"));
    EXPECT_EQ(QuestionTexts(),
              std::vector<std::string>{m_folder.File("proj/calc.prj") +
                                       "\nThis file does not exist.\nDo you want to create it?"});
    {
        Script script;
        // The settings dialog is cancelled, yet NewProject still returns a project and both files
        // exist.
        script.Then(kNewProject, [](QWidget& dialog) { Script::Click(dialog, "create"); })
            .Then(kSettings, [](QWidget& dialog) { Script::Click(dialog, "cancel"); });
        ASSERT_NE(CProjectMSP430::NewProject(path, m_dialogs), nullptr) << ProjectError();
    }
    EXPECT_TRUE(m_folder.Exists("proj/calc.prj"));
    EXPECT_TRUE(m_folder.Exists("proj/calc.cmd"));
    // No file with the bare typed name was made.
    EXPECT_FALSE(m_folder.Exists("proj/calc"));

    // Runs a one-step script and returns the chosen path; it uses EXPECT_TRUE because ASSERT can
    // only be used in functions that return void.
    const auto open = [&](const char* title, const char* filter, std::uint32_t flags,
                          const std::string& typed, std::string* button = nullptr) {
        Script script;
        script.Then(title, TypeName(proj, typed, button));
        std::string chosen;
        EXPECT_TRUE(m_environment.BrowseForFile(chosen, title, filter, flags, m_dialogs));
        return chosen;
    };
    const std::uint32_t openFlags = CProjectDialogs::kHideReadOnly | CProjectDialogs::kPathMustExist;
    // "calc" with the project filter becomes calc.prj, which now exists.
    EXPECT_EQ(open("Open Project", kProjectFilter, openFlags, "calc", &openButton),
              m_folder.File("proj/calc.prj"));
    EXPECT_EQ(openButton, "Open");
    // "notes" exists as typed, so it is taken without a suffix.
    EXPECT_EQ(open("Open Project", kProjectFilter, openFlags, "notes"), m_folder.File("proj/notes"));
    m_folder.WriteFile("proj/timer.asm", "");
    // The source filter's first pattern gives "timer" the ".asm" suffix, and that file exists.
    EXPECT_EQ(open("Add Source File", "Source files (*.asm)|*.asm|All Files (*.*)|*.*||",
                   CProjectDialogs::kFileMustExist | CProjectDialogs::kPathMustExist |
                       CProjectDialogs::kHideReadOnly,
                   "timer"),
              m_folder.File("proj/timer.asm"));
    // Still only the one question from New Project.
    EXPECT_EQ(QuestionTexts().size(), 1u);
    EXPECT_TRUE(MessageTexts().empty());
}

namespace {

// Moves through the file dialog's file-type box with keys, as a user does,
// then types a bare name and accepts it.
ModalScript::Action TypeNameAfterFilterKeys(const std::string& folder, const std::string& name,
                                            std::vector<Qt::Key> keys) {
    return [folder, name, keys](QWidget& window) {
        // The type box is looked up by object name; ASSERT_NE ends the step if it is missing.
        auto* types = Script::Child<QComboBox>(window, "fileTypeCombo");
        ASSERT_NE(types, nullptr);
        // The box takes focus first so that the key clicks go to it.
        types->setFocus();
        for (const Qt::Key key : keys)
            QTest::keyClick(types, key);
        // The name is typed after the filter change, so the filter chosen with the keys decides
        // the suffix.
        TypeName(folder, name)(window);
    };
}

} // namespace

// The suffix belongs to the filter the user chose: with "All Files" a typed
// name stays as it was typed, in the dialogs that write and in those that read.
TEST_F(DialogTest, ANameTypedWithAllFilesChosenKeepsItsOwnName) {
    m_folder.MakeFolder("proj");
    // Neither flag set includes kCreatePrompt, so a missing file is accepted without a question.
    const std::uint32_t write = CProjectDialogs::kOverwritePrompt | CProjectDialogs::kHideReadOnly;
    const std::uint32_t read = CProjectDialogs::kHideReadOnly | CProjectDialogs::kPathMustExist;
    // keys are pressed in the type box before typing "x"; chosen is the path the dialog must give
    // back, relative to the test folder.
    const struct {
        const char* title;
        std::uint32_t flags;
        std::vector<Qt::Key> keys;
        const char* chosen;
    } cases[] = {
        {"New Project", write, {Qt::Key_Down}, "proj/x"},
        {"Open Project", read, {Qt::Key_Down}, "proj/x"},
        // Back on the first filter, its suffix again.
        {"New Project", write, {Qt::Key_Down, Qt::Key_Up}, "proj/x.prj"},
        {"Open Project", read, {Qt::Key_Down, Qt::Key_Up}, "proj/x.prj"},
    };
    // Down moves to "All Files", the second filter of kProjectFilter, and Up moves back to the
    // project filter.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.chosen);
        Script script;
        script.Then(c.title, TypeNameAfterFilterKeys(m_folder.File("proj"), "x", c.keys));
        std::string path;
        // Every case is accepted, for writing and for reading alike.
        ASSERT_TRUE(m_environment.BrowseForFile(path, c.title, kProjectFilter, c.flags, m_dialogs));
        EXPECT_EQ(path, m_folder.File(c.chosen));
    }
    // No case showed a message, including the reading dialogs that were given a file that does not
    // exist.
    EXPECT_TRUE(MessageTexts().empty());
}
