// The interrupt dialog: its buttons and titles from interrupt-title files,
// and what pressing a button does to a real processor.
#include "engine/MSP430.h"
#include "frontend/debug/DlgInterrupts.h"
#include "frontend/shell/QtMessageHook.h"
#include "platform/MessageHook.h"
#include "tests/support/RunProgram.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sixteen titles and enabled states as one readable line each.
std::vector<std::string> Vectors(const CDlgInterrupts& dialog) {
    // Each entry is "on " or "off " followed by the title, so an enabled vector without a title
    // reads "on " and a disabled one with no title reads "off ".
    std::vector<std::string> shown;
    for (int i = 0; i < CDlgInterrupts::kVectorCount; ++i)
        shown.push_back(std::string(dialog.IsVectorEnabled(i) ? "on " : "off ") +
                        dialog.GetTitle(i).toStdString());
    return shown;
}

// Every vector disabled and untitled: what a successful load leaves for any vector the file does
// not name. The cases below overwrite single entries of it.
std::vector<std::string> AllOff() {
    return std::vector<std::string>(CDlgInterrupts::kVectorCount, "off ");
}

} // namespace

TEST(InterruptDialog, TheInstalledTitleFileNamesTheProcessorsVectors) {
    CDlgInterrupts dialog(nullptr);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    // The staged installation's title file for the MSP430F149 is reached through the parent of the
    // staged BIN folder. Loading it must raise no message box.
    ASSERT_TRUE(
        dialog.LoadInterruptFile(std::string(MSP_STAGE_BIN) + "/../IntFiles/MSP430F149.int"));
    EXPECT_TRUE(hook.Messages().empty());
    dialog.show();
    EXPECT_FALSE(dialog.GetVectorButton(0)->isEnabled()); // 0xFFE0 has no source on this device
    EXPECT_TRUE(dialog.GetVectorButton(15)->isEnabled());
    EXPECT_EQ(dialog.GetVectorButton(15)->text(), "FFFE");
    EXPECT_EQ(dialog.GetTitle(15), "Reset");
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().at(1)->text(), "Port 2");
}

TEST(InterruptDialog, TitleFilesAreReadAsTrimmedNameValuePairs) {
    testsupport::TemporaryFolder folder;
    struct Case {
        const char* text;
        bool loads;
        std::vector<std::string> vectors;
        const char* message;
    };
    std::vector<std::string> onlyFirst = AllOff();
    onlyFirst[0] = "on Port 1";
    // Entry i stands for vector 0xFFE0 + 2*i. For example, TitleFFE8 gives (0xFFE8 - 0xFFE0) / 2 =
    // 4, so it fills mixed[4], and TitleFFE2 fills mixed[1].
    std::vector<std::string> mixed = AllOff();
    mixed[1] = "on Basic  timer"; // blanks inside the value stay
    mixed[3] = "on ";             // present with an empty value: enabled
    mixed[4] = "on second";       // a later line replaces an earlier one
    const std::vector<std::string> untitled(CDlgInterrupts::kVectorCount, "on ");
    // The second case checks several rules at once: blank lines, a trailing \r and unknown names
    // are skipped, and blanks around names and values are trimmed. The lower-case titlefff0 would
    // be entry 8, which stays off, so names are matched with their case. In the third case a line
    // without a pair fails the whole load and is reported with its trimmed text.
    const Case cases[] = {
        {"TitleFFE0=Port 1\n", true, onlyFirst, nullptr},
        {"\n   \n  TitleFFE2  =  Basic  timer  \r\ntitlefff0=lower case\nTitleFFE6=\n"
         "TitleFFE8=first\nTitleFFE8=second\nOther=ignored\n",
         true, mixed, nullptr},
        {"TitleFFE0=Port 1\n  no pair here \nTitleFFE2=Port 2\n", false, untitled,
         "Could not find name-value pair in interrupt line no pair here"},
    };
    // One dialog for every case: each load replaces what the one before it read.
    CDlgInterrupts dialog(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        folder.WriteFile("titles.int", c.text);
        // A fresh hook for each case, so that only this load's message boxes are counted.
        platform::RecordingMessageHook hook;
        platform::ScopedMessageHook scope(hook);
        EXPECT_EQ(dialog.LoadInterruptFile(folder.File("titles.int")), c.loads);
        EXPECT_EQ(Vectors(dialog), c.vectors);
        const auto messages = hook.Messages();
        // The count is asserted first, so messages[0] is read only when a message exists.
        ASSERT_EQ(messages.size(), c.message != nullptr ? 1u : 0u);
        if (c.message != nullptr) {
            EXPECT_EQ(messages[0].text, c.message);
        }
        // Button states are checked with the dialog shown and must agree with IsVectorEnabled. It
        // is hidden again so that the next case loads into a hidden dialog.
        dialog.show();
        for (int i = 0; i < CDlgInterrupts::kVectorCount; ++i)
            EXPECT_EQ(dialog.GetVectorButton(i)->isEnabled(), dialog.IsVectorEnabled(i));
        dialog.hide();
    }
}

