// The linker-options dialogs: what they write into a project's linker
// command file, line by line, and that the linker reads it; the rows they
// show for the MEMORY and SECTIONS items, and where a section may go.
#include "frontend/dialogs/DlgLinkerOptions.h"
#include "frontend/dialogs/DlgMemorySegment.h"
#include "frontend/dialogs/DlgSection.h"
#include "frontend/dialogs/ReportList.h"
#include "frontend/kit/EditHex.h"
#include "platform/TextFileWriter.h"
#include "project/ConfigItem.h"
#include "project/ConfigSegment.h"
#include "project/ProjectMSP430.h"
#include "tests/frontend/DialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Script = ModalScript;
using namespace dialogtest;

// Script steps match windows by these titles.
constexpr const char* kLinkerOptions = "Linker Options";
constexpr const char* kMemorySegment = "Edit Memory Segment";
constexpr const char* kSection = "Edit Section";

// Looks the list up by object name; the dialog must have a list of that name.
CReportList& List(QWidget& window, const char* name) {
    return *Script::Child<CReportList>(window, name);
}

// An invalid rectangle means the row is not shown, and the ASSERT then returns before any click.
void DoubleClickRow(CReportList& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    ASSERT_TRUE(rect.isValid());
    // The first click of a double-click, then the second.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

// A range as the command file gives it: NoName(RX), origin 0F000h, length 00100h.
void FillRomSegment(CDlgMemorySegment& dialog) {
    dialog.SetName("NoName");
    dialog.SetFlags("RX");
    dialog.SetOrigin("0F000h");
    dialog.SetLength("00100h");
}

// A section as Add gives it: NoName, loaded at the address 00200h.
void FillAbsoluteSection(CDlgSection& dialog) {
    dialog.SetName("NoName");
    dialog.SetLoad("00200h");
    // Both the load text and the numeric address are set, so the address field shows 0200 as it
    // does after Add.
    dialog.SetAddress(0x200);
}

} // namespace

