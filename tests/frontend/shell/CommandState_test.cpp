// When the frame computes its command state, where the keys of its commands
// act, the output pane's queued lines, and closing the frame with a menu open.
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/CommandTarget.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/WindowMessages.h"
#include "tests/frontend/ShellFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <map>

using namespace shelltest;
using namespace cmd;

namespace {

// An MDI window that handles no command but counts how often the frame asks
// it for a command's state: a pass of the command state asks for each.
class CountingTarget final : public QWidget, public CCommandTarget {
public:
    bool UpdateCommand(unsigned id, bool& enabled, bool& checked) override {
        (void)enabled;
        (void)checked;
        ++asked[id];
        return false;
    }
    bool OnCommand(unsigned) override { return false; }
    std::map<unsigned, int> asked;
};

using CommandStateTest = ShellTest;

// A pane of the given lines appended with AddLine, one by one.
std::vector<std::string> AddedOneByOne(const std::vector<std::string>& lines) {
    COutputCtrl pane;
    for (const std::string& line : lines)
        pane.AddLine(line, true);
    return PaneLines(pane);
}

std::vector<std::string> Queued(const std::vector<std::string>& lines, bool runLoop) {
    COutputCtrl pane;
    for (const std::string& line : lines)
        pane.QueueLine(line);
    if (runLoop)
        QCoreApplication::processEvents();
    return PaneLines(pane);
}

} // namespace

TEST_F(CommandStateTest, PostedMessagesOfOnePassAreServedByOneStatePass) {
    CMainFrame& frame = MakeFrame();
    auto* target = new CountingTarget; // the sub-window takes it over
    QMdiSubWindow* sub = frame.GetMdiArea()->addSubWindow(target);
    sub->show();
    frame.GetMdiArea()->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    target->asked.clear();

    // A flood of posts from the engine and the build: one pass for them all.
    const platform::PostTarget posts = frame.GetPostTarget();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(posts.Post(msg::WM_REGISTER_CHANGED, 5, i));
        ASSERT_TRUE(posts.Post(msg::WM_MEMORY_CHANGED, 0x200, i));
        ASSERT_TRUE(posts.Post(msg::WM_BUILD_TOOL_STATUS, msg::TOOL_STARTED, 0));
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(target->asked[ID_EDIT_COPY], 0) << "no pass before the queue is worked off";
    QCoreApplication::processEvents();
    EXPECT_EQ(target->asked[ID_EDIT_COPY], 1);

    // A message of the frame's own windows shows at once.
    target->asked.clear();
    SendWindowMessage(&frame, msg::WM_SET_LINE_COLUMN, 3, 7);
    EXPECT_EQ(target->asked[ID_EDIT_COPY], 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(target->asked[ID_EDIT_COPY], 1);
}

TEST_F(CommandStateTest, AFinishedBuildPostedFromItsThreadEnablesTheCommandsItFrees) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    QAction& rebuild = *frame.FindCommand(ID_PROJECT_REBUILD_ALL);
    EXPECT_FALSE(rebuild.isEnabled());
    // No periodic pass: the build's own last posts bring the state up to date.
    EXPECT_TRUE(WaitFor([&] { return rebuild.isEnabled(); }));
    EXPECT_TRUE(frame.FindCommand(ID_DEBUG_RESET)->isEnabled());
    EXPECT_FALSE(frame.FindCommand(ID_PROJECT_STOP_BUILD)->isEnabled());
}

