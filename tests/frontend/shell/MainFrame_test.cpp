// The main frame on its own: start-up with and without a last project, the
// title, the bars and panes, which commands are enabled in which state, the
// keys of disabled commands, closing the project with modified sources, and
// the paths it compares with the project's.
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/FrameMessages.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "platform/PrintableText.h"
#include "platform/WindowMessages.h"
#include "tests/frontend/ShellFixture.h"
#include "tests/project/FakeProjectDialogs.h"

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include <climits>
#include <map>

using namespace shelltest;
using namespace cmd;

namespace {

// Assembles and links the project copy with the real tools, as a build would.
void BuildWithTools(const std::string& folder) {
    const std::string include = "-i" + kInstallation + "/Include";
    for (const char* source : {"blink.asm", "timer.asm"}) {
        const auto result = testsupport::RunProgram(
            {testsupport::StagedProgram("tormexal"), source, "-l", "-e93", include}, folder);
        // ASSERT_EQ inside this void helper returns only from the helper. A failed assemble or
        // link records a fatal failure, but the calling test keeps running. The tool's output and
        // error text are attached to the failure message.
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    }
    // The link names blink.cmd and the two object files the loop just produced. It only makes
    // sense once both assembles have succeeded, and it runs in the same project folder.
    const auto linked =
        testsupport::RunProgram({testsupport::StagedProgram("grisovan"), "-g", "-m", "-t", "-x",
                                 "-e93", "blink.cmd", "blink.obj", "timer.obj", "-oblink.obj"},
                                folder);
    ASSERT_EQ(linked.exitCode, 0) << linked.out << linked.err;
}

// The order of these arrays fixes the order of the names EnabledCommands returns. The tests
// compare those names as whole vectors, so reordering an entry changes every expected list.
const unsigned kProjectCommands[] = {
    ID_PROJECT_NEW,         ID_PROJECT_OPEN,       ID_PROJECT_EDIT,
    ID_PROJECT_CLOSE,       ID_PROJECT_ASSEMBLE,   ID_PROJECT_BUILD,
    ID_PROJECT_REBUILD_ALL, ID_PROJECT_STOP_BUILD, ID_PROJECT_BURN};
// The tools commands are checked alongside the debug ones, so any of them becoming enabled would
// show up in every EnabledCommands comparison.
const unsigned kDebugCommands[] = {ID_DEBUG_RESET,
                                   ID_DEBUG_STEP_INTO,
                                   ID_DEBUG_STEP_OUT,
                                   ID_DEBUG_STEP_OVER,
                                   ID_DEBUG_GO,
                                   ID_DEBUG_RUN_TO_CURSOR,
                                   ID_DEBUG_STOP,
                                   ID_DEBUG_ADD_WATCH,
                                   ID_DEBUG_INTERRUPT,
                                   ID_DEBUG_SET_BREAKPOINT,
                                   ID_DEBUG_CLEAR_BREAKPOINT,
                                   ID_DEBUG_CLEAR_ALL_BREAKPOINTS,
                                   ID_TOOLS_ASSEMBLER,
                                   ID_TOOLS_LINKER,
                                   ID_TOOLS_EDITOR,
                                   ID_TOOLS_PROGRAMMER};

// The enabled ones among the project, build, debug and tools commands.
std::vector<std::string> EnabledCommands(CMainFrame& frame) {
    // The command state is refreshed first, then each action's own isEnabled flag is read. This
    // differs from IsCommandEnabled, which the tests call directly elsewhere.
    frame.UpdateCommandState();
    std::vector<std::string> enabled;
    auto collect = [&](const auto& ids) {
        for (unsigned id : ids) {
            QAction* action = frame.FindCommand(id);
            // A missing action fails non-fatally with its id and is then skipped, so one absent
            // command does not stop the rest from being collected.
            EXPECT_NE(action, nullptr) << id;
            if (action != nullptr && action->isEnabled())
                enabled.push_back(action->objectName().toStdString());
        }
    };
    collect(kProjectCommands);
    collect(kDebugCommands);
    return enabled;
}

using Names = std::vector<std::string>;

} // namespace