// Eleven script steps run in order through nested modal dialogs, each matched by window title. The
// path goes from project settings to linker options, into the segment and section editors, and
// back out.
TEST_F(DialogTest, TheLinkerOptionsDialogsWriteCommandLinesThatTheLinkerReads) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    std::string addressShownForData;

    Script script;
    script
        .Then("MSP430 Project Settings",
              [](QWidget& dialog) { Script::Click(dialog, "linkerOptions"); })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  // Range rows read name, flags, origin and length, and section rows read name and
                  // load; Save starts disabled.
                  EXPECT_EQ(Script::Child<QLineEdit>(dialog, "caption")->text(),
                            "Linker options for project Blink [MSP430F149]");
                  EXPECT_EQ(Script::Child<QLineEdit>(dialog, "options")->text(),
                            "-g -m -t -x -e93");
                  EXPECT_EQ(
                      RowTexts(List(dialog, "memoryList")),
                      (std::vector<std::string>{"RAM RW 00200h 00800h", "ROM RX 01100h 0EF00h"}));
                  EXPECT_EQ(RowTexts(List(dialog, "sectionsList")),
                            (std::vector<std::string>{".bss RAM", ".text ROM", ".data ROM",
                                                      "Int_Vect 0FFE0h"}));
                  EXPECT_FALSE(SaveEnabled(dialog));
                  Script::Click(dialog, "memoryAdd");
              })
        .Then(kMemorySegment,
              [](QWidget& dialog) {
                  // A segment from memoryAdd starts with all four boxes checked and shows origin
                  // F000 and size 0100. These are the digits of 0F000h and 00100h without the h
                  // and the leading 0.
                  EXPECT_EQ(Script::Child<QLineEdit>(dialog, "name")->text(), "NoName");
                  for (const char* box : {"read", "write", "initialized", "executable"})
                      EXPECT_TRUE(Script::Child<QCheckBox>(dialog, box)->isChecked()) << box;
                  EXPECT_EQ(Script::Child<CEditHex>(dialog, "origin")->text(), "F000");
                  EXPECT_EQ(Script::Child<CEditHex>(dialog, "size")->text(), "0100");
                  // Save stays disabled until a field is edited.
                  EXPECT_FALSE(SaveEnabled(dialog));
                  Retype(Script::Child<QLineEdit>(dialog, "name"), "DATA");
                  EXPECT_TRUE(SaveEnabled(dialog));
                  Script::Child<QCheckBox>(dialog, "executable")->click();
                  Retype(Script::Child<CEditHex>(dialog, "origin"), "1000");
                  // The g is not taken, so the size becomes 10, written later as 00010h.
                  Retype(Script::Child<CEditHex>(dialog, "size"), "1g0"); // g is no digit
                  QTest::keyClick(Script::Child<QLineEdit>(dialog, "name"), Qt::Key_Return);
                  EXPECT_TRUE(dialog.isVisible()); // Enter does nothing here
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  CReportList& memory = List(dialog, "memoryList");
                  // Read, write and initialized remain checked, which gives RWI. Origin and size
                  // come back as 01000h and 00010h, and the new row, row 2, is selected.
                  EXPECT_EQ(RowTexts(memory).back(), "DATA RWI 01000h 00010h");
                  EXPECT_EQ(memory.GetSelectedRow(), 2);
                  EXPECT_TRUE(SaveEnabled(dialog));
                  memory.SelectRow(2);
                  Script::Click(dialog, "memoryEdit");
              })
        .Then(kMemorySegment,
              [](QWidget& dialog) {
                  EXPECT_FALSE(Script::Child<QCheckBox>(dialog, "executable")->isChecked());
                  EXPECT_EQ(Script::Child<CEditHex>(dialog, "size")->text(), "0010");
                  // Typed lowercase hex is shown in uppercase, and F0 reaches the command file as
                  // 000F0h.
                  Retype(Script::Child<CEditHex>(dialog, "size"), "0f0");
                  EXPECT_EQ(Script::Child<CEditHex>(dialog, "size")->text(), "0F0");
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions, [](QWidget& dialog) { Script::Click(dialog, "sectionsAdd"); })
        .Then(kSection,
              [](QWidget& dialog) {
                  auto* load = Script::Child<QComboBox>(dialog, "loadType");
                  // Only real ranges are offered.
                  EXPECT_EQ(Entries(*load),
                            (std::vector<std::string>{"(absolute)", "RAM", "ROM", "DATA"}));
                  // A new section starts as (absolute), with the address field showing 0200.
                  EXPECT_EQ(load->currentText(), "(absolute)");
                  auto* address = Script::Child<CEditHex>(dialog, "address");
                  EXPECT_TRUE(address->isVisible());
                  EXPECT_EQ(address->text(), "0200");
                  EXPECT_FALSE(SaveEnabled(dialog));
                  Retype(Script::Child<QLineEdit>(dialog, "name"), "infoseg");
                  // End picks the last range, DATA, and a range load hides the address field.
                  QTest::keyClick(load, Qt::Key_End);
                  EXPECT_EQ(load->currentText(), "DATA");
                  EXPECT_FALSE(address->isVisible());
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  CReportList& sections = List(dialog, "sectionsList");
                  EXPECT_EQ(RowTexts(sections).back(), "infoseg DATA");
                  // A double-click on the last row opens Edit Section for infoseg.
                  DoubleClickRow(sections, sections.GetRowCount() - 1);
              })
        .Then(kSection,
              [&](QWidget& dialog) {
                  auto* load = Script::Child<QComboBox>(dialog, "loadType");
                  auto* address = Script::Child<CEditHex>(dialog, "address");
                  EXPECT_EQ(load->currentText(), "DATA");
                  EXPECT_FALSE(address->isVisible());
                  // Home goes back to (absolute), and the address then shown is kept for the check
                  // after the dialogs close.
                  QTest::keyClick(load, Qt::Key_Home);
                  EXPECT_TRUE(address->isVisible());
                  addressShownForData = address->text().toStdString();
                  QTest::keyClick(load, Qt::Key_End);
                  // After switching away and back to DATA, Save is expected to be enabled.
                  EXPECT_TRUE(SaveEnabled(dialog));
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  // The typed text is appended to the options, so the project's linker arguments
                  // end in -e22.
                  QTest::keyClicks(Script::Child<QLineEdit>(dialog, "options"), " -e22");
                  // Enter saves: Save is the default button here.
                  QTest::keyClick(Script::Child<QLineEdit>(dialog, "options"), Qt::Key_Return);
              })
        .Then("MSP430 Project Settings", [](QWidget& dialog) { Script::Click(dialog, "save"); });
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
    EXPECT_TRUE(changed);
    // All eleven steps ran, so every dialog opened in the expected order.
    EXPECT_EQ(script.StepsRun(), 11u);
    // A range named DATA is no address, though its letters are hex digits.
    EXPECT_EQ(addressShownForData, "0200");
    EXPECT_EQ(project->GetLinkerArgs(), "-g -m -t -x -e93 -e22");
    // Each item name, with its flags for a range, is right-aligned in 13 columns up to its colon:
    // five blanks before RAM(RW):, and eight before .bss:. Load values are padded to 8 columns:
    // RAM with five blanks after it, 0FFE0h with two.
    EXPECT_EQ(m_folder.ReadFile("proj/blink.cmd"),
              "MEMORY\n"
              "{\n"
              "     RAM(RW):   origin=00200h     length=00800h  \n"
              "     ROM(RX):   origin=01100h     length=0EF00h  \n"
              "   DATA(RWI):   origin=01000h     length=000F0h  \n"
              "}\n"
              "SECTIONS\n"
              "{\n"
              "        .bss:     load=RAM     \n"
              "       .text:     load=ROM     \n"
              "       .data:     load=ROM     \n"
              "    Int_Vect:     load=0FFE0h  \n"
              "     infoseg:     load=DATA    \n"
              "}\n");
    // The whole edit showed no message box.
    EXPECT_TRUE(MessageTexts().empty());

    // The linker reads what the dialogs wrote.
    m_folder.WriteFile("proj/small.asm", "            .text\n"
                                         "start:      jmp     start\n"
                                         "            .sect   \"infoseg\"\n"
                                         "            .word   1234h\n");
    // Both programs run in the project folder, so blink.cmd and small.obj are found by relative
    // name.
    const std::string proj = m_folder.File("proj");
    // The first staged program must produce small.obj, which the second reads together with
    // blink.cmd.
    const auto assembled =
        testsupport::RunProgram({testsupport::StagedProgram("tormexal"), "small.asm"}, proj);
    ASSERT_EQ(assembled.exitCode, 0) << assembled.out << assembled.err;
    const auto linked = testsupport::RunProgram(
        {testsupport::StagedProgram("grisovan"), "-m", "blink.cmd", "small.obj", "-osmall.obj"},
        proj);
    EXPECT_EQ(linked.exitCode, 0) << linked.out << linked.err;
    EXPECT_EQ(linked.err, "0 errors, 0 warnings\n");
    const std::string map = m_folder.ReadFile("proj/small.map");
    // The map places DATA at 1000 with length 00F0 and flags RWI, and infoseg at DATA's origin
    // with length 0002, the size of its one .word.
    EXPECT_NE(map.find("                DATA  1000  00F0  RWI "), std::string::npos) << map;
    EXPECT_NE(map.find("             infoseg  1000  0002"), std::string::npos) << map;
}

