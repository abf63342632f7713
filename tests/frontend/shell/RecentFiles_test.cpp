// The recent-file list: newest first without duplicates, filled by opening
// a file and by Save As, read from the profile at start-up and written back
// at exit, shown in the File menu in place of "Recent File", and opening the
// chosen entry (an entry that cannot be opened leaves the list).
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/RecentFileList.h"
#include "frontend/shell/SimulatorApp.h"
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceView.h"
#include "tests/frontend/ModalScript.h"
#include "tests/frontend/ShellFixture.h"

#include <QMenu>
#include <QMenuBar>

#include <array>

using namespace shelltest;
using namespace cmd;

namespace {

using Texts = std::vector<std::string>;

// Each test starts a full CSimulatorApp on a written profile, and Exit shuts it down so that the
// profile is written back.
class RecentFileTest : public ShellTest {
protected:
    void TearDown() override {
        // Exit resets m_app, so a test that already exited is not closed twice.
        if (m_app)
            Exit();
        ShellTest::TearDown();
    }
    // The application started on a profile with the installation and the
    // given profile text after it.
    CMainFrame& Start(const std::string& more = "") {
        WriteProfile("[Folders]\nInstall=" + kInstallation + "\n" + more);
        // Exit later puts &m_environment back in place of this environment.
        SetAppEnvironment(m_previous);
        m_app = std::make_unique<CSimulatorApp>(&m_boxes);
        EXPECT_TRUE(m_app->InitInstance(std::string(MSP_STAGE_BIN) + "/valdirek"));
        CMainFrame& frame = *m_app->GetMainFrame();
        QApplication::setActiveWindow(&frame);
        // Start returns only once the frame is the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        return frame;
    }
    void Exit() {
        EXPECT_TRUE(m_app->GetMainFrame()->close());
        EXPECT_EQ(m_app->ExitInstance(0), 0);
        // The app is destroyed before the fixture's environment is put back.
        m_app.reset();
        SetAppEnvironment(&m_environment);
    }
    CSourceView* Open(CMainFrame& frame, const std::string& path) {
        // The source template is tried first and then the header template. A null result means
        // neither opened the path.
        return CSourceDocTemplate::OpenWithBestTemplate(
            std::array{frame.GetSourceTemplate(), frame.GetHeaderTemplate()}, *frame.GetMdiArea(),
            path);
    }
    // The File menu's items between Print Setup and Exit, as it shows them;
    // a disabled one is marked so.
    static Texts RecentEntries(CMainFrame& frame) {
        // Command state is brought up to date first, so the enabled and visible flags reflect the
        // current list.
        frame.UpdateCommandState();
        auto* menu = frame.menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
        EXPECT_NE(menu, nullptr);
        Texts texts;
        if (menu == nullptr)
            return texts;
        // Only items after Print Setup count. Hidden slots and separators are skipped, and Exit
        // ends the scan.
        bool inside = false;
        for (QAction* action : menu->actions()) {
            if (action->text() == "P&rint Setup...") {
                inside = true;
            } else if (action->text() == "E&xit") {
                break;
            } else if (inside && action->isVisible() && !action->isSeparator()) {
                texts.push_back(action->text().toStdString() +
                                (action->isEnabled() ? "" : " (disabled)"));
                // Each collected item, the disabled "Recent File" placeholder included, must carry
                // this status tip.
                EXPECT_EQ(action->statusTip(), "Open this document");
            }
        }
        return texts;
    }
    static std::string Entry(int number, const std::string& path) {
        // Qt reads a single '&' as a mnemonic, so each '&' is doubled. For example, Entry(1, "a &
        // b") gives "&1 a && b".
        std::string text = "&" + std::to_string(number) + " ";
        for (char ch : path)
            text += ch == '&' ? std::string("&&") : std::string(1, ch);
        return text;
    }
    // After a modal dialog the frame is made active again and pending events are run.
    static void Reactivate(CMainFrame& frame) {
        QApplication::setActiveWindow(&frame);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CSimulatorApp> m_app;
};

} // namespace

TEST_F(RecentFileTest, OpenedAndSavedAsFilesAreListedNewestFirst) {
    CMainFrame& frame = Start();
    // With an empty list only the disabled placeholder shows, and the first MRU command does
    // nothing.
    EXPECT_EQ(RecentEntries(frame), Texts({"Recent File (disabled)"}));
    EXPECT_FALSE(frame.ExecuteCommand(ID_FILE_MRU_FILE1));

    const std::string blink = m_folder.File("proj/blink.asm");
    const std::string header = m_folder.File("proj/msp430.h");
    // The ampersand in this name checks that menu texts are escaped.
    const std::string copy = m_folder.File("proj/a & b.asm");
    CSourceView* view = Open(frame, blink);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Open(frame, header), nullptr);
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, header), Entry(2, blink)}));

    // The blink view is activated so that Save As acts on its document.
    view->ActivateFrame();
    {
        ModalScript script;
        script.Then("Save As", ModalScript::ChooseFile(copy));
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE_AS));
    }
    Reactivate(frame);
    ASSERT_EQ(view->GetDocument()->GetPathName(), copy);
    // Save As puts the new name first, and blink's old path stays in the list.
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, copy), Entry(2, header), Entry(3, blink)}));
    // A plain Save of the same name leaves the order.
    view->ActivateFrame();
    // Typing makes the document modified, so Save really writes it.
    QTest::keyClicks(view, QStringLiteral("; "));
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE));
    ASSERT_NE(Open(frame, blink), nullptr);
    // Reopening blink moves it to the front with no second entry. Save kept copy ahead of header.
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, blink), Entry(2, copy), Entry(3, header)}));
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(RecentFileTest, TheProfileIsReadAtStartAndWrittenAtExit) {
    const std::string odd = "/data/x & y/first file.asm";
    CMainFrame& frame =
        Start("[Recent File List]\nFile1=" + odd + "\nFile2=\nFile4=/data/second.h\nFile5=" + odd +
              "\n[Other]\nKeep=1\n");
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, odd), Entry(2, "/data/second.h")}));
    const std::string blink = m_folder.File("proj/blink.asm");
    ASSERT_NE(Open(frame, blink), nullptr);
    // Exit writes the list back to the profile.
    Exit();

    const std::string profile = ReadProfile();
    // The entries are renumbered without gaps, the spare slots are written empty, and the other
    // sections are kept.
    const Texts lines = {"File1=" + blink, "File2=" + odd, "File3=/data/second.h",    "File4=",
                         "File5=",         "Keep=1",       "Install=" + kInstallation};
    for (const std::string& line : lines)
        EXPECT_NE(profile.find("\n" + line + "\n"), std::string::npos) << line << "\n" << profile;
    // A fresh list read from the profile gets the same three paths in the same order.
    CRecentFileList again;
    again.ReadList();
    EXPECT_EQ(again.GetPaths(), Texts({blink, odd, "/data/second.h"}));

    // The next start shows what the last one left.
    CMainFrame& next = Start(profile.substr(profile.find("[Recent File List]")));
    EXPECT_EQ(RecentEntries(next),
              Texts({Entry(1, blink), Entry(2, odd), Entry(3, "/data/second.h")}));
}

