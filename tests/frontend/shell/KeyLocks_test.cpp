// The CAP and NUM panes of the status bar: the lock key's indicator text
// while the lock is on, blank otherwise and wherever the state cannot be
// read; OVR stays blank (no window has an overwrite mode). Under X11 the
// lock keys are pressed through the X server (run under Xvfb with xdotool;
// skipped without an X display).
#include "frontend/shell/KeyLockState.h"
#include "tests/frontend/ShellFixture.h"

#include <QGuiApplication>
#include <QStatusBar>

using namespace shelltest;

namespace {

std::string PaneText(CMainFrame& frame, const char* name) {
    auto* pane = frame.statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(pane, nullptr) << name;
    return pane != nullptr ? pane->text().toStdString() : std::string("?");
}

// Runs xdotool with the arguments; false when it failed or is not there.
bool XDoTool(const std::string& arguments) {
    const auto result = testsupport::RunProgram({"/bin/sh", "-c", "xdotool " + arguments});
    EXPECT_EQ(result.exitCode, 0) << arguments << ": " << result.err << result.error;
    return result.exitCode == 0;
}

using KeyLockTest = ShellTest;

} // namespace

TEST_F(KeyLockTest, WithoutAKnownStateTheLockPanesStayBlank) {
    if (QGuiApplication::platformName() == "xcb")
        GTEST_SKIP() << "the lock states are known under X11";
    EXPECT_EQ(CKeyLockState().Get(CKeyLockState::Lock::Caps), CKeyLockState::State::Unknown);
    EXPECT_EQ(CKeyLockState().Get(CKeyLockState::Lock::Num), CKeyLockState::State::Unknown);
    CMainFrame& frame = MakeFrame();
    for (Qt::Key key : {Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Insert, Qt::Key_CapsLock}) {
        QTest::keyClick(&frame, key);
        frame.UpdateCommandState();
        for (const char* pane : {"CAP", "NUM", "OVR"})
            EXPECT_EQ(PaneText(frame, pane), "") << pane;
    }
}

TEST_F(KeyLockTest, UnderX11TheLockKeysShowInTheirPanes) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "no X display (platform " << QGuiApplication::platformName().toStdString()
                     << ")";
    const CKeyLockState locks;
    if (locks.Get(CKeyLockState::Lock::Caps) == CKeyLockState::State::Unknown)
        GTEST_SKIP() << "built without X11's keyboard extension";
    if (!XDoTool("version"))
        GTEST_SKIP() << "no xdotool";
    // No window manager makes the frame active under Xvfb: the frame's
    // regular update shows the change.
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    struct Case {
        CKeyLockState::Lock lock;
        const char* key;
        const char* pane;
    };
    for (const Case& c : {Case{CKeyLockState::Lock::Caps, "Caps_Lock", "CAP"},
                          Case{CKeyLockState::Lock::Num, "Num_Lock", "NUM"}}) {
        for (int press = 0; press < 2; ++press) {
            const bool wasOn = locks.Get(c.lock) == CKeyLockState::State::On;
            EXPECT_EQ(PaneText(frame, c.pane), wasOn ? c.pane : "") << c.key;
            ASSERT_TRUE(XDoTool(std::string("key ") + c.key));
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return (locks.Get(c.lock) == CKeyLockState::State::On) != wasOn;
            })) << c.key;
            const std::string expected = wasOn ? "" : c.pane;
            EXPECT_TRUE(QTest::qWaitFor([&] { return PaneText(frame, c.pane) == expected; }))
                << c.key << " press " << press;
        }
    }
    EXPECT_EQ(PaneText(frame, "OVR"), "");
}