TEST(InterruptDialog, AFileThatCannotBeReadLeavesEveryVectorUsable) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("one.int", "TitleFFE0=Port 1\n");
    CDlgInterrupts dialog(nullptr);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    ASSERT_TRUE(dialog.LoadInterruptFile(folder.File("one.int")));
    // A failed load after a good one resets every vector to enabled and untitled, and raises
    // exactly one message naming the file.
    EXPECT_FALSE(dialog.LoadInterruptFile(folder.File("missing.int")));
    EXPECT_EQ(Vectors(dialog), std::vector<std::string>(CDlgInterrupts::kVectorCount, "on "));
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_NE(hook.Messages()[0].text.find("missing.int"), std::string::npos);
    // A folder path fails in the same way.
    EXPECT_FALSE(dialog.LoadInterruptFile(folder.Path())); // a folder is no title file
}

// The box cuts long lines: a long path is shortened in the message so that
// the reason after it is still shown.
TEST(InterruptDialog, AMissingFileOfALongPathIsReportedWithItsReason) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File(std::string(240, 'x') + "/MSP430F149.int");
    CDlgInterrupts dialog(nullptr);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    EXPECT_FALSE(dialog.LoadInterruptFile(path));
    ASSERT_EQ(hook.Messages().size(), 1u);
    // BoxText gives the text the box actually shows. The check requires that the tail, holding the
    // file name and the system's reason, survives the shortening.
    const std::string shown = CQtMessageHook::BoxText(hook.Messages()[0].text).toStdString();
    EXPECT_NE(shown.find("/MSP430F149.int could not be opened:  No such file or directory"),
              std::string::npos)
        << shown;
}

TEST(InterruptDialog, AVectorButtonTakesTheInterruptAtOnceAndCloses) {
    CMSP430 cpu;
    // The stack pointer starts at 0x0A00 and the PC at 0xF010. Vector 0xFFF2 holds the handler
    // address 0xE000.
    cpu.SetRegister(1, 0x0A00);
    cpu.SetPC(0xF010);
    ASSERT_TRUE(cpu.WriteWord(0xFFF2, 0xE000));
    testsupport::TemporaryFolder folder;
    folder.WriteFile("titles.int", "TitleFFF2=USART0 receive\n");
    CDlgInterrupts dialog(&cpu);
    ASSERT_TRUE(dialog.LoadInterruptFile(folder.File("titles.int")));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Enter does not close the dialog, not even on a focused button.
    QPushButton* button = dialog.GetVectorButton(9);
    // Button 9 is vector 0xFFF2, since 0xFFE0 + 2*9 = 0xFFF2.
    button->setFocus();
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cpu.GetPC(), 0xF010);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cpu.GetPC(), 0xE000);
    // Taking the interrupt pushes the PC and the status register, two words, so the stack pointer
    // becomes 0x0A00 - 4 = 0x09FC.
    EXPECT_EQ(cpu.GetRegister(1), 0x09FC);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Escape cancels without an interrupt.
    dialog.show();
    // Escape rejects the dialog, and the PC keeps the 0xE000 set by the earlier click.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(cpu.GetPC(), 0xE000);
}

TEST(InterruptDialog, ARefusedRequestShowsTheProcessorsTextAndTheDialogStays) {
    CMSP430 cpu;
    CDlgInterrupts dialog(&cpu);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    dialog.show();
    // No title file is loaded here, yet requests still reach the processor. 0xFFF3 is refused with
    // the processor's own text, and the dialog stays open and unaccepted. 0xFFFE, the reset vector
    // in the first test, is taken and closes the dialog.
    EXPECT_FALSE(dialog.RequestInterrupt(0xFFF3));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].text, "Attempted use of invalid interrupt vector FFF3");
    EXPECT_TRUE(dialog.RequestInterrupt(0xFFFE));
    EXPECT_FALSE(dialog.isVisible());
}
