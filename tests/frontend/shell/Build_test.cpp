// Builds from the main frame: Rebuild All and Assemble through the real
// tools with their output in the pane, the beep and the reload; an error
// line double-clicked; stopping a build; the finish of an earlier build; and
// Project Edit while a build runs.
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceView.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "platform/WindowMessages.h"
#include "tests/frontend/ShellFixture.h"
#include "tests/project/FakeProjectDialogs.h"

#include <QElapsedTimer>

#include <sys/stat.h>

using namespace shelltest;
using namespace cmd;

namespace {

// The frame, with the requests to open a source at a line written down.
class OpeningFrame final : public CMainFrame {
public:
    std::vector<std::pair<std::string, int>> opened;
    bool OpenSourceAtLine(const std::string& path, int line) override {
        opened.emplace_back(path, line);
        return true;
    }
};

class BuildTest : public ShellTest {
protected:
    // An installation whose assembler is a shell script.
    void UseStubAssembler(const std::string& body) {
        m_folder.WriteFile("stub/BIN/tormexal", "#!/bin/sh\n" + body + "\n");
        chmod(m_folder.File("stub/BIN/tormexal").c_str(), 0755);
        m_folder.MakeFolder("stub/Include");
        // The interrupt dialog reads the project's title file from it.
        m_folder.WriteFile("stub/IntFiles/MSP430F149.int",
                           ReadFile(kInstallation + "/IntFiles/MSP430F149.int"));
        UseInstallation(m_folder.File("stub"));
    }
    bool WaitForBeeps(int beeps, int milliseconds = 60000) {
        return WaitFor([&] { return m_boxes.Beeps() >= beeps; }, milliseconds);
    }
    // Lets the events that a build's end and a reset posted be handled.
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(BuildTest, RebuildAllRunsTheToolsShowsTheirLinesBeepsOnceAndLoadsTheProgram) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.GetProject()->IsRebuildRequired());
    frame.GetOutputBar().SelectTab(2);
    QTest::keyClick(&frame, Qt::Key_F7);
    EXPECT_TRUE(frame.IsBuilding() || m_boxes.Beeps() > 0);
    EXPECT_EQ(frame.GetOutputBar().GetTabCtrl().currentIndex(), CMainFrame::kOutputTab);
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();

    EXPECT_EQ(PaneLines(*frame.GetOutput()),
              std::vector<std::string>({"Assembling blink.asm", "Assembling timer.asm",
                                        "Linking...", "0 errors, 0 warnings", ""}));
    EXPECT_EQ(m_boxes.Beeps(), 1);
    EXPECT_FALSE(frame.GetProject()->IsRebuildRequired());
    EXPECT_TRUE(frame.GetSimulator().IsImageLoaded());
    // Reset started the program at the reset vector's address.
    uint16_t resetVector = 0;
    ASSERT_TRUE(frame.GetSimulator().ReadWord(0xFFFE, resetVector));
    EXPECT_EQ(frame.GetSimulator().GetPC(), resetVector);
    EXPECT_NE(resetVector, 0xFFFF);
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));
    EXPECT_FALSE(frame.IsCommandEnabled(ID_PROJECT_STOP_BUILD));
    // The program counter's source line is shown: blink.asm opens at the
    // reset label's line.
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
    CSourceView* view = frame.GetActiveSourceView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File("proj/blink.asm"));
    EXPECT_EQ(view->GetDocument()->GetLineText(view->GetPCLine()).rfind("reset:", 0), 0u);
}

TEST_F(BuildTest, AnAssemblerErrorLineDoubleClickedAsksToOpenItsFileAtItsLine) {
    m_folder.WriteFile("proj/timer.asm", "            .text\n\n            bogus r5\n");
    OpeningFrame& frame = MakeFrame<OpeningFrame>();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    EXPECT_EQ(m_boxes.Beeps(), 1);
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired()); // errors: no reload
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_GO));

    COutputCtrl& pane = *frame.GetOutput();
    const std::vector<std::string> lines = PaneLines(pane);
    int errorLine = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].rfind("Error A", 0) == 0)
            errorLine = i;
    }
    ASSERT_GE(errorLine, 0) << testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Errors encountered, linker skipped"),
              lines.end());
    const COutputCtrl::Diagnostic diagnostic = COutputCtrl::ParseDiagnostic(lines[errorLine]);
    ASSERT_EQ(diagnostic.line, 3) << lines[errorLine];

    // Double-clicking a line that is no diagnostic asks for nothing.
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, 0));
    EXPECT_TRUE(frame.opened.empty());
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errorLine));
    ASSERT_EQ(frame.opened.size(), 1u);
    // The line names the file by its last component; the build knew which.
    EXPECT_EQ(diagnostic.file, "timer.asm");
    EXPECT_EQ(frame.opened[0].first, m_folder.File("proj/timer.asm"));
    EXPECT_EQ(frame.opened[0].second, 3);
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(BuildTest, OpeningASourceAtALineReportsWhatStandsInTheWay) {
    CMainFrame& frame = MakeFrame();
    EXPECT_FALSE(frame.OpenSourceAtLine("timer.asm", 3));
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    EXPECT_FALSE(frame.OpenSourceAtLine("gone.asm", 3));
    // Relative names are taken against the project folder.
    EXPECT_TRUE(frame.OpenSourceAtLine("./sub/../timer.asm", 3));
    ASSERT_NE(frame.GetActiveSourceView(), nullptr);
    EXPECT_EQ(frame.GetActiveSourceView()->GetErrorLine(), 2);
    // A file of neither document type opens as a header does.
    m_folder.WriteFile("proj/notes.txt", "notes\n");
    EXPECT_TRUE(frame.OpenSourceAtLine("notes.txt", 1));
    ASSERT_NE(frame.GetActiveSourceView(), nullptr);
    EXPECT_EQ(frame.GetActiveSourceView()->GetDocument()->GetDocTemplate(),
              frame.GetHeaderTemplate());
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>(
                  {"No active project", m_folder.File("proj/gone.asm") + " does not exist"}));
}