TEST_F(ShellTest, WithoutALastProjectTheFrameIsEmpty) {
    // No last project is set up here, so the frame starts with the placeholder tree item and the
    // bare title.
    CMainFrame& frame = MakeFrame();
    EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator");
    ASSERT_EQ(frame.GetProjectTree()->topLevelItemCount(), 1);
    EXPECT_EQ(frame.GetProjectTree()->topLevelItem(0)->text(0), "No project");

    // The bars, their tabs at the bottom, the panes.
    QTabWidget& workspace = frame.GetWorkspaceBar().GetTabCtrl();
    QTabWidget& output = frame.GetOutputBar().GetTabCtrl();
    EXPECT_EQ(frame.GetWorkspaceBar().windowTitle(), "Workspace");
    EXPECT_EQ(frame.GetOutputBar().windowTitle(), "Output");
    ASSERT_EQ(workspace.count(), 2);
    EXPECT_EQ(workspace.tabText(0), "Registers");
    EXPECT_EQ(workspace.tabText(1), "Project");
    ASSERT_EQ(output.count(), 3);
    EXPECT_EQ(output.tabText(0), "Output");
    EXPECT_EQ(output.tabText(1), "Memory");
    EXPECT_EQ(output.tabText(2), "Watch");
    EXPECT_EQ(output.tabPosition(), QTabWidget::South);
    // The first workspace tab, Registers, is the current one at start, not Project.
    EXPECT_EQ(workspace.currentIndex(), 0);
    EXPECT_EQ(frame.dockWidgetArea(&frame.GetWorkspaceBar()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(&frame.GetOutputBar()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame.GetOutput()->GetLine(0), "VALDIREK MSP430 Simulation Environment");
    EXPECT_EQ(frame.GetOutput()->GetLineCount(), 5); // four banner lines and the empty one after
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Ready");
    // The line and column pane starts disabled until a caret message arrives; the pane test
    // further down shows the same state after the clear message.
    EXPECT_FALSE(frame.GetLineColumnPane()->isEnabled());
    EXPECT_EQ(frame.GetToolBar()->actions().size(), 25); // 20 buttons, 5 separators

    // Only Project New and Open of the project and debug commands.
    EXPECT_EQ(EnabledCommands(frame), Names({"ID_PROJECT_NEW", "ID_PROJECT_OPEN"}));
    // These application and view commands are enabled with no project and no source window.
    for (unsigned id : {ID_APP_ABOUT, ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
                        ID_VIEW_WORKSPACE, ID_VIEW_OUTPUT})
        EXPECT_TRUE(frame.IsCommandEnabled(id)) << id;
    for (unsigned id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PRINT})
        EXPECT_FALSE(frame.IsCommandEnabled(id)) << id; // no source window
    // A start without a last project shows no message box at all.
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(ShellTest, TheLastProjectIsReopenedWithoutLoadingItsProgram) {
    // The project is built on disk before the frame exists, so start-up finds a complete project.
    // It still must not load the program.
    BuildWithTools(m_folder.File("proj"));
    UseInstallation(kInstallation, m_projectFile);
    CMainFrame& frame = MakeFrame();
    EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator - Blink");
    ASSERT_NE(frame.GetProject(), nullptr);
    // The project is open but the image is not loaded: reopening the last project stops short of
    // loading.
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());

    const QTreeWidget& tree = *frame.GetProjectTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), "Project 'Blink'");
    EXPECT_TRUE(root->font(0).bold());
    // The children come in a fixed order: the device, the linker command file, then the source
    // folder.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "MSP430F149");
    EXPECT_EQ(root->child(1)->text(0), "blink.cmd");
    const QTreeWidgetItem* folder = root->child(2);
    EXPECT_EQ(folder->text(0), "Source Files");
    ASSERT_EQ(folder->childCount(), 2);
    EXPECT_EQ(folder->child(0)->text(0), "blink.asm");
    EXPECT_EQ(folder->child(1)->text(0), "timer.asm");
    // The item data of the second source packs the kind kSourceFile together with its index 1
    // through msg::MakeLong. The index is the file's position in the Source Files folder.
    EXPECT_EQ(CProjectTreeCtrl::ItemData(*folder->child(1)),
              msg::MakeLong(CProjectTreeCtrl::kSourceFile, 1));
    EXPECT_TRUE(root->isExpanded() && folder->isExpanded());

    // No program is loaded, so no debug command runs: Step Into (F11) right
    // after the start executes nothing. Reset loads the program.
    EXPECT_EQ(EnabledCommands(frame),
              Names({"ID_PROJECT_NEW", "ID_PROJECT_OPEN", "ID_PROJECT_EDIT", "ID_PROJECT_CLOSE",
                     "ID_PROJECT_REBUILD_ALL", "ID_DEBUG_RESET"}));
    // The PC is recorded before the key. An unchanged PC and a zero instruction count together
    // show that F11 executed nothing.
    const uint16_t pc = frame.GetSimulator().GetPC();
    QTest::keyClick(&frame, Qt::Key_F11);
    // Pending events are processed so that anything the key queued has run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.GetSimulator().GetPC(), pc);
    EXPECT_EQ(frame.GetSimulator().GetInstructions(), 0u);
    // The streamed text is only evaluated when the check fails, so front() is only ever called on
    // a non-empty list.
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();

    // Reset (F8) loads it; then they run.
    QTest::keyClick(&frame, Qt::Key_F8);
    ASSERT_TRUE(frame.GetSimulator().IsImageLoaded());
    // Once the image is loaded, the stepping, Go, watch and interrupt commands all become enabled.
    for (unsigned id : {ID_DEBUG_RESET, ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OUT, ID_DEBUG_STEP_OVER,
                        ID_DEBUG_GO, ID_DEBUG_ADD_WATCH, ID_DEBUG_INTERRUPT})
        EXPECT_TRUE(frame.IsCommandEnabled(id)) << id;
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// A load that fails leaves no program loaded: the debug commands do not run
// what the processor still holds of the program loaded before.
TEST_F(ShellTest, AFailedLoadLeavesNoProgramToDebug) {
    BuildWithTools(m_folder.File("proj"));
    CMainFrame& frame = MakeFrame();
    // The fake dialogs answer the open dialog with the project file, so ID_PROJECT_OPEN needs no
    // user input.
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    dialogs->chosenPath = m_projectFile;
    frame.SetProjectDialogs(std::move(dialogs));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_OPEN));
    ASSERT_TRUE(frame.GetSimulator().IsImageLoaded());
    QTest::keyClick(&frame, Qt::Key_F11);
    // With the program loaded, one F11 executes exactly one instruction.
    EXPECT_EQ(frame.GetSimulator().GetInstructions(), 1u);

    // Deleting blink.txt makes the next open of the same project fail while loading the program.
    std::remove(m_folder.File("proj/blink.txt").c_str());
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_OPEN));
    const std::vector<std::string> messages = MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 can only match at the start, so this is a starts-with test on "Cannot
    // open ".
    EXPECT_EQ(messages[0].rfind("Cannot open ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("blink.txt"), std::string::npos) << messages[0];
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    for (unsigned id : {ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OUT, ID_DEBUG_STEP_OVER, ID_DEBUG_GO,
                        ID_DEBUG_ADD_WATCH, ID_DEBUG_INTERRUPT})
        EXPECT_FALSE(frame.IsCommandEnabled(id)) << id;
    // The PC and instruction count are taken after the failed load. The processor still holds
    // state from the earlier successful load, and F11, F10 and F5 must leave both untouched.
    const uint16_t pc = frame.GetSimulator().GetPC();
    const uint64_t instructions = frame.GetSimulator().GetInstructions();
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_F10, Qt::Key_F5})
        QTest::keyClick(&frame, key);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.IsRunning());
    EXPECT_EQ(frame.GetSimulator().GetPC(), pc);
    EXPECT_EQ(frame.GetSimulator().GetInstructions(), instructions);
    // The disabled keys add no message; the only one is still the message from the failed open.
    EXPECT_EQ(MessageTexts().size(), 1u);

    // Reset tries the load again: the same message, and still nothing to run.
    ASSERT_TRUE(frame.IsCommandEnabled(ID_DEBUG_RESET));
    QTest::keyClick(&frame, Qt::Key_F8);
    ASSERT_EQ(MessageTexts().size(), 2u);
    // The retry fails exactly as the open did. The message list accumulates, so the new text is at
    // index 1.
    EXPECT_EQ(MessageTexts()[1], messages[0]);
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_STEP_INTO));
    EXPECT_EQ(frame.GetSimulator().GetInstructions(), instructions);
}

