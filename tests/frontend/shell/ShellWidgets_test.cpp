// The shell's windows on their own: the output pane's lines, cap and
// diagnostics; the tabbed bar; the project tree's double-clicks; the progress
// bar in the message pane; and a grab of the frame whose text really renders.
#include "frontend/dialogs/QtProjectDialogs.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/kit/ProgressBar.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "frontend/shell/TabbedControlBar.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/WindowMessages.h"
#include "tests/frontend/ShellFixture.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

using namespace shelltest;

namespace {

// A main window that writes down the messages its windows send it.
class RecordingMainWindow final : public QMainWindow {
public:
    // One message the window received: its number, its wParam, and the text of its path argument.
    struct Received {
        uint32_t message;
        uint64_t wParam;
        std::string text; // lParam as a text, for the tree's source requests
    };
    // Kept in arrival order, so tests check both its size and which message came at which index.
    std::vector<Received> received;

    // A new Widget as the window's client, the window shown; null when it
    // could not be shown.
    template <class Widget> Widget* Show() {
        auto* widget = new Widget(this); // the window takes it over
        setCentralWidget(widget);
        resize(600, 400);
        show();
        // When the window is not exposed in time the result is null. Each test asserts on that
        // before sending mouse events to a window that cannot receive them.
        return QTest::qWaitForWindowExposed(this) ? widget : nullptr;
    }

protected:
    // Any event that CWindowMessageEvent::MessageOf maps to a nonzero message is recorded and
    // consumed by returning true, so QMainWindow never handles it. Zero marks every other event,
    // and those pass on untouched.
    bool event(QEvent* event) override {
        const uint32_t message = CWindowMessageEvent::MessageOf(*event);
        if (message == 0)
            return QMainWindow::event(event);
        // The cast relies on a nonzero MessageOf meaning the event is a CWindowMessageEvent.
        const auto& sent = static_cast<CWindowMessageEvent&>(*event);
        const std::string* path = sent.Argument().path;
        // A message without a path records an empty text, so only the tree's source requests carry
        // a name.
        received.push_back({message, sent.Message().wParam, path != nullptr ? *path : ""});
        return true;
    }
};

// Reads every line by index, from 0 to GetLineCount() - 1. A text ending in a line break therefore
// ends with an empty entry.
std::vector<std::string> Lines(const COutputCtrl& pane) {
    std::vector<std::string> lines;
    for (int i = 0; i < pane.GetLineCount(); ++i)
        lines.push_back(pane.GetLine(i));
    return lines;
}

} // namespace

TEST(OutputCtrl, DiagnosticsAreFoundAndEverythingElseIsNot) {
    struct Case {
        const char* text;
        int line;
        const char* file;
        const char* kind;
        const char* message;
    };
    // A line of -1 with empty fields means "no diagnostic". This covers zero and negative line
    // numbers, a missing "file" word, linker messages without file and line, the banner, the
    // summary and the empty text.
    const Case cases[] = {
        {"Error A0012, file timer.asm, line 3:  Unknown instruction bogus", 3, "timer.asm",
         "Error A0012", "Unknown instruction bogus"},
        {"Warning A0301, file ./src/main.asm, line 120:  Value truncated", 120, "./src/main.asm",
         "Warning A0301", "Value truncated"},
        // A comma in the path: the name runs to the last ", line ".
        {"Error A0001, file /home/me/a,b, line c/x.asm, line 7:  Bad", 7,
         "/home/me/a,b, line c/x.asm", "Error A0001", "Bad"},
        {"Error A0001, file x.asm, line 0:  Bad", -1, "", "", ""},
        {"Error A0001, file x.asm, line -2:  Bad", -1, "", "", ""},
        {"Error A0001, x.asm, line 2:  Bad", -1, "", "", ""},
        {"Error L0004:  Unresolved symbol delay", -1, "", "", ""},
        {"Warning L0010, in section .text:  Overlap", -1, "", "", ""},
        {"VALDIREK MSP430 Simulation Environment", -1, "", "", ""},
        {"0 errors, 0 warnings", -1, "", "", ""},
        {"", -1, "", "", ""},
    };
    // Each field is checked on its own, with the input streamed so that a failure names the text
    // that caused it.
    for (const Case& c : cases) {
        const COutputCtrl::Diagnostic found = COutputCtrl::ParseDiagnostic(c.text);
        EXPECT_EQ(found.line, c.line) << c.text;
        EXPECT_EQ(found.file, c.file) << c.text;
        EXPECT_EQ(found.kind, c.kind) << c.text;
        EXPECT_EQ(found.message, c.message) << c.text;
    }
    // Through the pane, by line index: the banner is no diagnostic.
    COutputCtrl pane;
    // A fresh pane holds five lines and its text ends in a break, so this text becomes the line at
    // index 4.
    pane.AddLine(cases[0].text, true);
    int line = 0;
    std::string message, file, kind;
    // Index 0 is the first line of the pane's starting text, which gives -1.
    pane.ParseErrorLine(0, line, message, file, kind);
    EXPECT_EQ(line, -1);
    pane.ParseErrorLine(4, line, message, file, kind);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(file, "timer.asm");
    // An index past the last line also yields -1 instead of failing.
    pane.ParseErrorLine(99, line, message, file, kind);
    EXPECT_EQ(line, -1);
}