TEST_F(CommandStateTest, ClipboardKeysWorkInAFieldWhileTheEditCommandsAreDisabled) {
    CMainFrame& frame = MakeFrame();
    // No source window: Undo, Cut, Copy and Paste are all disabled.
    for (unsigned id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        ASSERT_FALSE(frame.FindCommand(id)->isEnabled()) << id;
    frame.GetWorkspaceBar().SelectTab(0);
    auto fields = frame.GetWorkspaceBar().findChildren<QLineEdit*>();
    ASSERT_FALSE(fields.isEmpty());
    QLineEdit* field = nullptr;
    for (QLineEdit* candidate : fields)
        if (candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) {
            field = candidate;
            break;
        }
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); }));
    const QString before = field->text();
    ASSERT_FALSE(before.isEmpty());

    struct Case {
        const char* what;
        std::function<void()> keys;
        std::function<bool()> holds;
    };
    QClipboard& clipboard = *QApplication::clipboard();
    const Case cases[] = {
        {"Ctrl+C copies",
         [&] {
             clipboard.clear();
             field->selectAll();
             QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
         },
         [&] { return clipboard.text() == before; }},
        {"Ctrl+Insert copies",
         [&] {
             clipboard.clear();
             field->selectAll();
             QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier);
         },
         [&] { return clipboard.text() == before; }},
        {"Ctrl+X cuts",
         [&] {
             clipboard.clear();
             field->selectAll();
             QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
         },
         [&] { return clipboard.text() == before && field->text().isEmpty(); }},
        {"Ctrl+Z takes the cut back",
         [&] { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); },
         [&] { return field->text() == before; }},
        {"Ctrl+V pastes",
         [&] {
             field->clear();
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         },
         [&] { return field->text() == before; }},
        {"Shift+Insert pastes",
         [&] {
             field->clear();
             QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
         },
         [&] { return field->text() == before; }},
    };
    for (const Case& c : cases) {
        c.keys();
        EXPECT_TRUE(c.holds()) << c.what << ": field \"" << field->text().toStdString()
                               << "\", clipboard \"" << clipboard.text().toStdString() << "\"";
    }
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST_F(CommandStateTest, QueuedOutputLinesEndAsTheSameLinesAppendedOneByOne) {
    // Each line about 100 characters: the 20,000-character cap drops ten
    // lines every few lines once the pane is full.
    auto numbered = [](int count, std::size_t width) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            std::string line = "Warning A2006, file lines.asm, line " + std::to_string(i + 1) + ":";
            line.resize(std::max(line.size(), width), 'x');
            lines.push_back(line);
        }
        return lines;
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"none", {}},
        {"a few", numbered(3, 40)},
        {"empty lines and line feeds inside", {"", "one\ntwo", "three\n", "\n", ""}},
        {"control bytes and CR LF ends", {"tab\there\x01\x7f", "one\r\ntwo\r", "\xff\xfe"}},
        {"up to the cap", numbered(190, 100)},
        {"far over the cap", numbered(3000, 100)},
        {"lines longer than the cap", numbered(4, 25000)},
        {"one long line among short ones",
         [&] {
             std::vector<std::string> lines = numbered(400, 60);
             lines[200] = std::string(30000, 'y');
             return lines;
         }()},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> expected = AddedOneByOne(c.lines);
        EXPECT_EQ(Queued(c.lines, true), expected) << c.what;
        EXPECT_EQ(Queued(c.lines, false), expected) << c.what << ", read before the loop ran";
    }

    // Queued lines come after what was appended before them and before what
    // is appended after them; Clear drops them with the rest.
    COutputCtrl pane;
    pane.QueueLine("queued");
    pane.AddLine("added", true);
    const std::vector<std::string> lines = PaneLines(pane);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "queued");
    EXPECT_EQ(lines[lines.size() - 2], "added");
    pane.QueueLine("gone");
    pane.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(PaneLines(pane), std::vector<std::string>({""}));
}

// A child of the frame's window that, on its way out, announces what a
// deleted menu or pane makes the application announce: the focus moved, the
// clipboard and the active window changed. Children go after the frame's own
// destructor has run.
class LastWordsOnDestruction : public QObject {
public:
    LastWordsOnDestruction(QObject* parent, QMdiArea* area) : QObject(parent), m_area(area) {}
    ~LastWordsOnDestruction() override {
        emit qApp->focusChanged(nullptr, nullptr);
        emit QGuiApplication::clipboard()->dataChanged();
        if (m_area != nullptr)
            emit m_area->subWindowActivated(nullptr);
    }

private:
    QPointer<QMdiArea> m_area;
};

TEST_F(CommandStateTest, NoHandlerOfTheFrameRunsWhileItsWindowsAreTakenDown) {
    // Under the sanitizers a handler still connected to the frame would be a
    // member call on an object that is no longer a CMainFrame.
    CMainFrame& frame = MakeFrame();
    new LastWordsOnDestruction(&frame, frame.GetMdiArea()); // the frame owns it
    m_frame.reset();
    QCoreApplication::processEvents();
}

TEST_F(CommandStateTest, ClosingTheFrameWithAMenuOpenEndsCleanly) {
    // Under the sanitizers: the frame's handlers must not run on a frame
    // that is half gone while the menu bar's children are taken down.
    CMainFrame& frame = MakeFrame();
    QMenu* menu = frame.menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(menu, nullptr);
    frame.GetOutput()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return frame.GetOutput()->hasFocus(); }, 5000));
    bool closed = false;
    QTimer::singleShot(0, &frame, [&] {
        // As the window manager's close box: the frame's window is asked to
        // close (the menu stays open), then the frame goes.
        EXPECT_TRUE(menu->isVisible());
        QCloseEvent close;
        QCoreApplication::sendEvent(frame.windowHandle(), &close);
        m_frame.reset();
        closed = true;
    });
    menu->popup(frame.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(WaitFor([&] { return closed; }, 10000));
    QCoreApplication::processEvents();
}