// A debug-information file that is there but cannot be read is said, at
// the start as at Project > Open, and Reset stays enabled to read it again,
// as it does after a text hex image failed to load.
TEST_F(ShellTest, AnUnreadableDebugFileIsSaidAndResetReadsItAgain) {
    BuildWithTools(m_folder.File("proj"));
    const std::string debugFile = m_folder.File("proj/blink.dbg");
    // The good contents are saved first so the test can later restore a readable debug file.
    const std::string good = ReadFile(debugFile);
    m_folder.WriteFile("proj/blink.dbg", "not a debug file\n");
    // The expected text wraps the path with platform::InsertedText, and the later comparisons are
    // exact against that form.
    const std::string unreadable =
        "Did not find section header [TextFile] in " + platform::InsertedText(debugFile);
    UseInstallation(kInstallation, m_projectFile);
    CMainFrame& frame = MakeFrame();
    ASSERT_NE(frame.GetProject(), nullptr);
    // Start-up reports the unreadable file exactly once, yet the project itself stays open.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{unreadable});
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_RESET));
    // Go stays disabled because nothing is loaded, while Reset remains enabled to retry.
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_GO));

    // Reset reads it again: the same message while it is unreadable, the
    // program once it reads.
    QTest::keyClick(&frame, Qt::Key_F8);
    // Each Reset on the still-unreadable file appends the same text again, giving two identical
    // messages.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, unreadable));
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    m_folder.WriteFile("proj/blink.dbg", good);
    QTest::keyClick(&frame, Qt::Key_F8);
    // A successful read adds no message, so the count stays at 2.
    EXPECT_EQ(MessageTexts().size(), 2u);
    EXPECT_TRUE(frame.GetSimulator().IsImageLoaded());
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));

    // Project > Open says it once, and Reset again reads it.
    m_boxes.Clear();
    // A file holding only the section header fails in a different way, with an end-of-file message
    // instead of a missing-header one.
    m_folder.WriteFile("proj/blink.dbg", "[TextFile]\n");
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    dialogs->chosenPath = m_projectFile;
    frame.SetProjectDialogs(std::move(dialogs));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_OPEN));
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Unexpected EOF while scanning section [TextFile] in ", 0), 0u)
        << texts[0];
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_RESET));
    m_folder.WriteFile("proj/blink.dbg", good);
    QTest::keyClick(&frame, Qt::Key_F8);
    // After restoring the file, Reset loads silently: the single message from the open is still
    // the only one.
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_TRUE(frame.GetSimulator().IsImageLoaded());
}