TEST(OutputCtrl, TextIsSplitIntoLinesAtLineFeeds) {
    COutputCtrl pane;
    // A new pane already holds five lines of starting text.
    EXPECT_EQ(pane.GetLineCount(), 5);
    EXPECT_TRUE(pane.isReadOnly());
    EXPECT_EQ(pane.palette().color(QPalette::Base), QColor(Qt::white));
    // Clear leaves a single empty line, not zero lines.
    pane.Clear();
    EXPECT_EQ(Lines(pane), std::vector<std::string>({""}));
    // AddText adds no break of its own, so " more" continues the line "two".
    pane.AddText("one\ntwo");
    pane.AddText(" more\n");
    // With false, AddLine adds no break, so " four" joins "three". The break that follows " four"
    // leaves an empty last line.
    pane.AddLine("three", false);
    pane.AddLine(" four", true);
    EXPECT_EQ(Lines(pane), std::vector<std::string>({"one", "two more", "three four", ""}));
    // The length counts each break as two characters: 3 + 2 + 8 + 2 + 10 + 2 = 27.
    EXPECT_EQ(pane.GetTextLength(), int(std::string("one\r\ntwo more\r\nthree four\r\n").size()));
}

TEST(OutputCtrl, TheCapDropsTheOldestLinesAndKeepsTheNewest) {
    COutputCtrl pane;
    pane.Clear();
    // 196 lines of 100 characters and a line break: 19,992 characters.
    auto numbered = [](int number) { return std::to_string(1000 + number) + std::string(96, 'x'); };
    for (int i = 0; i < 196; ++i)
        pane.AddLine(numbered(i), true);
    // 19,992 + 6 + 2 reaches the limit exactly, and reaching it drops nothing, as the next checks
    // show.
    pane.AddLine("newest", true); // reaches 20,000 with its line break
    EXPECT_EQ(pane.GetTextLength(), COutputCtrl::kTextLimit);
    EXPECT_EQ(pane.GetLine(0), numbered(0));
    // Going one line over the limit removes ten of the oldest lines at once, not just one.
    pane.AddLine("next", true); // the first ten lines go first
    EXPECT_EQ(pane.GetLine(0), numbered(10));
    // 186 numbered lines remain, plus "newest", "next" and the empty line after the last break.
    EXPECT_EQ(pane.GetLineCount(), 196 - 10 + 3);
    EXPECT_EQ(pane.GetLine(pane.GetLineCount() - 3), "newest");
    EXPECT_EQ(pane.GetLine(pane.GetLineCount() - 2), "next");

    // One line longer than the cap: it stays until a newer line replaces it.
    auto sizes = [](const COutputCtrl& output) {
        std::vector<std::size_t> lengths;
        for (const std::string& line : Lines(output))
            lengths.push_back(line.size());
        return lengths;
    };
    using Sizes = std::vector<std::size_t>;
    COutputCtrl single;
    const std::string huge(25000, 'y');
    // Far over the limit, the new line drops the pane's five starting lines but not itself.
    single.AddLine(huge, true);
    EXPECT_EQ(sizes(single), Sizes({25000, 0}));
    EXPECT_EQ(single.GetLine(0), huge);
    // A newer complete line lets the oversized one go, leaving {5, 0}.
    single.AddLine("after", true);
    EXPECT_EQ(sizes(single), Sizes({5, 0}));
    EXPECT_EQ(single.GetLine(0), "after");
    // Text without breaks only extends the last line. "after" is dropped, yet the growing partial
    // line is never cut, even at twice the cap.
    single.AddText(huge);
    single.AddText(huge);
    EXPECT_EQ(sizes(single), Sizes({50000})); // the newest line grew on its own

    // A partial line arriving at the cap: only the oldest complete line goes,
    // the newest complete one stays; appended one by one, and queued (where
    // the partial line then ends with its break).
    const std::string first(9997, 'a');
    const std::string second(9999, 'b');
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "appended");
        // A fresh pane for each way of adding, so the two runs do not share text.
        COutputCtrl pane;
        pane.Clear();
        if (queued) {
            pane.QueueLine(first);
            pane.QueueLine(second);
            pane.QueueLine("partial");
        } else {
            pane.AddLine(first, true);
            pane.AddLine(second, true);
            EXPECT_EQ(pane.GetTextLength(), COutputCtrl::kTextLimit);
            pane.AddText("partial");
        }
        // Queued lines carry their own break, so only the queued run ends with an empty line.
        const std::vector<std::string> expected =
            queued ? std::vector<std::string>({second, "partial", ""})
                   : std::vector<std::string>({second, "partial"});
        EXPECT_EQ(Lines(pane), expected);
    }
}

