// The Edit Watch Items dialog: its two lists in name order, the moves
// between them and the watched flags they set, and a Cancel that puts every
// flag back, also for a project's labels from a real build.
#include "engine/ArrayTypedLabel.h"
#include "frontend/dialogs/DlgEditWatchItems.h"
#include "frontend/dialogs/ReportList.h"
#include "platform/PostTarget.h"
#include "platform/WindowMessages.h"
#include "project/ProjectMSP430.h"
#include "tests/frontend/DialogFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Script = ModalScript;
using namespace dialogtest;

// Script steps match a window by this title.
constexpr const char* kEditWatchItems = "Edit Watch Items";

// Joins the watched labels' names with commas in array order, not in the lists' name order. Labels
// zeta, Alpha, beta and counter with zeta, Alpha and counter watched give "zeta,Alpha,counter".
std::string Watched(const CArrayTypedLabel& labels) {
    std::string names;
    for (int i = 0; i < labels.GetSize(); ++i)
        if (labels.GetAt(i)->IsWatched())
            names += (names.empty() ? "" : ",") + labels.GetAt(i)->GetName();
    return names;
}

// The row holds the name, a number, the address and size in hex, and the type. A failed ASSERT
// returns early, so an unparsable row adds no label.
void AddLabel(CArrayTypedLabel& labels, const char* file, const char* row, bool watched) {
    std::unique_ptr<CTypedLabel> label = CTypedLabel::Create(file, "");
    ASSERT_TRUE(label->Parse(row));
    label->SetWatched(watched);
    labels.Add(std::move(label));
}

// Compares only column 0, the name; gives -1 when no row matches.
int RowNamed(const CReportList& list, const char* name) {
    for (int row = 0; row < list.GetRowCount(); ++row)
        if (list.GetRowText(row, 0) == QLatin1String(name))
            return row;
    return -1;
}

// Clears the selection first so only the named rows end up selected; every name given must be a
// row of the list.
void Select(CReportList& list, std::initializer_list<const char*> names) {
    list.clearSelection();
    for (const char* name : names)
        list.topLevelItem(RowNamed(list, name))->setSelected(true);
}

// A single click comes before the double-click, the same pair DoubleClickRow sends.
void DoubleClickAt(CReportList& list, const QPoint& point) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
}

} // namespace

// Each list is in name order whatever the array order, and its rows read name, file and type. Save
// starts disabled because nothing has moved yet.
TEST_F(DialogTest, WatchItemsMoveBetweenListsKeptInNameOrder) {
    CArrayTypedLabel labels;
    AddLabel(labels, "main.asm", "zeta,1,0200,0002,int", false);
    AddLabel(labels, "lib.asm", "Alpha,2,0202,0001,char", false);
    AddLabel(labels, "main.asm", "beta,1,0204,0008,int[4]", false);
    AddLabel(labels, "lib.asm", "counter,2,020C,0002,int", true);
    Script script;
    script.Then(kEditWatchItems, [&](QWidget& window) {
        auto& dialog = static_cast<CDlgEditWatchItems&>(window);
        CReportList& current = *dialog.GetCurrentList();
        CReportList& available = *dialog.GetAvailableList();
        EXPECT_EQ(RowTexts(current), std::vector<std::string>{"counter lib.asm int"});
        const std::vector<std::string> startAvailable = {
            "Alpha lib.asm char", "beta main.asm int[4]", "zeta main.asm int"};
        EXPECT_EQ(RowTexts(available), startAvailable);
        EXPECT_FALSE(SaveEnabled(window));

        // A header click records the column; the rows keep their order.
        QHeaderView* header = available.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        EXPECT_EQ(dialog.GetAvailableSortColumn(), 2);
        EXPECT_EQ(RowTexts(available), startAvailable);

        // A move with nothing selected changes no flag but counts as a change.
        current.clearSelection();
        Script::Click(window, "remove");
        EXPECT_EQ(Watched(labels), "counter");
        EXPECT_TRUE(SaveEnabled(window));

        Select(available, {"zeta", "Alpha"});
        Script::Click(window, "add");
        EXPECT_EQ(RowTexts(current),
                  (std::vector<std::string>{"Alpha lib.asm char", "counter lib.asm int",
                                            "zeta main.asm int"}));
        EXPECT_EQ(RowTexts(available), std::vector<std::string>{"beta main.asm int[4]"});
        // Flags are set on the labels at once, before Save, and Watched reports them in array
        // order.
        EXPECT_EQ(Watched(labels), "zeta,Alpha,counter");

        // Below the last row a double-click moves nothing; on a row it moves that row.
        DoubleClickAt(available, QPoint(5, available.viewport()->height() - 3));
        EXPECT_EQ(available.GetRowCount(), 1);
        DoubleClickAt(available, available.visualItemRect(available.topLevelItem(0)).center());
        // An emptied list shows one (None) row with blank file and type columns, which gives the
        // two trailing blanks.
        EXPECT_EQ(RowTexts(available), std::vector<std::string>{"(None)  "});
        EXPECT_EQ(Watched(labels), "zeta,Alpha,beta,counter");

        // "(None)" itself never moves.
        available.SelectRow(0);
        Script::Click(window, "add");
        // The (None) row added nothing: current still holds the four real labels.
        EXPECT_EQ(current.GetRowCount(), 4);

        // removeAll and addAll move every real row and leave (None) on the emptied side.
        Script::Click(window, "removeAll");
        EXPECT_EQ(RowTexts(current), std::vector<std::string>{"(None)  "});
        EXPECT_EQ(available.GetRowCount(), 4);
        EXPECT_EQ(Watched(labels), "");
        Script::Click(window, "addAll");
        EXPECT_EQ(RowTexts(available), std::vector<std::string>{"(None)  "});
        Select(current, {"counter"});
        Script::Click(window, "remove");
        EXPECT_EQ(RowTexts(available), std::vector<std::string>{"counter lib.asm int"});
        Script::Click(window, "save");
    });
    // RunEditWatchItems runs the dialog modally, and the script step runs inside it. It returns
    // true for Save and leaves zeta, Alpha and beta watched, because counter was removed last.
    EXPECT_TRUE(m_dialogs.RunEditWatchItems(labels));
    EXPECT_EQ(Watched(labels), "zeta,Alpha,beta");
}