TEST_F(DialogTest, RangeRowsAreRepairedRemovedAndKeptWholeAndSectionsFollowTheLinker) {
    // ROM(RX lacks its closing parenthesis, and BIG's length 10000h has five digits.
    m_folder.WriteFile("garbled.cmd", "MEMORY\n{\n  ROM(RX: origin=0F000h length=01000h\n"
                                      "  BIG(RW): origin=0h length=10000h\n}\n"
                                      "SECTIONS\n{\n  .text: load=ROM\n  abs: load=FFE0h\n}\n");
    // The linker options dialog is run directly on blocks loaded from this file, with no project.
    CConfigSegment segment;
    ASSERT_TRUE(segment.Load(m_folder.File("garbled.cmd")));
    CConfigBlock* memory = segment.GetBlocks().FindByName("MEMORY");
    CConfigBlock* sections = segment.GetBlocks().FindByName("SECTIONS");
    std::vector<std::string> sectionLoadTypes;
    std::string lengthShown, loadTypeOfFFE0h;

    Script script;
    script
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  CReportList& rows = List(dialog, "memoryList");
                  // The repaired ROM row gets all four flags, RWIX, not the RX of its text.
                  EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"ROM RWIX 0F000h 01000h",
                                                                      "BIG RW 0h 10000h"}));
                  rows.SelectRow(1);
                  Script::Click(dialog, "memoryEdit");
              })
        .Then(kMemorySegment,
              [&](QWidget& dialog) {
                  lengthShown = Script::Child<CEditHex>(dialog, "size")->text().toStdString();
                  // Clicking read and write clears BIG's only two flags, so its flags column
                  // becomes empty.
                  for (const char* box : {"read", "write"})
                      Script::Child<QCheckBox>(dialog, box)->click();
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  CReportList& rows = List(dialog, "memoryList");
                  // The empty flags leave two blanks. Origin 0h becomes 00000h and 10000h becomes
                  // 010000h: a leading 0, at least four hex digits and h, as 0F0 became 000F0h.
                  EXPECT_EQ(RowTexts(rows)[1], "BIG  00000h 010000h");
                  Script::Click(dialog, "memoryRemove");
                  EXPECT_EQ(rows.GetSelectedRow(), 0); // the last row, at the same index gone
                  Script::Click(dialog, "memoryRemove");
                  // The (None) row has three blank columns, hence three trailing blanks.
                  EXPECT_EQ(RowTexts(rows), std::vector<std::string>{"(None)   "});
                  // Edit and Remove on "(None)" do nothing.
                  Script::Click(dialog, "memoryEdit");
                  Script::Click(dialog, "memoryRemove");
                  EXPECT_EQ(RowTexts(rows), std::vector<std::string>{"(None)   "});
                  // Row 1 is abs, whose load FFE0h begins with a letter.
                  List(dialog, "sectionsList").SelectRow(1);
                  Script::Click(dialog, "sectionsEdit");
              })
        .Then(kSection,
              [&](QWidget& dialog) {
                  auto* load = Script::Child<QComboBox>(dialog, "loadType");
                  sectionLoadTypes = Entries(*load);
                  loadTypeOfFFE0h = load->currentText().toStdString();
                  // Cancel leaves the section as it was loaded.
                  Script::Click(dialog, "cancel");
              })
        .Then(kLinkerOptions, [](QWidget& dialog) { Script::Click(dialog, "save"); });
    CDlgLinkerOptions dialog;
    dialog.SetMemoryBlock(memory);
    dialog.SetSectionsBlock(sections);
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Garbled MEMORY directive 'ROM(RX', attempting repair"});
    EXPECT_EQ(lengthShown, "10000"); // every digit, not four of them
    // Not "(None)"; and FFE0h starts with a letter: the linker reads it as a
    // range name, not an address, and there is no range of that name.
    EXPECT_EQ(sectionLoadTypes, (std::vector<std::string>{"(absolute)", "FFE0h (missing)"}));
    EXPECT_EQ(loadTypeOfFFE0h, "FFE0h (missing)");
    // Both ranges were removed, and both sections remain.
    EXPECT_EQ(memory->GetItems().GetSize(), 0);
    EXPECT_EQ(sections->GetItems().GetSize(), 2);
}