// A build's line keeps the file it names while it stays, however the cap
// drops the lines around it; lines from elsewhere name none.
TEST(OutputCtrl, ABuildLineKeepsItsFileThroughTheCap) {
    COutputCtrl pane;
    // A line added directly, not through the queue, so it names no file.
    pane.AddLine("typed", true);
    for (int i = 0; i < 600; ++i) {
        // Each line is about 75 characters plus its break, so 600 of them far exceed the
        // 20,000-character limit and the cap must drop early lines.
        const std::string text =
            "Error A1200, file x.asm, line " + std::to_string(i + 1) + ":  " + std::string(40, 'x');
        if (i % 3 == 2)
            pane.QueueLine(text);
        else
            pane.QueueLine(
                BuildLine{text, i % 3 == 0 ? BuildLine::File::Found : BuildLine::File::NotFound,
                          std::to_string(i + 1)});
        // Processing the queue every hundred lines applies the cap several times, between batches.
        if (i % 100 == 99)
            QCoreApplication::processEvents(); // a batch at a time, as a build arrives
    }
    ASSERT_LT(pane.GetLineCount(), 600);
    EXPECT_NE(pane.GetLine(0), "typed");
    // The bound skips the empty line after the last break.
    for (int index = 0; index + 1 < pane.GetLineCount(); ++index) {
        const BuildLine line = pane.GetBuildLine(index);
        // The number parsed back from the surviving text identifies which queued line this was.
        // That is why the expected kind can be rebuilt from it, showing that each kind stayed with
        // its own text after earlier lines were dropped.
        const int number = COutputCtrl::ParseDiagnostic(line.text).line;
        ASSERT_GT(number, 0) << line.text;
        const BuildLine::File file = number % 3 == 0   ? BuildLine::File::None
                                     : number % 3 == 1 ? BuildLine::File::Found
                                                       : BuildLine::File::NotFound;
        EXPECT_EQ(line.file, file) << line.text;
        EXPECT_EQ(line.detail, file == BuildLine::File::None ? "" : std::to_string(number));
    }
    pane.AddLine("typed after", true);
    // count - 2 is the line just added, since count - 1 is the empty line after its break.
    EXPECT_EQ(pane.GetBuildLine(pane.GetLineCount() - 2).file, BuildLine::File::None);
}