// Builds the copied project so that its debug information, and with it a label array, exists; none
// of those labels is watched at the start.
TEST_F(DialogTest, CancelledWatchItemsLeaveTheLabelsAndTheProjectAsTheyWere) {
    const std::string path = CopyBlinkProject();
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    ASSERT_NE(project, nullptr) << ProjectError();
    {
        platform::MessageQueue window;
        ASSERT_TRUE(project->RebuildAll(window.Target(), 1)) << ProjectError();
        platform::PostedMessage message;
        // Waits for the build's finished action in the window's queue, or until Pop gives up;
        // EndBuild runs either way.
        while (window.Pop(message, 120000) &&
               !(message.message == msg::WM_BUILD_ACTION &&
                 msg::LowWord(message.wParam) == msg::BUILD_FINISHED)) {
        }
        project->EndBuild();
    }
    ASSERT_TRUE(project->LoadDebugInfo()) << ProjectError();
    // This array belongs to the project's debug information, and the dialog sets its flags in
    // place.
    CArrayTypedLabel& labels = *project->GetDebugInfo()->GetTypedLabels();
    ASSERT_EQ(Watched(labels), "");
    ASSERT_GT(labels.GetSize(), 0);

    // Watched with Save: the project's list takes the labels.
    {
        Script script;
        script.Then(kEditWatchItems, [](QWidget& window) {
            Script::Click(window, "addAll");
            Script::Click(window, "save");
        });
        bool changed = false;
        ASSERT_TRUE(project->SelectWatchLabels(m_dialogs, changed));
        EXPECT_TRUE(changed);
    }
    const std::string watched = Watched(labels);
    // After Save every label is on the project's watch list, and the saved project file records
    // that count as LblCount.
    ASSERT_EQ(project->GetWatchLabels()->GetSize(), labels.GetSize());
    ASSERT_TRUE(project->Save());
    const std::string projectFile = m_folder.ReadFile("proj/blink.prj");
    EXPECT_NE(projectFile.find("LblCount=" + std::to_string(labels.GetSize())), std::string::npos);

    // Moved away, then Cancel and Esc: nothing of it stays.
    for (const bool escape : {false, true}) {
        Script script;
        script.Then(kEditWatchItems, [escape](QWidget& window) {
            Script::Click(window, "removeAll");
            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                Script::Click(window, "cancel");
        });
        // Starts true, so the call must clear it itself.
        bool changed = true;
        ASSERT_TRUE(project->SelectWatchLabels(m_dialogs, changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(Watched(labels), watched);
        EXPECT_EQ(project->GetWatchLabels()->GetSize(), labels.GetSize());
        ASSERT_TRUE(project->Save());
        EXPECT_EQ(m_folder.ReadFile("proj/blink.prj"), projectFile);
    }
}