// An origin or length that cannot be read makes DoModal return Rejected with one message box, with
// no script step registered.
TEST_F(DialogTest, TheMemorySegmentAndSectionDialogsReadCommandFileNumbers) {
    struct Case {
        const char* origin;
        const char* length;
        const char* message;
    };
    const Case cases[] = {
        {"xyz", "0100h", "Unable to parse segment origin 'xyz'"},
        {"0F000h", "", "Unable to parse segment length ''"},
    };
    for (const Case& c : cases) {
        // The hook is scoped to each case, so each case counts only its own message.
        platform::RecordingMessageHook boxes;
        platform::ScopedMessageHook scope(boxes);
        CDlgMemorySegment dialog;
        dialog.SetOrigin(c.origin);
        dialog.SetLength(c.length);
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].text, c.message);
    }

    // Every box cleared: empty parentheses, which the linker refuses.
    Script script;
    script.Then(kMemorySegment, [](QWidget& dialog) {
        for (const char* box : {"read", "write", "initialized", "executable"})
            Script::Child<QCheckBox>(dialog, box)->click();
        Retype(Script::Child<QLineEdit>(dialog, "name"), "TooLongName");
        // The name field keeps only the first 8 characters.
        EXPECT_EQ(Script::Child<QLineEdit>(dialog, "name")->text(), "TooLongN");
        Script::Click(dialog, "save");
    });
    CDlgMemorySegment dialog;
    dialog.SetName("NoName");
    // Lowercase flags are read, so all four boxes start checked and clicking each clears it.
    dialog.SetFlags("rwix");
    dialog.SetOrigin("0F000h");
    dialog.SetLength("00100h");
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "TooLongN");
    // The flags come back empty. Origin and length come back as given, since they were not edited.
    EXPECT_EQ(dialog.GetFlags(), "");
    EXPECT_EQ(dialog.GetOrigin(), "0F000h");
    EXPECT_EQ(dialog.GetLength(), "00100h");
}