TEST_F(ShellTest, ALastProjectThatIsGoneIsReportedAndForgotten) {
    // The moved folder is never created, so this last project cannot be found.
    const std::string gone = m_folder.File("moved/blink.prj");
    UseInstallation(kInstallation, gone);
    CMainFrame& frame = MakeFrame();
    const auto messages = m_boxes.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "VALDIREK");
    // The message starts with the missing path followed by ": ". Only the prefix is checked
    // because the rest of the text is not compared.
    EXPECT_EQ(messages[0].text.rfind(gone + ": ", 0), 0u) << messages[0].text;
    EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator");
    EXPECT_EQ(frame.GetProject(), nullptr);
    EXPECT_EQ(frame.GetProjectTree()->topLevelItem(0)->text(0), "No project");
    // The last-project setting is emptied, so the next start will not try the missing path again.
    EXPECT_EQ(m_environment.GetLastProject(), "");
}

TEST_F(ShellTest, CommandStateFollowsTheProjectAndTheActiveSourceWindow) {
    CMainFrame& frame = MakeFrame();
    // OpenProject is called directly, bypassing the dialogs, and must succeed on the unbuilt
    // project.
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator - Blink");
    // Never built: the debug commands wait for a Rebuild All.
    EXPECT_EQ(EnabledCommands(frame), Names({"ID_PROJECT_NEW", "ID_PROJECT_OPEN", "ID_PROJECT_EDIT",
                                             "ID_PROJECT_CLOSE", "ID_PROJECT_REBUILD_ALL"}));

    // Each case gives the name of a source file, the caret line (-1 for none) and whether Assemble
    // and Run To Cursor are expected enabled.
    struct Case {
        const char* name;
        int caret;
        bool assemble;
        bool runToCursor;
    };
    // Built since, and loaded.
    BuildWithTools(m_folder.File("proj"));
    // Building with the tools does not clear the frame's rebuild flag by itself. The flag is
    // cleared by hand before the program is reloaded.
    frame.GetProject()->SetRebuildRequired(false);
    frame.ReloadProgram();
    ASSERT_TRUE(frame.GetSimulator().IsImageLoaded());
    // TIMER.ASM enables both commands just as blink.asm does. msp430.h, a name with no extension
    // and one ending in a bare dot enable neither. A -1 caret keeps Assemble but disables Run To
    // Cursor.
    for (const Case& c : {Case{"blink.asm", 4, true, true}, Case{"TIMER.ASM", 4, true, true},
                          Case{"blink.asm", -1, true, false}, Case{"msp430.h", 4, false, false},
                          Case{"blink", 4, false, false}, Case{"blink.", 4, false, false}}) {
        // A new window is added for every case, and each case's expectations depend only on the
        // window just added.
        auto record = AddSourceWindow(m_folder.File(std::string("proj/") + c.name));
        record->caretLine = c.caret;
        EXPECT_EQ(frame.IsCommandEnabled(ID_PROJECT_ASSEMBLE), c.assemble) << c.name;
        EXPECT_EQ(frame.IsCommandEnabled(ID_DEBUG_RUN_TO_CURSOR), c.runToCursor) << c.name;
        // Save follows the mere presence of a source window, whatever its name.
        EXPECT_TRUE(frame.IsCommandEnabled(ID_FILE_SAVE));
    }
    AddSourceWindow(m_folder.File("proj/blink.asm"))->caretLine = 4;
    // Once a rebuild is required, Assemble stays enabled, but Run To Cursor is disabled even with
    // a valid caret on a source file.
    frame.GetProject()->SetRebuildRequired(true);
    EXPECT_TRUE(frame.IsCommandEnabled(ID_PROJECT_ASSEMBLE));
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_RUN_TO_CURSOR));

    frame.CloseProject();
    EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator");
    // After the close, Assemble is disabled even though the blink.asm window is still open.
    EXPECT_FALSE(frame.IsCommandEnabled(ID_PROJECT_ASSEMBLE));
}