TEST_F(BuildTest, AssembleSavesTheActiveSourceFirstAndNeverReloads) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    auto record = AddSourceWindow(m_folder.File("proj/timer.asm"));
    record->modified = true;
    m_boxes.ScriptAnswers({platform::MessageAnswer::Cancel});
    EXPECT_TRUE(frame.ExecuteCommand(ID_PROJECT_ASSEMBLE)); // cancelled at the question
    EXPECT_FALSE(frame.IsBuilding());
    EXPECT_EQ(record->saves, 0);

    m_boxes.ScriptAnswers({platform::MessageAnswer::Save});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7, Qt::AltModifier);
    EXPECT_EQ(record->saves, 1);
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    EXPECT_EQ(PaneLines(*frame.GetOutput()),
              std::vector<std::string>({"Assembling timer.asm", "0 errors, 0 warnings", ""}));
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired());
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_TRUE(record->keys.empty());
}

TEST_F(BuildTest, StopBuildEndsASleepingToolWithinASecond) {
    UseStubAssembler("exec sleep 60");
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitFor([&] {
        const auto lines = PaneLines(*frame.GetOutput());
        return !lines.empty() && lines[0] == "Assembling blink.asm";
    }));
    ASSERT_TRUE(frame.IsCommandEnabled(ID_PROJECT_STOP_BUILD));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_STOP_BUILD));
    EXPECT_TRUE(WaitForBeeps(1, 1000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(frame.IsBuilding());
    Settle();
    // The pane says so and counts the stop as a failure: the second source
    // and the linker never ran, and nothing was loaded.
    EXPECT_EQ(PaneLines(*frame.GetOutput()),
              std::vector<std::string>(
                  {"Assembling blink.asm", "Build stopped", "1 errors, 0 warnings", ""}));
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired());
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_RESET));
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(BuildTest, TheFinishOfAnEarlierBuildNeitherMarksNorReloadsTheProjectOpenNow) {
    // A second project in a folder of its own, never built.
    m_folder.MakeFolder("other");
    for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd", "blink.prj"})
        m_folder.WriteFile(std::string("other/") + name, ReadFile(kExample + name));
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    // Opening the other project ends the build; its posts are still queued.
    ASSERT_TRUE(frame.OpenProject(m_folder.File("other/blink.prj")));
    ASSERT_TRUE(frame.GetProject()->IsRebuildRequired());
    Settle();
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired());
    EXPECT_FALSE(frame.GetSimulator().IsImageLoaded());
    EXPECT_EQ(m_boxes.Beeps(), 0);

    // A finish posted with the cookie of a build that is over counts for nothing.
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    frame.GetProject()->SetRebuildRequired(true);
    for (int64_t cookie : {int64_t(0), int64_t(1), int64_t(2), int64_t(99)})
        frame.GetPostTarget().Post(msg::WM_BUILD_ACTION, msg::BuildParam(msg::BUILD_FINISHED, 0),
                                   cookie);
    Settle();
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired());
    EXPECT_EQ(m_boxes.Beeps(), 1);
}

TEST_F(BuildTest, ProjectEditIsRefusedWhileABuildRuns) {
    UseStubAssembler("while [ ! -e go ]; do sleep 0.01; done\n"
                     "echo 1; echo 2; echo 3; echo 4; echo '0 errors, 0 warnings'");
    CMainFrame& frame = MakeFrame();
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    CFakeProjectDialogs& fake = *dialogs;
    frame.SetProjectDialogs(std::move(dialogs));
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.IsCommandEnabled(ID_PROJECT_EDIT));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    EXPECT_FALSE(frame.IsCommandEnabled(ID_PROJECT_EDIT));
    EXPECT_FALSE(frame.ExecuteCommand(ID_PROJECT_EDIT));

    // The tree's double-click on the processor asks past the menu: refused too.
    CProjectTreeCtrl& tree = *frame.GetProjectTree();
    frame.GetWorkspaceBar().SelectTab(1);
    QTreeWidgetItem* processor = tree.topLevelItem(0)->child(0);
    const QPoint point = tree.visualItemRect(processor).center();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(fake.settingsRuns, 0);

    m_folder.WriteFile("proj/go", "");
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(fake.settingsRuns, 1);
    // A source file's item asks to open it: nothing is shown when that fails.
    QTreeWidgetItem* timer = tree.topLevelItem(0)->child(2)->child(1);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(timer).center());
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}