// A name that the linker or the command-file writer would not read back as
// that one name is refused at the dialog's Save, with the reason, while the
// user can still mend it: the command file is written only after every
// dialog has closed, and a refusal then would lose every edit.
TEST_F(DialogTest, TheMemorySegmentAndSectionDialogsRefuseWhatWouldNotBeReadBack) {
    // The linker's word rule: what ends a name there, and an empty one.
    const char* const refusedByTheLinker[] = {"MY RAM", "", "a:b", "a}b", " ab", "ROM ", "a(b"};
    // The writer's: what its own reader would take for a comment or a section.
    const char* const refusedByTheWriter[] = {"a/*b", "a*/b", "[ab"};
    // What the writer says of an item of that name.
    auto writerRefusal = [this](const std::string& name) {
        // Writes an item of that name with load=RAM, expects the writer to refuse it, and returns
        // the writer's error text.
        CConfigItem item;
        item.SetName(name);
        item.SetAttribute("load", "RAM");
        platform::TextFileWriter file;
        EXPECT_TRUE(file.Open(m_folder.File("item.cmd")));
        EXPECT_FALSE(item.Write(file)) << name;
        return item.GetError();
    };
    // Types the name, presses Save; the dialog must stay open with the
    // message, and Cancel ends it.
    auto refuseName = [this](const std::string& name, std::string& shown) {
        // Keeps the message only if Save added exactly one. The dialog must still be open, and
        // Cancel then ends it.
        return [this, name, &shown](QWidget& dialog) {
            const std::size_t before = MessageTexts().size();
            Retype(Script::Child<QLineEdit>(dialog, "name"), QString::fromStdString(name));
            Script::Click(dialog, "save");
            EXPECT_TRUE(dialog.isVisible()) << name;
            if (MessageTexts().size() == before + 1)
                shown = MessageTexts().back();
            Script::Click(dialog, "cancel");
        };
    };
    // What each dialog showed for the name.
    auto refusals = [&](const std::string& name, std::string& forSection, std::string& forRange) {
        {
            // Each dialog is rejected and keeps its filled-in name, NoName, so a refused name is
            // never taken.
            Script script;
            script.Then(kSection, refuseName(name, forSection));
            CDlgSection dialog;
            FillAbsoluteSection(dialog);
            EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
            EXPECT_EQ(dialog.GetName(), "NoName");
        }
        {
            Script script;
            script.Then(kMemorySegment, refuseName(name, forRange));
            CDlgMemorySegment dialog;
            FillRomSegment(dialog);
            EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
            EXPECT_EQ(dialog.GetName(), "NoName");
        }
    };
    for (const std::string name : refusedByTheLinker) {
        SCOPED_TRACE(name);
        std::string forSection, forRange;
        refusals(name, forSection, forRange);
        // rfind at position 0 tests that the message starts with this prefix; the reason after the
        // colon is checked for two names below.
        EXPECT_EQ(forSection.rfind("The linker cannot read the section name '" + name + "': ", 0),
                  0u)
            << forSection;
        EXPECT_EQ(forRange.rfind("The linker cannot read the MEMORY range name '" + name + "': ", 0),
                  0u)
            << forRange;
    }
    for (const std::string name : refusedByTheWriter) {
        SCOPED_TRACE(name);
        std::string forSection, forRange;
        refusals(name, forSection, forRange);
        EXPECT_EQ(forSection, writerRefusal(name));
        // A range's item name carries its flags, so the writer is asked about the name plus (RX),
        // the flags FillRomSegment sets.
        EXPECT_EQ(forRange, writerRefusal(name + "(RX)"));
    }
    std::string forSection, forRange;
    refusals("MY RAM", forSection, forRange);
    EXPECT_EQ(forRange,
              "The linker cannot read the MEMORY range name 'MY RAM': a name must not hold a blank");
    refusals("", forSection, forRange);
    EXPECT_EQ(forSection, "The linker cannot read the section name '': a name must not be empty");

    // A range whose name begins with a digit could never be loaded into: a
    // section's load= reads that name as an address. A section's name may.
    forRange.clear();
    {
        Script script;
        // The refused range name is captured the same way and the dialog is cancelled.
        script.Then(kMemorySegment, refuseName("1RAM", forRange));
        CDlgMemorySegment dialog;
        FillRomSegment(dialog);
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    }
    EXPECT_EQ(forRange, "The linker cannot read the MEMORY range name '1RAM': a section's load= "
                        "reads a name that begins with a digit as an address");
    {
        Script script;
        // A section name that begins with a digit is accepted and kept.
        script.Then(kSection, [](QWidget& dialog) {
            Retype(Script::Child<QLineEdit>(dialog, "name"), "1st");
            Script::Click(dialog, "save");
        });
        CDlgSection dialog;
        dialog.SetLoad("00200h");
        ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetName(), "1st");
    }
    // Such a range from a file is refused as a section's load.
    std::string forLoad;
    {
        Script script;
        script.Then(kSection, [&](QWidget& dialog) {
            auto* load = Script::Child<QComboBox>(dialog, "loadType");
            // End picks 2ND, the last range added, and Save must refuse it with the dialog still
            // open.
            QTest::keyClick(load, Qt::Key_End);
            EXPECT_EQ(load->currentText(), "2ND");
            Script::Click(dialog, "save");
            EXPECT_TRUE(dialog.isVisible());
            if (!MessageTexts().empty())
                forLoad = MessageTexts().back();
            Script::Click(dialog, "cancel");
        });
        CDlgSection dialog;
        dialog.SetName("data");
        dialog.SetLoad("RAM");
        dialog.AddMemoryName("RAM");
        dialog.AddMemoryName("2ND");
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    }
    EXPECT_EQ(forLoad, "The linker cannot read the MEMORY range name '2ND': a section's load= "
                       "reads a name that begins with a digit as an address");
}