TEST(OutputCtrl, ADoubleClickSendsTheLineToTheMainWindow) {
    RecordingMainWindow window;
    auto* pane = window.Show<COutputCtrl>();
    ASSERT_NE(pane, nullptr);
    // Block 2 is the third line of the pane's starting text.
    QTextCursor cursor(pane->document()->findBlockByNumber(2));
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, pane->cursorRect(cursor).center());
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, msg::WM_OUTPUT_LINE_ACTIVATED);
    // wParam carries the index of the clicked line.
    EXPECT_EQ(window.received[0].wParam, 2u);
    EXPECT_FALSE(pane->textCursor().hasSelection()); // no word selection
}

TEST(TabbedControlBar, TabsGetTheirPagesLaterAndOnlyRealPositionsSelect) {
    QMainWindow window;
    CTabbedControlBar bar(QStringLiteral("Output"), &window);
    QWidget first;
    QWidget third;
    // AddTab returns the tab's position in the order the tabs were added, whatever its second
    // argument. "Watch", given 7, still lands at position 2.
    EXPECT_EQ(bar.AddTab(QStringLiteral("Output"), 0, &first, 6), 0);
    // A tab can start without a page, and SetTabWindow can attach one later.
    EXPECT_EQ(bar.AddTab(QStringLiteral("Memory"), 1, nullptr, 3), 1);
    EXPECT_EQ(bar.AddTab(QStringLiteral("Watch"), 7, nullptr, 5), 2);
    EXPECT_EQ(bar.GetTabWindow(1), nullptr);
    EXPECT_EQ(bar.GetTabCtrl().currentIndex(), 0);
    // 3 equals the tab count, so no such position exists and the call returns false.
    EXPECT_FALSE(bar.SetTabWindow(3, &third));
    ASSERT_TRUE(bar.SetTabWindow(2, &third));
    EXPECT_EQ(bar.GetTabWindow(2), &third);
    EXPECT_EQ(bar.GetTabCtrl().tabText(2), "Watch");
    bar.SelectTab(2); // the last one
    EXPECT_EQ(bar.GetTabCtrl().currentIndex(), 2);
    bar.SelectTab(3); // the count: nothing
    bar.SelectTab(-1);
    EXPECT_EQ(bar.GetTabCtrl().currentIndex(), 2);
    // The page leaves the bar, its tab stays.
    ASSERT_TRUE(bar.SetTabWindow(2, nullptr));
    // Removing the page gives it back with no parent while its tab remains.
    EXPECT_EQ(third.parent(), nullptr);
    EXPECT_EQ(bar.GetTabCtrl().count(), 3);
    EXPECT_EQ(bar.GetTabCtrl().currentIndex(), 2);
    // All tabs go. The test's own stack widget `first` is left without a parent rather than
    // destroyed with the bar.
    EXPECT_TRUE(bar.DestroyTabWindows());
    EXPECT_EQ(bar.GetTabCtrl().count(), 0);
    EXPECT_EQ(first.parent(), nullptr);
}