TEST_F(ShellTest, TheKeyOfADisabledCommandNeverReachesTheView) {
    MakeFrame();
    auto record = AddSourceWindow(m_folder.File("proj/blink.asm"));
    // The newly added source window's view holds the focus, so the key clicks go to it.
    QWidget* view = QApplication::focusWidget();
    ASSERT_NE(view, nullptr);
    // Go, Stop Debugging, Copy and Rebuild All are disabled without a project.
    QTest::keyClick(view, Qt::Key_F5);
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F7);
    // None of the disabled commands' keys reaches the view.
    EXPECT_TRUE(record->keys.empty());
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_F9); // no command's key
    // Keys that belong to no command do reach the view, in the order they were pressed.
    EXPECT_EQ(record->keys, std::vector<int>({Qt::Key_A, Qt::Key_F9}));
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(ShellTest, ClosingTheProjectOffersEachModifiedSourceForSaving) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    // The records are kept by name so each window's state can be inspected after the frame has
    // acted on it.
    std::map<std::string, std::shared_ptr<SourceWindowRecord>> windows;
    for (const char* name : {"saved.asm", "dropped.asm", "kept.asm", "after.asm"}) {
        windows[name] = AddSourceWindow(m_folder.File(std::string("proj/") + name));
        // Every window except after.asm is marked modified, so after.asm is never offered for
        // saving.
        windows[name]->modified = std::string(name) != "after.asm";
    }
    using platform::MessageAnswer;
    // The scripted answers are consumed in order: Yes to close all windows, then Save, Discard and
    // Cancel for the three modified files.
    m_boxes.ScriptAnswers(
        {MessageAnswer::Yes, MessageAnswer::Save, MessageAnswer::Discard, MessageAnswer::Cancel});
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_CLOSE));

    const auto questions = m_boxes.Questions();
    // Four questions are asked: one to close everything, then one per modified file, up to and
    // including the Cancel.
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[0].text, "Close all source windows?");
    EXPECT_EQ(questions[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(questions[1].text, "Save changes to saved.asm?");
    EXPECT_EQ(questions[1].buttons, platform::MessageButtons::SaveDiscardCancel);
    EXPECT_EQ(questions[2].text, "Save changes to dropped.asm?");
    EXPECT_EQ(questions[3].text, "Save changes to kept.asm?");
    EXPECT_TRUE(windows["saved.asm"]->closed);
    // Save saved the file once before closing it; Discard closed dropped.asm without saving.
    EXPECT_EQ(windows["saved.asm"]->saves, 1);
    EXPECT_TRUE(windows["dropped.asm"]->closed);
    EXPECT_EQ(windows["dropped.asm"]->saves, 0);
    // Cancel keeps that window, and the rest, open with their edits.
    EXPECT_FALSE(windows["kept.asm"]->closed);
    EXPECT_TRUE(windows["kept.asm"]->modified);
    EXPECT_FALSE(windows["after.asm"]->closed);
    // Cancel on one window still leaves the project closed and the last-project setting empty.
    EXPECT_EQ(frame.GetProject(), nullptr);
    EXPECT_EQ(m_environment.GetLastProject(), "");

    // A save that fails is shown and its window stays.
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    // With its save set to fail, kept.asm is the only modified window left open. It gets Yes and
    // then Save, and the failure is shown while the window stays open.
    windows["kept.asm"]->saveFails = true;
    m_boxes.ScriptAnswers({MessageAnswer::Yes, MessageAnswer::Save});
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_CLOSE));
    EXPECT_FALSE(windows["kept.asm"]->closed);
    EXPECT_FALSE(windows["after.asm"]->closed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(
                                  {"Unable to save file:\n" + m_folder.File("proj/kept.asm")}));

    // No closes nothing.
    m_boxes.Clear();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    m_boxes.ScriptAnswers({MessageAnswer::No});
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_CLOSE));
    // No to the first question stops there: no per-file question follows and nothing closes.
    EXPECT_EQ(m_boxes.Questions().size(), 1u);
    EXPECT_FALSE(windows["kept.asm"]->closed);
}