// A number field emptied by the user is refused at Save with the reason,
// its field gets the focus and the dialog stays open; typed again, it saves.
TEST_F(DialogTest, AnEmptiedNumberIsRefusedAtSaveAndTheDialogStaysOpen) {
    const struct {
        const char* dialog;
        const char* field;
        const char* message;
    } cases[] = {
        {kMemorySegment, "origin",
         "The linker cannot read the segment origin '': a number must not be empty"},
        {kMemorySegment, "size",
         "The linker cannot read the segment length '': a number must not be empty"},
        {kSection, "address",
         "The linker cannot read the load address '': a number must not be empty"},
    };
    // Each case empties one field key by key and presses Save, then checks the focus and the
    // single message. Typing F1 afterwards lets Save close the dialog.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<std::string> shown;
        Script script;
        script.Then(c.dialog, [&](QWidget& dialog) {
            auto* field = Script::Child<CEditHex>(dialog, c.field);
            ASSERT_NE(field, nullptr);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_End);
            while (!field->text().isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
            Script::Click(dialog, "save");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), field);
            shown = MessageTexts();
            QTest::keyClicks(field, "F1");
            Script::Click(dialog, "save");
        });
        if (std::string(c.dialog) == kSection) {
            CDlgSection dialog;
            FillAbsoluteSection(dialog);
            ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
            // The address F1 becomes the load 000F1h.
            EXPECT_EQ(dialog.GetLoad(), "000F1h");
        } else {
            CDlgMemorySegment dialog;
            FillRomSegment(dialog);
            ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
            EXPECT_EQ(std::string(c.field) == "origin" ? dialog.GetOrigin() : dialog.GetLength(),
                      "000F1h");
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
        // Clears the recorded boxes, so the next case's MessageTexts holds only its own message.
        m_boxes.Clear();
    }
}

