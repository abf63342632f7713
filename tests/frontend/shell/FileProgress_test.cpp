// The progress bar of reading and saving a source in the frame's status
// bar: gone whenever the operation ends, also when it ends in a refusal,
// before the refusal is shown.
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceView.h"
#include "frontend/kit/ProgressBar.h"
#include "tests/frontend/ModalScript.h"
#include "tests/frontend/ShellFixture.h"

#include <QApplication>
#include <QImage>
#include <QStatusBar>

#include <sys/stat.h>

using namespace shelltest;

namespace {

// What the status bar shows while a message box is up.
class StatusAtEachMessage final : public platform::MessageHook {
public:
    struct Seen {
        std::string text;
        QString statusMessage;
        int progressBars = 0; // visible in the status bar
        QImage picture;
    };
    explicit StatusAtEachMessage(QStatusBar& bar) : m_bar(bar) {}
    void ShowMessage(std::string_view, std::string_view text, platform::MessageIcon) override {
        Seen seen{std::string(text), m_bar.currentMessage(), 0, m_bar.grab().toImage()};
        for (const CProgressBar* progress : m_bar.findChildren<CProgressBar*>())
            seen.progressBars += progress->isVisible() ? 1 : 0;
        messages.push_back(std::move(seen));
    }
    void Beep() override {}
    std::vector<Seen> messages;

private:
    QStatusBar& m_bar;
};

// Whether a row of the status bar's picture, left of the panes, holds
// anything but the bar's own background (a progress control's frame).
bool MessagePaneIsPlainAfter(const QImage& picture, int fromX, int toX) {
    const QRgb background = picture.pixel(picture.width() / 2, 1);
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = fromX; x < toX; ++x)
            if (picture.pixel(x, y) != background)
                return false;
    return true;
}

} // namespace

TEST_F(ShellTest, ARefusedOpenOrSaveLeavesNoProgressBarInTheStatusBar) {
    CMainFrame& frame = MakeFrame();
    ASSERT_EQ(mkfifo(m_folder.File("proj/pipe.asm").c_str(), 0644), 0);
    StatusAtEachMessage status(*frame.statusBar());
    const platform::ScopedMessageHook scope(status);
    // The offscreen platform gives the activation back to no window when a
    // dialog closes, where a window manager gives it to the frame.
    const auto fileOpen = [&](const std::string& name) {
        QApplication::setActiveWindow(&frame);
        QCoreApplication::processEvents();
        ModalScript script;
        script.Then("Open", ModalScript::ChooseFile(m_folder.File("proj/" + name)));
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    };

    fileOpen("pipe.asm");
    fileOpen("blink.asm");
    CSourceView* view = frame.GetActiveSourceView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetDocument()->DoSave(m_folder.File("proj/pipe.asm")));
    ASSERT_EQ(chmod(m_folder.File("proj/blink.asm").c_str(), 0444), 0);
    EXPECT_FALSE(view->GetDocument()->DoSave(m_folder.File("proj/blink.asm")));

    ASSERT_EQ(status.messages.size(), 3u);
    EXPECT_NE(status.messages[0].text.find("Not a regular file"), std::string::npos);
    EXPECT_NE(status.messages[1].text.find("Not a regular file"), std::string::npos);
    EXPECT_NE(status.messages[2].text.find("Permission denied"), std::string::npos);
    const int afterReady = frame.statusBar()->fontMetrics().horizontalAdvance("Ready") + 16;
    const int panes = frame.GetLineColumnPane()->x() - 8;
    for (const StatusAtEachMessage::Seen& seen : status.messages) {
        EXPECT_EQ(seen.statusMessage, "Ready") << seen.text;
        EXPECT_EQ(seen.progressBars, 0) << seen.text;
        EXPECT_TRUE(MessagePaneIsPlainAfter(seen.picture, afterReady, panes)) << seen.text;
    }
    EXPECT_TRUE(frame.statusBar()->findChildren<CProgressBar*>().isEmpty());
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Ready");
}