TEST_F(ShellTest, AProjectFileThatCannotBeSavedOnCloseIsReported) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    // A folder where the file was: it cannot be replaced.
    ASSERT_EQ(std::remove(m_projectFile.c_str()), 0);
    m_folder.MakeFolder("proj/blink.prj");
    frame.CloseProject();
    const auto messages = MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    // Only the start is compared, so any further text after the path does not matter.
    EXPECT_EQ(messages[0].rfind("Unable to save file:\n" + m_projectFile, 0), 0u) << messages[0];
    // The failed save is reported, but the project is closed anyway.
    EXPECT_EQ(frame.GetProject(), nullptr);
}

TEST_F(ShellTest, AModifiedProjectSourceMarksTheProjectByItsNormalisedPath) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    struct Case {
        std::string path;
        bool marks;
    };
    // The cases are a path with sub/.. and ./ in it, a doubled slash, a file outside the project,
    // a case-changed name and an empty path. Only the first two match a project source once
    // normalised.
    const std::string folder = m_folder.File("proj");
    for (const Case& c :
         {Case{folder + "/sub/.././blink.asm", true}, Case{folder + "//timer.asm", true},
          Case{folder + "/msp430.h", false}, Case{folder + "/Blink.asm", false}, Case{"", false}}) {
        // The flag is cleared before every case so a mark from the previous case cannot make the
        // next one pass.
        frame.GetProject()->SetRebuildRequired(false);
        frame::SendDocumentModified(&frame, c.path);
        EXPECT_EQ(frame.GetProject()->IsRebuildRequired(), c.marks) << c.path;
    }
}