TEST_F(ShellTest, TheProjectTreeAsksTheMainWindowByItemKind) {
    RecordingMainWindow window;
    auto* tree = window.Show<CProjectTreeCtrl>();
    ASSERT_NE(tree, nullptr);
    // The sources are listed as c, a, sub/b. The folder keeps this order, so child 1 is a.asm and
    // child 2 is sub/b.asm.
    m_folder.WriteFile("proj/blink.prj",
                       "ProjectTitle=Three\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
                       "CmdFile=blink.cmd\nLinkArgs=-g\nAsmCount=3\nAsm1=c.asm\nArgs1=-l\n"
                       "Asm2=a.asm\nArgs2=-l\nAsm3=sub/b.asm\nArgs3=-l\n");
    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(m_projectFile);
    ASSERT_NE(project, nullptr);
    tree->SetProject(project.get());
    // The root's children are processor (0), command file (1) and the source folder (2).
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* folder = root->child(2);
    ASSERT_EQ(folder->childCount(), 3);
    EXPECT_EQ(folder->child(2)->text(0), "sub/b.asm");

    auto doubleClick = [&](QTreeWidgetItem* item) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualItemRect(item).center());
    };
    doubleClick(root);
    doubleClick(folder);
    EXPECT_TRUE(window.received.empty());
    EXPECT_TRUE(root->isExpanded() && folder->isExpanded()); // the tree's own handling is off
    // Both the processor and the command-file items ask for the project editor. Only a source item
    // asks to open a file, and it passes the source's name as text.
    doubleClick(root->child(0));                             // processor
    doubleClick(root->child(1));                             // command file
    doubleClick(folder->child(1));
    ASSERT_EQ(window.received.size(), 3u);
    EXPECT_EQ(window.received[0].message, msg::WM_PROJECT_TREE_REQUEST);
    EXPECT_EQ(window.received[0].wParam, msg::PROJECT_REQUEST_EDIT_PROJECT);
    EXPECT_EQ(window.received[1].wParam, msg::PROJECT_REQUEST_EDIT_PROJECT);
    EXPECT_EQ(window.received[2].wParam, msg::PROJECT_REQUEST_OPEN_SOURCE);
    EXPECT_EQ(window.received[2].text, "a.asm");

    // The folder's icon image is captured while expanded. Collapsing must change it, and expanding
    // must restore the same image.
    const QImage open = folder->icon(0).pixmap(16).toImage();
    folder->setExpanded(false);
    EXPECT_NE(folder->icon(0).pixmap(16).toImage(), open);
    folder->setExpanded(true);
    EXPECT_EQ(folder->icon(0).pixmap(16).toImage(), open);
    // Without a project, the tree keeps a single placeholder root.
    tree->SetProject(nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "No project");
}

TEST_F(ShellTest, TheProgressBarStandsInTheFramesStatusBarWhileItLives) {
    CMainFrame& frame = MakeFrame();
    {
        CProgressBar progress(QStringLiteral("Reading:"), 40, 100);
        // While the bar exists, the status bar shows its label as the current message.
        EXPECT_EQ(frame.statusBar()->currentMessage(), "Reading:");
        EXPECT_EQ(progress.parentWidget(), frame.statusBar());
        EXPECT_TRUE(progress.isVisible());
        EXPECT_GT(progress.x(), 0);
        // The bar sits right of the status bar's left edge and left of the line/column pane.
        EXPECT_LT(progress.geometry().right(), frame.GetLineColumnPane()->x());
        // SetPos, OffsetPos, SetStep and StepIt each return the value held before the call:
        // position 0, then 30, then step 1, then positions 40, 65 and 90.
        EXPECT_EQ(progress.SetPos(30), 0);
        EXPECT_EQ(progress.OffsetPos(10), 30);
        EXPECT_EQ(progress.SetStep(25), 1);
        EXPECT_EQ(progress.StepIt(), 40);
        EXPECT_EQ(progress.StepIt(), 65);
        EXPECT_EQ(progress.StepIt(), 90);
        // The third step reaches 90 + 25 = 115, past 100, and comes back as 15.
        EXPECT_EQ(progress.value(), 15); // past the highest it starts again
    }
    // Destroying the bar restores the status bar's idle message.
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Ready");
}

