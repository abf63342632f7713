#pragma once
// The project dialogs' tests: settings from a profile of the test's own,
// pointing at the staged installation (or at an installation of the test's
// own with its processor list), the message boxes recorded, and the folder
// the settings' file dialogs open in.
#include "frontend/QtProjectDialogs.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "project/AppEnvironment.h"
#include "tests/frontend/ModalScript.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/RunProgram.h"

#include <string>
#include <vector>

class DialogTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        UseInstallation(platform::PathDirectory(MSP_STAGE_BIN));
    }
    void TearDown() override {
        SetAppEnvironment(m_previous);
        ProfileFixture::TearDown();
    }
    void UseInstallation(const std::string& folder) {
        WriteProfile("[Folders]\nInstall=" + folder + "\n");
        m_environment.LoadSettings(std::string());
        CAppEnvironment* previous = SetAppEnvironment(&m_environment);
        if (previous != &m_environment)
            m_previous = previous;
    }
    // An installation whose processor list is the text, with the staged
    // processor definitions.
    void UseProcessorList(const std::string& text) {
        m_folder.WriteFile("install/BIN/ProcessorList.cfg", text);
        std::string definitions;
        testsupport::ReadWholeFile(std::string(MSP_STAGE_BIN) + "/ProcessorDefinitions.cfg",
                                   definitions);
        m_folder.WriteFile("install/BIN/ProcessorDefinitions.cfg", definitions);
        UseInstallation(m_folder.File("install"));
    }
    // The bundled example as a project of the test's own: proj/blink.prj
    // with blink.asm and timer.asm, and the example's command file.
    std::string CopyBlinkProject() {
        m_folder.MakeFolder("proj");
        for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd"}) {
            std::string bytes;
            EXPECT_TRUE(testsupport::ReadWholeFile(
                std::string(MSP_SOURCE_DIR) + "/examples/blink/" + name, bytes));
            m_folder.WriteFile(std::string("proj/") + name, bytes);
        }
        m_folder.WriteFile(
            "proj/blink.prj",
            "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
            "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
            "AsmCount=2\nAsm1=blink.asm\nArgs1=-l -e93\nAsm2=timer.asm\nArgs2=-l -e93\n");
        return m_folder.File("proj/blink.prj");
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : m_boxes.Messages())
            texts.push_back(message.text);
        return texts;
    }

    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
    platform::RecordingMessageHook m_boxes;
    platform::ScopedMessageHook m_hook{m_boxes};
    CQtProjectDialogs m_dialogs{nullptr};
};