namespace {

// The first and last columns of a grab of the pane, inside its frame, that
// hold text pixels (-1 when none).
std::pair<int, int> TextColumns(QLabel& pane) {
    // Pending events are processed so the label's latest text and layout are painted before the
    // grab.
    QCoreApplication::processEvents();
    // Converting to RGB32 gives pixel() plain colour values for qGray to read.
    const QImage image = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = pane.contentsRect();
    int first = -1, last = -1;
    // Columns are scanned left to right, and each column stops at its first dark pixel because one
    // is enough to count that column.
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST_F(ShellTest, LineAndColumnPaneFollowsTheCaretMessagesAndShowsTheLargestWhole) {
    CMainFrame& frame = MakeFrame();
    QLabel& pane = *frame.GetLineColumnPane();
    // The caret's line and column can each be as large as an int holds.
    const struct {
        int column;
        int line;
        const char* text;
    } cases[] = {{5, 3, "Ln 3, Col 5"},
                 {100005, 2, "Ln 2, Col 100005"},
                 {INT_MAX, INT_MAX, "Ln 2147483647, Col 2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The message handler returns 0 for each set message.
        EXPECT_EQ(SendWindowMessage(&frame, msg::WM_SET_LINE_COLUMN, uint64_t(c.column), c.line),
                  0);
        EXPECT_EQ(pane.text(), c.text);
        EXPECT_TRUE(pane.isEnabled());
        EXPECT_GE(pane.width(), 100);
        // The text's horizontal advance must fit inside the contents rectangle, not merely inside
        // the widget's width.
        EXPECT_LE(pane.fontMetrics().horizontalAdvance(pane.text()), pane.contentsRect().width());
        // Drawn whole: blank columns stay on both sides of the text.
        const auto [first, last] = TextColumns(pane);
        ASSERT_GE(first, 0);
        // The first text column lies right of the left edge and the last lies left of the right
        // edge, so neither end of the text is cut off.
        EXPECT_GT(first, pane.contentsRect().left());
        EXPECT_LT(last, pane.contentsRect().right());
    }
    // The clear message empties the text and disables the pane again.
    SendWindowMessage(&frame, msg::WM_CLEAR_LINE_COLUMN);
    EXPECT_EQ(pane.text(), "");
    EXPECT_FALSE(pane.isEnabled());
}

TEST_F(ShellTest, ViewCommandsShowAndHideTheBars) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.GetOutputBar().isVisible());
    // ID_VIEW_OUTPUT toggles: it hides the visible Output bar and unchecks its action, while the
    // Workspace action stays checked.
    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_OUTPUT));
    EXPECT_FALSE(frame.GetOutputBar().isVisible());
    EXPECT_FALSE(frame.FindCommand(ID_VIEW_OUTPUT)->isChecked());
    EXPECT_TRUE(frame.FindCommand(ID_VIEW_WORKSPACE)->isChecked());
    // Triggering the action directly takes the same toggle path as a menu click and shows the bar
    // again.
    frame.FindCommand(ID_VIEW_OUTPUT)->trigger(); // as a menu click
    EXPECT_TRUE(frame.GetOutputBar().isVisible());
    EXPECT_TRUE(frame.FindCommand(ID_VIEW_OUTPUT)->isChecked());
}

TEST_F(ShellTest, OpeningAProjectThatWasNeverBuiltSaysNothingAndAnUnreadableDebugFileIsReported) {
    CMainFrame& frame = MakeFrame();
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    CFakeProjectDialogs& fake = *dialogs;
    frame.SetProjectDialogs(std::move(dialogs));
    fake.chosenPath = m_projectFile;
    // With no debug file present, the project counts as never built.
    ASSERT_FALSE(m_folder.Exists("proj/blink.dbg"));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_OPEN));
    ASSERT_NE(frame.GetProject(), nullptr);
    // Opening a never-built project shows no message at all.
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    // The debug commands wait for Rebuild All.
    for (unsigned id : {ID_DEBUG_RESET, ID_DEBUG_GO, ID_DEBUG_STEP_INTO})
        EXPECT_FALSE(frame.IsCommandEnabled(id)) << id;
    EXPECT_TRUE(frame.IsCommandEnabled(ID_PROJECT_REBUILD_ALL));

    // A debug file that is there but cannot be read is no normal state.
    m_folder.WriteFile("proj/blink.dbg", "not a debug file\n");
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_OPEN));
    ASSERT_NE(frame.GetProject(), nullptr);
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0], "");
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
}
