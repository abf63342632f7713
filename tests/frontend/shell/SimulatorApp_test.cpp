// The application's start-up and exit: settings loaded for the installation
// the program lies in, the last project reopened, the settings written back
// when the frame has closed; boxes raised on a worker thread shown on the
// user-interface thread.
#include "engine/MSP430.h"
#include "frontend/shell/MessageHandOff.h"
#include "frontend/shell/SimulatorApp.h"
#include "tests/frontend/ShellFixture.h"

#include <thread>

using namespace shelltest;

TEST_F(ShellTest, TheApplicationStartsOnTheLastProjectAndWritesItsSettingsAtExit) {
    WriteProfile("[Projects]\nLastProject=" + m_projectFile + "\n");
    SetAppEnvironment(m_previous);
    {
        CSimulatorApp app(&m_boxes);
        ASSERT_TRUE(app.InitInstance(std::string(MSP_STAGE_BIN) + "/valdirek"));
        EXPECT_EQ(GetAppEnvironment(), app.GetEnvironment());
        EXPECT_EQ(app.GetEnvironment()->GetInstallFolder(), kInstallation);
        CMainFrame& frame = *app.GetMainFrame();
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(frame.windowTitle(), "MSP430 Simulator - Blink");
        EXPECT_TRUE(frame.GetMdiArea()->subWindowList().isEmpty());
        // Loading the project made its folder current.
        EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("proj"));
        EXPECT_TRUE(frame.close());
        EXPECT_EQ(app.ExitInstance(0), 0);
    }
    EXPECT_EQ(GetAppEnvironment(), nullptr);
    SetAppEnvironment(&m_environment);
    const std::string profile = ReadProfile();
    EXPECT_NE(profile.find("LastProject=" + m_projectFile + "\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("InitialDirectory=" + m_folder.File("proj") + "\n"), std::string::npos)
        << profile;
    EXPECT_NE(profile.find("Assembler=tormexal\n"), std::string::npos) << profile;
    // Closing saved the project file as it was.
    EXPECT_EQ(ReadFile(m_projectFile), ReadFile(kExample + "blink.prj"));
    EXPECT_TRUE(m_boxes.Messages().empty());
}

TEST(MessageHandOff, ABoxRaisedOnARunThreadIsShownByTheUserInterfaceThread) {
    platform::RecordingMessageHook boxes;
    platform::ScopedMessageHook scope(boxes);
    CMessageHandOff handOff;
    CMSP430 processor;
    std::thread run([&] {
        // A critical error inside the processor, its lock held.
        std::lock_guard lock(processor.GetLock());
        processor.SetRegister(99, 0);
        platform::DefaultBeep();
    });
    run.join(); // it went on without waiting for this thread
    EXPECT_TRUE(boxes.Messages().empty());
    QCoreApplication::processEvents();
    const auto messages = boxes.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "CMSP430 Critical Error");
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(boxes.Beeps(), 1);
}
