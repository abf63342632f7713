#pragma once
// What the shell's tests share: a settings profile of the test's own
// pointing at the build's staged installation, a copy of the blink example
// project, a recorder for message boxes, beeps and scripted answers, the
// real main frame, fake source windows over the frame's interface, and the
// output pane's lines.
#include "frontend/shell/MainFrame.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/kit/SourceWindow.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "project/AppEnvironment.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/RunProgram.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

inline const std::string kExample = std::string(MSP_SOURCE_DIR) + "/examples/blink/";
inline const std::string kInstallation = platform::PathDirectory(MSP_STAGE_BIN);

inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(testsupport::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// What a fake source window did, kept by the test beyond the window's life.
struct SourceWindowRecord {
    bool modified = false;
    bool saveFails = false;
    int saves = 0;
    bool closed = false;
    int caretLine = -1;
    std::vector<int> keys; // keys that reached the view
};

// The view inside a fake source window: it takes the focus and records keys.
class FakeSourceView : public QWidget {
public:
    explicit FakeSourceView(std::shared_ptr<SourceWindowRecord> record)
        : m_record(std::move(record)) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(200, 100);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            m_record->keys.push_back(key);
    }

private:
    std::shared_ptr<SourceWindowRecord> m_record;
};

class FakeSourceWindow final : public QMdiSubWindow, public CSourceWindow {
public:
    FakeSourceWindow(std::string path, std::shared_ptr<SourceWindowRecord> record)
        : m_path(std::move(path)), m_record(std::move(record)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(new FakeSourceView(m_record)); // the sub-window takes it over
        setWindowTitle(QString::fromStdString(GetTitle()));
    }
    std::string GetPathName() const override { return m_path; }
    std::string GetTitle() const override { return platform::PathFileName(m_path); }
    bool IsModified() const override { return m_record->modified; }
    bool Save() override {
        ++m_record->saves;
        if (m_record->saveFails)
            return false;
        m_record->modified = false;
        return true;
    }
    std::string GetError() override { return "Unable to save file:\n" + m_path; }
    void CloseWindow() override {
        m_record->closed = true;
        close();
    }
    int GetCaretLine() const override { return m_record->caretLine; }

private:
    std::string m_path;
    std::shared_ptr<SourceWindowRecord> m_record;
};

inline std::vector<std::string> PaneLines(const COutputCtrl& pane) {
    std::vector<std::string> lines;
    for (int i = 0; i < pane.GetLineCount(); ++i)
        lines.push_back(pane.GetLine(i));
    return lines;
}

// The point of a line of the output pane, in its viewport.
inline QPoint PointOfLine(COutputCtrl& pane, int line) {
    QTextCursor cursor(pane.document()->findBlockByNumber(line));
    return pane.cursorRect(cursor).center() + QPoint(4, 0);
}

// Waits, handling events, until done holds or the time is up.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000) {
    return QTest::qWaitFor(done, milliseconds);
}

class ShellTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_folder.MakeFolder("proj");
        for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd", "blink.prj"})
            m_folder.WriteFile(std::string("proj/") + name, ReadFile(kExample + name));
        m_projectFile = m_folder.File("proj/blink.prj");
        UseInstallation(kInstallation);
    }
    void TearDown() override {
        m_frame.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        SetAppEnvironment(m_previous);
        ProfileFixture::TearDown();
    }
    // Settings with the installation and, when given, a last project.
    void UseInstallation(const std::string& folder, const std::string& lastProject = "") {
        std::string profile = "[Folders]\nInstall=" + folder + "\n";
        if (!lastProject.empty())
            profile += "[Projects]\nLastProject=" + lastProject + "\n";
        WriteProfile(profile);
        m_environment.LoadSettings(std::string());
        CAppEnvironment* previous = SetAppEnvironment(&m_environment);
        if (previous != &m_environment)
            m_previous = previous;
    }
    template <class Frame = CMainFrame> Frame& MakeFrame() {
        auto frame = std::make_unique<Frame>();
        Frame& made = *frame;
        m_frame = std::move(frame);
        EXPECT_TRUE(made.Create());
        made.resize(1000, 700);
        made.show();
        QApplication::setActiveWindow(&made);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&made));
        return made;
    }
    // A fake source window in the frame's MDI area, made the active one.
    std::shared_ptr<SourceWindowRecord> AddSourceWindow(const std::string& path) {
        auto record = std::make_shared<SourceWindowRecord>();
        auto* window = new FakeSourceWindow(path, record); // the MDI area takes it over
        m_frame->GetMdiArea()->addSubWindow(window);
        window->show();
        m_frame->GetMdiArea()->setActiveSubWindow(window);
        window->widget()->setFocus();
        QCoreApplication::processEvents();
        return record;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : m_boxes.Messages())
            texts.push_back(message.text);
        return texts;
    }

    platform::RecordingMessageHook m_boxes;
    platform::ScopedMessageHook m_boxesScope{m_boxes};
    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
    std::string m_projectFile;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace shelltest