// A section placed into a range that the MEMORY rows lack, as after a
// processor change replaced the ranges, shows that range and that it is
// missing, never "(absolute)" at an address the section does not have; a
// Save keeps the load.
TEST_F(DialogTest, EditSectionShowsARangeThatAProcessorChangeTookAway) {
    const std::string path = CopyBlinkProject();
    // TBL lies between RAM and ROM, and the processor chosen next has no such range.
    m_folder.WriteFile("proj/blink.cmd", "MEMORY\n{\n"
                                         "RAM(RW): origin=00200h length=00800h\n"
                                         "TBL(R): origin=01000h length=00100h\n"
                                         "ROM(RX): origin=01100h length=0EF00h\n}\n"
                                         "SECTIONS\n{\n"
                                         ".text: load=ROM\n"
                                         ".tbl: load=TBL\n}\n");
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    std::vector<std::string> loadTypes;
    std::string shown;
    bool addressShown = true;

    Script script;
    script
        .Then("MSP430 Project Settings",
              [](QWidget& dialog) {
                  // Down selects the next processor, whose ranges replace the MEMORY rows before
                  // Linker Options opens.
                  QTest::keyClick(Script::Child<QComboBox>(dialog, "processor"), Qt::Key_Down);
                  Script::Click(dialog, "linkerOptions");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  for (const std::string& row : RowTexts(List(dialog, "memoryList")))
                      EXPECT_EQ(row.find("TBL"), std::string::npos) << row;
                  CReportList& sections = List(dialog, "sectionsList");
                  EXPECT_EQ(RowTexts(sections)[1], ".tbl TBL");
                  // Row 1 is .tbl, still loaded into the vanished TBL.
                  DoubleClickRow(sections, 1);
              })
        .Then(kSection,
              [&](QWidget& dialog) {
                  auto* load = Script::Child<QComboBox>(dialog, "loadType");
                  loadTypes = Entries(*load);
                  shown = load->currentText().toStdString();
                  // The address field stays hidden for a missing range, since the section has no
                  // address.
                  addressShown = Script::Child<CEditHex>(dialog, "address")->isVisible();
                  Retype(Script::Child<QLineEdit>(dialog, "name"), "table");
                  Script::Click(dialog, "save");
              })
        .Then(kLinkerOptions,
              [](QWidget& dialog) {
                  EXPECT_EQ(RowTexts(List(dialog, "sectionsList"))[1], "table TBL");
                  Script::Click(dialog, "save");
              })
        .Then("MSP430 Project Settings", [](QWidget& dialog) { Script::Click(dialog, "save"); });
    bool changed = false;
    ASSERT_TRUE(project->EditSettings(m_dialogs, changed)) << ProjectError();
    EXPECT_EQ(script.StepsRun(), 5u);
    EXPECT_EQ(shown, "TBL (missing)");
    EXPECT_FALSE(addressShown);
    ASSERT_GE(loadTypes.size(), 3u);
    EXPECT_EQ(loadTypes.front(), "(absolute)");
    EXPECT_EQ(loadTypes.back(), "TBL (missing)");
    // TBL appears only marked as missing, never as a plain range to pick.
    EXPECT_EQ(std::count(loadTypes.begin(), loadTypes.end(), "TBL"), 0);
    // The renamed section keeps load=TBL, with table: right-aligned in 13 columns and TBL padded
    // to 8.
    EXPECT_NE(m_folder.ReadFile("proj/blink.cmd").find("       table:     load=TBL     \n"),
              std::string::npos)
        << m_folder.ReadFile("proj/blink.cmd");
    EXPECT_TRUE(MessageTexts().empty());
}
