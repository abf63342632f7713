#pragma once
// The project dialogs' tests: settings from a profile of the test's own,
// pointing at the staged installation (or at an installation of the test's
// own with its processor list), the message boxes recorded, and the folder
// the settings' file dialogs open in.
#include "frontend/dialogs/QtProjectDialogs.h"
#include "frontend/dialogs/ReportList.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "project/AppEnvironment.h"
#include "project/ProjectMSP430.h"
#include "tests/frontend/ModalScript.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/RunProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace dialogtest {

// Replaces a line edit's text by typing, as a user does.
inline void Retype(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

inline bool SaveEnabled(QWidget& window) {
    auto* save = ModalScript::Child<QPushButton>(window, "save");
    return save != nullptr && save->isEnabled();
}

inline std::vector<std::string> Entries(const QComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.count(); ++i)
        entries.push_back(list.itemText(i).toStdString());
    return entries;
}

// Each row of a list as its column texts joined by blanks.
inline std::vector<std::string> RowTexts(const CReportList& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetRowCount(); ++row) {
        std::string text;
        for (int column = 0; column < list.columnCount(); ++column)
            text += (column == 0 ? "" : " ") + list.GetRowText(row, column).toStdString();
        rows.push_back(text);
    }
    return rows;
}

inline std::string ProjectError() {
    std::string error;
    error = CProjectMSP430::GetError();
    return error;
}

} // namespace dialogtest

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

    std::vector<std::string> QuestionTexts() const {
        std::vector<std::string> texts;
        for (const auto& question : m_boxes.Questions())
            texts.push_back(question.text);
        return texts;
    }
    using Answer = platform::MessageAnswer;

    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
    platform::RecordingMessageHook m_boxes;
    platform::ScopedMessageHook m_hook{m_boxes};
    CQtProjectDialogs m_dialogs{nullptr};
};