TEST(QtProjectDialogs, TheProjectFilterBecomesNameFilters) {
    // Descriptions and patterns alternate between '|' signs. Only the descriptions are kept, and
    // "*.*" in them becomes "*".
    EXPECT_EQ(CQtProjectDialogs::NameFilters("Project files (*.prj)|*.prj|All Files (*.*)|*.*||"),
              QStringList({"Project files (*.prj)", "All Files (*)"}));
}

TEST_F(ShellTest, ProjectOpenAsksWithTheFileDialogAndLoadsTheProgram) {
    CMainFrame& frame = MakeFrame();
    // Built once, so the explicit open loads the program.
    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    // The rebuild finishes with a beep, and WaitFor polls until that single beep has come.
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Beeps() == 1; }));
    frame.CloseProject();
    // The program image is cleared, so the check after the open shows the open loaded it again.
    frame.GetSimulator().ClearImage();
    m_boxes.Clear();

    QString title;
    // The zero-delay timer fires inside the modal dialog's own event loop, while ExecuteCommand is
    // still waiting on the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // selectFile leaves the name field alone once it has the focus.
        const QString text = QString::fromStdString(m_projectFile);
        dialog->selectFile(text);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(text);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_PROJECT_OPEN));
    EXPECT_EQ(title, "Open Project");
    ASSERT_NE(frame.GetProject(), nullptr);
    EXPECT_TRUE(frame.GetSimulator().IsImageLoaded());
    EXPECT_EQ(m_environment.GetLastProject(), m_projectFile);
    // The next dialog starts in the chosen file's folder.
    EXPECT_EQ(m_environment.GetInitialDirectory(), m_folder.File("proj"));

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_PROJECT_OPEN));
    EXPECT_NE(frame.GetProject(), nullptr);
}

TEST_F(ShellTest, AGrabOfTheFrameShowsTheBannerInTheFixedFont) {
    // Checks that the fixed font is installed, so that the pane's font check below tests the pane
    // and not a fallback.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans Mono"))).family(), "DejaVu Sans Mono");
    CMainFrame& frame = MakeFrame();
    COutputCtrl& pane = *frame.GetOutput();
    EXPECT_EQ(QFontInfo(pane.font()).family(), "DejaVu Sans Mono");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QImage image = frame.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The banner's first line, inside the pane's viewport.
    const QRect line = pane.cursorRect(QTextCursor(pane.document()->firstBlock()))
                           .adjusted(0, 0,
                                     pane.fontMetrics().horizontalAdvance(
                                         QStringLiteral("VALDIREK MSP430 Simulation Environment")),
                                     0);
    // The grab uses frame coordinates, so the rectangle is moved by the viewport's origin within
    // the frame.
    const QPoint origin = pane.viewport()->mapTo(&frame, QPoint(0, 0));
    int dark = 0;
    int white = 0;
    const QRect area = line.translated(origin).intersected(image.rect());
    ASSERT_FALSE(area.isEmpty());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Pixels darker than lightness 100 count as text and pure white as background.
            // Antialiased shades in between count as neither.
            if (colour.lightness() < 100)
                ++dark;
            else if (colour == Qt::white)
                ++white;
        }
    }
    EXPECT_GT(dark, 200) << "no text in the banner line";
    EXPECT_GT(white, dark) << "the pane is not white";
    // Below the banner the pane is blank white.
    const QPoint empty = origin + QPoint(10, pane.viewport()->height() - 5);
    EXPECT_EQ(image.pixelColor(empty), QColor(Qt::white));
}

TEST_F(ShellTest, HelpAboutShowsTheProgramsNameAndVersion) {
    CMainFrame& frame = MakeFrame();
    QString title;
    QStringList texts;
    // The labels are read while the modal dialog is open, and then it is closed so ExecuteCommand
    // can return.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        dialog->close();
    });
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_APP_ABOUT));
    EXPECT_EQ(title, "About VALDIREK");
    // The name and version must sit together in one label's text.
    EXPECT_TRUE(texts.contains("VALDIREK Version 1.0.3")) << texts.join('|').toStdString();
}