TEST_F(RecentFileTest, ChoosingAnEntryOpensItAndAVanishedFileLeavesTheList) {
    const std::string timer = m_folder.File("proj/timer.asm");
    const std::string blink = m_folder.File("proj/blink.asm");
    const std::string gone = m_folder.File("proj/gone.asm");
    CMainFrame& frame =
        Start("[Recent File List]\nFile1=" + timer + "\nFile2=" + blink + "\nFile3=" + gone + "\n");
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, timer), Entry(2, blink), Entry(3, gone)}));

    // As a click on the menu item.
    frame.FindCommand(ID_FILE_MRU_FILE1 + 1)->trigger();
    ASSERT_NE(frame.GetActiveSourceView(), nullptr);
    EXPECT_EQ(frame.GetActiveSourceView()->GetDocument()->GetPathName(), blink);
    // The opened entry moves to the front.
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, blink), Entry(2, timer), Entry(3, gone)}));

    frame.FindCommand(ID_FILE_MRU_FILE1 + 2)->trigger();
    Reactivate(frame);
    ASSERT_EQ(m_boxes.Messages().size(), 1u);
    // One box reports the failure, and its text starts with the path and ": ".
    EXPECT_EQ(m_boxes.Messages()[0].text.rfind(gone + ": ", 0), 0u) << m_boxes.Messages()[0].text;
    // The failed open adds no window, so only blink's stays.
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(RecentEntries(frame), Texts({Entry(1, blink), Entry(2, timer)}));
    // The third slot's action is hidden once its entry is gone.
    EXPECT_FALSE(frame.FindCommand(ID_FILE_MRU_FILE1 + 2)->isVisible());
}
