// The editor in the main frame: File New, Open and dropped files; Save, Save
// As and Close with the modified mark; Print Setup, Print and Print Preview;
// sources opened from the project tree, from an error line and at the
// program counter after a Rebuild All; edits that make the project need a
// rebuild and the save questions before a build and when the project's
// windows close; the caret's pane; Split, New Window and the next pane; and
// the Edit commands following the view.
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/MemoryView.h"
#include "frontend/debug/WatchDoc.h"
#include "frontend/debug/WatchView.h"
#include "frontend/editor/ArraySourceViewReference.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceFrame.h"
#include "frontend/editor/SourceView.h"
#include "frontend/editor/SourceViewMetrics.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/CommandKeys.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "frontend/shell/QtMessageHook.h"
#include "tests/frontend/ModalScript.h"
#include "tests/frontend/ShellFixture.h"
#include "tests/project/FakeProjectDialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QUrl>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace shelltest;
using namespace cmd;
using platform::MessageAnswer;

namespace {

// Cancels a scripted dialog. The static_cast does no check, so the widget handed in must really be
// a QDialog, as the New, Save As and Print Preview dialogs scripted below are.
void Reject(QWidget& dialog) {
    static_cast<QDialog&>(dialog).reject();
}

// Finds the File New dialog's list of document types by its object name and records a test failure
// when the dialog has none.
QListWidget& NewTypeList(QWidget& dialog) {
    auto* list = ModalScript::Child<QListWidget>(dialog, "FileNewList");
    EXPECT_NE(list, nullptr);
    return *list;
}

// The window point inside a character cell.
QPoint CellPoint(const CSourceView& view, int line, int column) {
    // GetGlyphPoint is in document coordinates, so subtracting the scroll position gives viewport
    // coordinates. The extra (1, 2) moves the point off the cell's top-left corner so a click
    // lands inside that cell and not on a border shared with its neighbour. For example, a glyph
    // at (40, 90) with the view scrolled to (0, 30) gives (41, 62).
    return view.GetGlyphPoint(CSourceGlyph(line, column)) - view.GetScrollPosition() + QPoint(1, 2);
}

QImage Grab(CSourceView& view) {
    // Pending paint events are handled before the grab so a mark just set or cleared is already
    // drawn. Converting to RGB32 makes pixelColor return opaque colours that compare equal to the
    // QColor values the tests expect.
    QCoreApplication::processEvents();
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The background of a line right of its text, and its light pixels.
QColor LineBackground(CSourceView& view, int line) {
    // Samples one pixel 4 pixels in from the viewport's right edge at the middle of the line. The
    // tests' lines are short enough that no glyph reaches that far, so the pixel shows the line's
    // bar colour. For example, with a line top of 48 and a lineHeight of 16, row 56 is read.
    const QImage image = Grab(view);
    const int top = view.GetGlyphPoint(CSourceGlyph(line, 0)).y() - view.GetScrollPosition().y();
    return image.pixelColor(image.width() - 4, top + view.Metrics().lineHeight / 2);
}

// Counts pixels whose grey level is above 200 in the box from the left margin to column 12, over
// the line's full height and clipped to the image. On the navy PC bar only the line's text can be
// that light, so a count above a few pixels shows the text was drawn in a light colour.
int LightPixelsOfText(CSourceView& view, int line) {
    const QImage image = Grab(view);
    const int top = view.GetGlyphPoint(CSourceGlyph(line, 0)).y() - view.GetScrollPosition().y();
    const int right = view.GetGlyphPoint(CSourceGlyph(line, 12)).x() - view.GetScrollPosition().x();
    int light = 0;
    for (int y = top; y < top + view.Metrics().lineHeight && y < image.height(); ++y)
        for (int x = view.Metrics().leftMargin; x < right && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                ++light;
    return light;
}

// Keeps the order in which the questions were asked, so tests can compare the whole sequence of
// save prompts against a vector.
std::vector<std::string> QuestionTexts(const platform::RecordingMessageHook& boxes) {
    std::vector<std::string> texts;
    for (const auto& question : boxes.Questions())
        texts.push_back(question.text);
    return texts;
}

// What a PDF tool prints; empty when it fails.
std::string Pdf(const std::string& command) {
    // Runs the command through the shell and keeps its standard output only on exit code 0. A
    // failing tool therefore yields an empty string, and the caller's text searches fail with that
    // output printed.
    const auto result = testsupport::RunProgram({"/bin/sh", "-c", command});
    return result.exitCode == 0 ? result.out : std::string();
}

// Adds helpers that drive the frame made by MakeFrame (m_frame), its MDI area, its project tree
// and the recorded message boxes (m_boxes).
class EditorFrameTest : public ShellTest {
protected:
    // Opens the fixture's project copy in a new frame. A failed open is recorded, but the frame is
    // still returned so the test goes on.
    CMainFrame& FrameWithProject() {
        CMainFrame& frame = MakeFrame();
        EXPECT_TRUE(frame.OpenProject(m_projectFile));
        return frame;
    }
    // Opens a file of the project copy as File Open does.
    CSourceView* Open(const std::string& name) {
        // Picks whichever of the source and header templates suits the file. It goes through
        // m_frame, so MakeFrame or FrameWithProject must have been called first.
        return CSourceDocTemplate::OpenWithBestTemplate(
            std::array{m_frame->GetSourceTemplate(), m_frame->GetHeaderTemplate()},
            *m_frame->GetMdiArea(), m_folder.File("proj/" + name));
    }
    // The view the frame treats as active; tests call it right after an action to see which window
    // that action brought forward.
    CSourceView* Active() const { return m_frame->GetActiveSourceView(); }
    // The offscreen platform leaves no window active when a dialog closes,
    // where a window manager gives the activation back to the frame.
    void Reactivate() {
        // Makes the frame the active window and then delivers the activation events, so that
        // Active() and focus checks see the state a window manager would leave.
        QApplication::setActiveWindow(m_frame.get());
        QCoreApplication::processEvents();
    }
    // Counts MDI windows, whereas Registered counts views in the frame's source view registry. The
    // two differ once a window is split: one window then holds two registered views.
    int SubWindows() const { return int(m_frame->GetMdiArea()->subWindowList().size()); }
    int Registered() const { return m_frame->GetSourceViews()->GetSize(); }
    // The beep count is cumulative over the test, so a second build must wait for 2, not 1.
    bool WaitForBeeps(int beeps) {
        return WaitFor([&] { return m_boxes.Beeps() >= beeps; });
    }
    // Several rounds are used because a window closed with deleteLater can post further deferred
    // deletions while it is torn down. Counts of windows and views are only reliable after these
    // rounds.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Tab 1 of the workspace bar is selected first so the project tree is shown and laid out.
    // Otherwise visualItemRect could give an empty rectangle and the double-click would miss the
    // item.
    void DoubleClickTreeItem(QTreeWidgetItem* item) {
        CProjectTreeCtrl& tree = *m_frame->GetProjectTree();
        m_frame->GetWorkspaceBar().SelectTab(1);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }
    // Walks to child index of the third child of the tree's first top-level item. The tests use
    // index 0 for blink.asm and index 1 for timer.asm.
    QTreeWidgetItem* SourceItem(int index) const {
        return m_frame->GetProjectTree()->topLevelItem(0)->child(2)->child(index);
    }
};

} // namespace

// File New lists both document types, names untitled documents by type and counter, and makes Save
// of an untitled document go through Save As.
TEST_F(EditorFrameTest, FileNewOffersBothTypesAndSavingTheUntitledSourceAsksForAName) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.IsCommandEnabled(ID_FILE_NEW));
    std::vector<std::string> offered;
    {
        ModalScript script;
        // Records the offered type names in list order, chooses the second row, the header type,
        // and confirms with OK.
        script.Then("New", [&offered](QWidget& dialog) {
            QListWidget& list = NewTypeList(dialog);
            for (int i = 0; i < list.count(); ++i)
                offered.push_back(list.item(i)->text().toStdString());
            list.setCurrentRow(1);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    }
    // The frame is made active again before the new window is looked up.
    Reactivate();
    EXPECT_EQ(offered, std::vector<std::string>({"MSP430 Source File", "MSP430 Header File"}));
    CSourceView* header = Active();
    ASSERT_NE(header, nullptr);
    // The first untitled header gets the counter 1, and its MDI window carries the same title.
    EXPECT_EQ(header->GetDocument()->GetTitle(), "New MSP430 Header1");
    EXPECT_EQ(header->GetDocument()->GetDocTemplate(), frame.GetHeaderTemplate());
    EXPECT_EQ(header->GetParentFrame()->GetSubWindow()->windowTitle(), "New MSP430 Header1");
    EXPECT_TRUE(header->hasFocus());

    // A double-click on the source entry chooses it; Cancel chooses nothing.
    {
        ModalScript script;
        // Two File New commands are scripted in turn: the first chooses the source type by
        // double-click, and the second dialog is rejected and must open nothing.
        script
            .Then("New",
                  [](QWidget& dialog) {
                      QListWidget& list = NewTypeList(dialog);
                      // Waits until the list has laid out its first item; an empty item rectangle
                      // would send the clicks to the wrong place.
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&list] { return !list.visualItemRect(list.item(0)).isEmpty(); }));
                      // As the mouse makes it: press, release, double-click.
                      const QPoint point = list.visualItemRect(list.item(0)).center();
                      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
                      QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
                  })
            .Then("New", Reject);
        // The first command consumes the double-click step and the second consumes the Reject
        // step.
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
    }
    Reactivate();
    CSourceView* source = Active();
    // Only the double-clicked type opened a window. The cancelled dialog added none, so two
    // windows and two registered views remain.
    ASSERT_NE(source, header);
    EXPECT_EQ(source->GetDocument()->GetTitle(), "New MSP430 Source1");
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_EQ(Registered(), 2);

    // Save asks for a name, which takes the type's extension; a cancel saves nothing.
    QTest::keyClicks(source, QStringLiteral("nop"));
    // Typing into the untitled source marks it modified, which Save needs in order to have
    // something to write.
    ASSERT_TRUE(source->GetDocument()->IsModified());
    {
        ModalScript script;
        // A cancelled Save As leaves the document unsaved and still modified.
        script.Then("Save As", Reject);
        QTest::keyClick(source, Qt::Key_S, Qt::ControlModifier);
    }
    Reactivate();
    EXPECT_TRUE(source->GetDocument()->IsModified());
    {
        ModalScript script;
        // The typed name has no extension; the source type adds ".asm", which is why the file is
        // read back as fresh.asm.
        script.Then("Save As", ModalScript::ChooseFile(m_folder.File("proj/fresh")));
        QTest::keyClick(source, Qt::Key_S, Qt::ControlModifier);
    }
    Reactivate();
    EXPECT_FALSE(source->GetDocument()->IsModified());
    EXPECT_EQ(m_folder.ReadFile("proj/fresh.asm"), "nop");
    EXPECT_EQ(source->GetParentFrame()->GetSubWindow()->windowTitle(), "fresh.asm");
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// File Open shows the source, header and all-files filters, and a file already open only brings
// its window forward. Dropped files open through the template that fits them, and an unreadable
// drop is reported without a window.
TEST_F(EditorFrameTest, FileOpenAndDroppedFilesOpenSourceWindows) {
    CMainFrame& frame = MakeFrame();
    QString title;
    QStringList filters;
    {
        ModalScript script;
        // Captures the dialog's title and name filters before choosing the file, because the
        // dialog is gone by the time the test checks them.
        script.Then("Open", [&, path = m_folder.File("proj/timer.asm")](QWidget& dialog) {
            title = dialog.windowTitle();
            filters = qobject_cast<QFileDialog*>(&dialog)->nameFilters();
            ModalScript::ChooseFile(path)(dialog);
        });
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    }
    Reactivate();
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(filters, QStringList({"MSP430 Source Files (*.asm)", "MSP430 Header Files (*.h)",
                                    "All Files (*)"}));
    CSourceView* timer = Active();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetDocument()->GetPathName(), m_folder.File("proj/timer.asm"));
    EXPECT_EQ(timer->GetDocument()->GetDocTemplate(), frame.GetSourceTemplate());
    const std::string text = ReadFile(m_folder.File("proj/timer.asm"));
    // The document holds the file's first line without its newline, as found by cutting the file
    // text at its first '\n'.
    EXPECT_EQ(timer->GetDocument()->GetLineText(0), text.substr(0, text.find('\n')));

    // The file again: its window comes forward, no second one opens.
    Open("blink.asm");
    {
        ModalScript script;
        script.Then("Open", ModalScript::ChooseFile(m_folder.File("proj/timer.asm")));
        // blink.asm is opened in between, so timer.asm's window is no longer the active one. The
        // second open of timer.asm must then bring it forward rather than open a third window.
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_OPEN));
    }
    Reactivate();
    EXPECT_EQ(Active(), timer);
    EXPECT_EQ(SubWindows(), 2);

    // Dropped on the frame: a header opens through the header type.
    auto drop = [&frame](const std::string& path) {
        // Builds MIME data carrying one local-file URL and sends the drag-enter and drop events
        // straight to the frame. sendEvent is synchronous, so the window exists when the lambda
        // returns. The enter must be accepted, or the drop would not be taken.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &dropped);
    };
    drop(m_folder.File("proj/msp430.h"));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetDocument()->GetPathName(), m_folder.File("proj/msp430.h"));
    EXPECT_EQ(Active()->GetDocument()->GetDocTemplate(), frame.GetHeaderTemplate());
    EXPECT_EQ(SubWindows(), 3);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();

    // One that cannot be read is reported by its document; no window opens.
    const std::string gone = m_folder.File("proj/gone.asm");
    // The drop of a missing file gives exactly one message, which starts with the path followed by
    // ": ", and adds no window.
    drop(gone);
    EXPECT_EQ(SubWindows(), 3);
    ASSERT_EQ(m_boxes.Messages().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind(gone + ": ", 0), 0u) << MessageTexts()[0];
}

// Save As gives a typed name the suffix of the file type chosen, as the user
// moves to it in the dialog's type box: none with All Files.
TEST_F(EditorFrameTest, SaveAsGivesATypedNameTheSuffixOfTheTypeChosen) {
    // Each case types into the view, opens Save As on the proj folder, moves through the file type
    // box with the listed keys and types a bare name. With no key the first type stays chosen and
    // ".asm" is added. One Down leaves the name bare, and Down then Up comes back to the first
    // type and its suffix.
    CMainFrame& frame = MakeFrame();
    CSourceView* view = Open("timer.asm");
    ASSERT_NE(view, nullptr);
    const struct {
        std::vector<Qt::Key> keys;
        const char* typed;
        const char* written;
    } cases[] = {
        {{}, "plain", "proj/plain.asm"},
        {{Qt::Key_Down}, "bare", "proj/bare"},
        {{Qt::Key_Down, Qt::Key_Up}, "back", "proj/back.asm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClicks(view, QStringLiteral("x"));
        {
            ModalScript script;
            const std::string folder = m_folder.File("proj");
            script.Then("Save As", [&c, folder](QWidget& window) {
                // The dialog is pointed at the proj folder so the bare typed name resolves there.
                static_cast<QFileDialog&>(window).setDirectory(QString::fromStdString(folder));
                auto* types = ModalScript::Child<QComboBox>(window, "fileTypeCombo");
                ASSERT_NE(types, nullptr);
                // The type box takes the keyboard focus so the arrow keys change its selection the
                // way a user's keys would.
                types->setFocus();
                for (const Qt::Key key : c.keys)
                    QTest::keyClick(types, key);
                ModalScript::ChooseFile(c.typed)(window);
            });
            ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE_AS));
        }
        Reactivate();
        EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File(c.written));
        EXPECT_TRUE(m_folder.Exists(c.written));
    }
    EXPECT_TRUE(m_boxes.Messages().empty());
}

// Save clears the modified mark, and Save As moves the document to the new file and renames its
// window. A failing save keeps the edit and reports once, and Close with Don't Save drops both the
// edit and the window.
TEST_F(EditorFrameTest, SaveSaveAsAndCloseFollowTheModifiedMark) {
    CMainFrame& frame = MakeFrame();
    const std::string timerPath = m_folder.File("proj/timer.asm");
    const std::string original = ReadFile(timerPath);
    CSourceView* view = Open("timer.asm");
    ASSERT_NE(view, nullptr);
    CSourceDoc* doc = view->GetDocument();
    EXPECT_FALSE(doc->IsModified());
    QTest::keyClicks(view, QStringLiteral("; "));
    EXPECT_TRUE(doc->IsModified());
    // Ctrl+S writes the typed "; " ahead of the original text and clears the mark.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(timerPath), "; " + original);

    // Save As writes another file; the window follows it.
    QTest::keyClicks(view, QStringLiteral("x"));
    {
        ModalScript script;
        script.Then("Save As", ModalScript::ChooseFile(m_folder.File("proj/copy.asm")));
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE_AS));
    }
    Reactivate();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), m_folder.File("proj/copy.asm"));
    EXPECT_EQ(view->GetParentFrame()->GetSubWindow()->windowTitle(), "copy.asm");
    // The copy has both edits, while timer.asm still holds only the first, so Save As leaves the
    // old file untouched.
    EXPECT_EQ(m_folder.ReadFile("proj/copy.asm"), "; x" + original);
    EXPECT_EQ(ReadFile(timerPath), "; " + original);

    // A save that fails is shown once, and the edit stays.
    QTest::keyClicks(view, QStringLiteral("y"));
    // Replacing copy.asm with a folder of the same name makes the next save fail at the document's
    // path.
    ASSERT_EQ(std::remove(m_folder.File("proj/copy.asm").c_str()), 0);
    m_folder.MakeFolder("proj/copy.asm");
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(m_boxes.Messages().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind(m_folder.File("proj/copy.asm") + ": ", 0), 0u)
        << MessageTexts()[0];

    // Close asks; Don't Save drops the edit with the window.
    m_boxes.Clear();
    // The scripted Discard answers the one save question Close asks.
    m_boxes.ScriptAnswers({MessageAnswer::Discard});
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_CLOSE));
    Settle();
    EXPECT_EQ(
        QuestionTexts(m_boxes),
        std::vector<std::string>({"Save changes to " + m_folder.File("proj/copy.asm") + "?"}));
    EXPECT_EQ(m_boxes.Questions()[0].buttons, platform::MessageButtons::SaveDiscardCancel);
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_EQ(Registered(), 0);
    // With no document left, Save and Save As are disabled.
    EXPECT_FALSE(frame.IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(frame.IsCommandEnabled(ID_FILE_SAVE_AS));
    EXPECT_TRUE(m_boxes.Messages().empty());
}

// Print Setup changes the printer the views print on, Print prints through that printer, and Print
// Preview shows the document's pages.
TEST_F(EditorFrameTest, PrintSetupPrintAndPreviewReachTheView) {
    CMainFrame& frame = MakeFrame();
    CSourceView* view = Open("blink.asm");
    ASSERT_NE(view, nullptr);
    QPrinter& printer = frame.GetPrinter();
    // The wanted orientation is the opposite of the current one, so the test sees a change
    // whatever the printer started with. For example, Portrait gives Landscape.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    const QPageLayout::Orientation wanted =
        before == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QString wantedText = wanted == QPageLayout::Landscape ? "Landscape" : "Portrait";

    // Print Setup works on the printer the views print on.
    QPrinter* setUp = nullptr;
    {
        ModalScript script;
        script.Then("Print Setup", [&](QWidget& dialog) {
            setUp = qobject_cast<QPageSetupDialog*>(&dialog)->printer();
            // Radio button texts may carry '&' mnemonics, which are stripped before comparing with
            // the wanted text.
            for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
                if (button->text().remove('&') == wantedText)
                    button->click();
            static_cast<QDialog&>(dialog).accept();
        });
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_PRINT_SETUP));
    }
    Reactivate();
    EXPECT_EQ(setUp, &printer);
    EXPECT_EQ(printer.pageLayout().orientation(), wanted);

    // Print shows the print dialog on that printer and prints the document.
    const std::string pdf = m_folder.File("printed.pdf");
    // PDF output makes printing write a file the test can read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    QPrinter* asked = nullptr;
    {
        ModalScript script;
        script.Then("Print", [&asked](QWidget& dialog) {
            asked = qobject_cast<QPrintDialog*>(&dialog)->printer();
            static_cast<QDialog&>(dialog).accept();
        });
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    }
    Reactivate();
    EXPECT_EQ(asked, &printer);
    // Waits up to 5000 ms for the file to have content, then checks it starts with the PDF header
    // "%PDF".
    ASSERT_TRUE(WaitFor([&] { return !m_folder.ReadFile("printed.pdf").empty(); }, 5000));
    EXPECT_EQ(m_folder.ReadFile("printed.pdf").rfind("%PDF", 0), 0u);
    // The text check runs only when pdftotext is installed. The header should carry the file's
    // full path and "Page 1 of 1", and the body an instruction of the file.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string text = Pdf("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find(m_folder.File("proj/blink.asm")), std::string::npos) << text;
        EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
        EXPECT_NE(text.find("mov.w"), std::string::npos) << text;
    }
    // Reads the page size as "W x H" from pdfinfo. A page wider than tall must match a Landscape
    // choice; for example, 842 x 595 is landscape.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
        const std::string info = Pdf("pdfinfo '" + pdf + "'");
        const auto at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        double width = 0;
        double height = 0;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
        EXPECT_EQ(width > height, wanted == QPageLayout::Landscape) << info;
    }

    // Print Preview opens on the document's pages.
    int pages = 0;
    {
        ModalScript script;
        script.Then("Print Preview", [&pages](QWidget& dialog) {
            if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
                // Waits up to 200 × 25 ms, 5 s in all, for the preview to lay out its pages. If no
                // preview widget is found, pages stays 0 and the check fails.
                for (int i = 0; i < 200 && preview->pageCount() == 0; ++i)
                    QTest::qWait(25);
                pages = preview->pageCount();
            }
            Reject(dialog);
        });
        ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    }
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// Double-clicking a project source opens it once. Later double-clicks bring its window forward,
// even after the window has been split into two views.
TEST_F(EditorFrameTest, TheProjectTreeOpensASourceOnceAndThenBringsItsWindowForward) {
    CMainFrame& frame = FrameWithProject();
    DoubleClickTreeItem(SourceItem(0));
    CSourceView* blink = Active();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->GetDocument()->GetPathName(), m_folder.File("proj/blink.asm"));
    DoubleClickTreeItem(SourceItem(1));
    ASSERT_NE(Active(), blink);
    EXPECT_EQ(Active()->GetDocument()->GetPathName(), m_folder.File("proj/timer.asm"));
    // Split: the registry finds the view registered first.
    ASSERT_TRUE(blink->GetParentFrame()->Split());
    DoubleClickTreeItem(SourceItem(0));
    EXPECT_EQ(frame.GetMdiArea()->activeSubWindow(), blink->GetParentFrame()->GetSubWindow());
    EXPECT_TRUE(blink->hasFocus());
    EXPECT_EQ(SubWindows(), 2);
    // Three views, the two panes of blink.asm and the one of timer.asm, live in two windows.
    EXPECT_EQ(Registered(), 3);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// A double-click on an assembler error line opens the file and marks that line yellow. Any
// double-click clears the mark first, and a line naming a missing file is reported.
TEST_F(EditorFrameTest, AnErrorLineOpensItsFileWithTheYellowBarAndAMissingFileIsReported) {
    m_folder.WriteFile("proj/timer.asm", "            .text\n\n            bogus r5\n");
    CMainFrame& frame = FrameWithProject();
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    COutputCtrl& pane = *frame.GetOutput();
    const std::vector<std::string> lines = PaneLines(pane);
    int errorLine = -1;
    // Keeps the last pane line that starts with "Error A", which is the assembler diagnostic to
    // click.
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[i].rfind("Error A", 0) == 0)
            errorLine = i;
    ASSERT_GE(errorLine, 0) << testing::PrintToString(lines);

    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errorLine));
    CSourceView* view = Active();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File("proj/timer.asm"));
    EXPECT_EQ(view->GetErrorLine(), 2);
    EXPECT_EQ(LineBackground(*view, 2), QColor(255, 255, 0));
    EXPECT_EQ(LineBackground(*view, 1), QColor(255, 255, 255));

    // Any double-click clears the marks first.
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, 0));
    EXPECT_EQ(view->GetErrorLine(), -1);
    EXPECT_EQ(LineBackground(*view, 2), QColor(255, 255, 255));
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();

    // A diagnostic naming a file that is gone.
    std::string goneLine = lines[errorLine];
    // Swaps the 9-character name "timer.asm" in a copy of the real diagnostic for gone.asm, so the
    // line parses as before but names a file that does not exist.
    goneLine.replace(goneLine.find("timer.asm"), 9, "gone.asm");
    pane.AddLine(goneLine, true);
    // The test takes the appended line to be second from last in the pane.
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {},
                       PointOfLine(pane, pane.GetLineCount() - 2));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({m_folder.File("proj/gone.asm") + " does not exist"}));
    // The report of the missing file opens no window, so only timer.asm's window remains.
    EXPECT_EQ(SubWindows(), 1);
}

TEST_F(EditorFrameTest, RebuildAllShowsTheResetLineOnTheNavyBar) {
    CMainFrame& frame = FrameWithProject();
    QTest::keyClick(&frame, Qt::Key_F7);
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    ASSERT_TRUE(frame.GetSimulator().IsImageLoaded());
    CSourceView* view = Active();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File("proj/blink.asm"));
    ASSERT_EQ(view->GetPCLine(), 6);
    EXPECT_EQ(view->GetDocument()->GetLineText(6).rfind("reset:", 0), 0u);
    EXPECT_EQ(LineBackground(*view, 6), QColor(0, 0, 128));
    EXPECT_GT(LightPixelsOfText(*view, 6), 10) << "white text on the bar";
    EXPECT_EQ(LineBackground(*view, 5), QColor(255, 255, 255));
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// The line/column pane follows the caret, and an edit makes the project need a rebuild and
// disables Go and Reset. Rebuild then asks to save first: Cancel stops the build, and Save writes
// the file and rebuilds.
TEST_F(EditorFrameTest, EditsNeedARebuildWhichAsksToSaveThemFirst) {
    CMainFrame& frame = FrameWithProject();
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    CSourceView* view = Active();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));

    // The caret's line and column stand in the status pane.
    QLabel& pane = *frame.GetLineColumnPane();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellPoint(*view, 6, 7));
    EXPECT_EQ(pane.text(), "Ln 7, Col 8");
    EXPECT_TRUE(pane.isEnabled());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(pane.text(), "Ln 8, Col 1");

    // The first edit of a project source: the project needs a rebuild.
    QTest::keyClicks(view, QStringLiteral("; "));
    EXPECT_TRUE(frame.GetProject()->IsRebuildRequired());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DEBUG_GO));
    EXPECT_FALSE(frame.FindCommand(ID_DEBUG_RESET)->isEnabled());

    // Rebuild All asks to save it; Cancel ends the command.
    const std::vector<std::string> before = PaneLines(*frame.GetOutput());
    // Cancel ends the command before any build output, so the pane's lines are unchanged and the
    // document stays modified.
    m_boxes.ScriptAnswers({MessageAnswer::Cancel});
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(
        QuestionTexts(m_boxes),
        std::vector<std::string>({"Save changes to " + m_folder.File("proj/blink.asm") + "?"}));
    EXPECT_FALSE(frame.IsBuilding());
    EXPECT_EQ(PaneLines(*frame.GetOutput()), before);
    EXPECT_TRUE(view->GetDocument()->IsModified());

    // Save: the file is written, then built and loaded.
    m_boxes.ScriptAnswers({MessageAnswer::Save});
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_NE(ReadFile(m_folder.File("proj/blink.asm"))
                  .find("\n; " + std::string(12, ' ') + "mov.w   #WDTPW"),
              std::string::npos);
    // The second build's beep; the counter already holds the first.
    ASSERT_TRUE(WaitForBeeps(2));
    Settle();
    EXPECT_FALSE(frame.GetProject()->IsRebuildRequired());
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));

    // With the focus elsewhere the pane is empty.
    frame.GetWorkspaceBar().SelectTab(1);
    frame.GetProjectTree()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.text(), "");
    EXPECT_FALSE(pane.isEnabled());
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// Split adds a second view of the same document to a window and cannot be used again on that
// window. F6 and Shift+F6 move between the panes, and New Window opens another numbered window on
// the document.
TEST_F(EditorFrameTest, SplitNewWindowAndTheNextPaneFromTheMenuAndKeys) {
    CMainFrame& frame = MakeFrame();
    CSourceView* top = Open("blink.asm");
    ASSERT_NE(top, nullptr);
    CSourceFrame* window = top->GetParentFrame();
    // Next Pane is disabled while the window has a single pane.
    EXPECT_FALSE(frame.IsCommandEnabled(ID_NEXT_PANE));
    ASSERT_TRUE(frame.IsCommandEnabled(ID_WINDOW_SPLIT));
    frame.FindCommand(ID_WINDOW_SPLIT)->trigger();
    ASSERT_EQ(window->GetPaneCount(), 2);
    CSourceView* lower = window->GetView(1);
    EXPECT_EQ(lower->GetDocument(), top->GetDocument());
    EXPECT_EQ(Registered(), 2);
    // After one split, Split is disabled for this window.
    EXPECT_FALSE(frame.IsCommandEnabled(ID_WINDOW_SPLIT));

    // F6 and Shift+F6 go to the other pane.
    top->setFocus();
    QTest::keyClick(top, Qt::Key_F6);
    EXPECT_TRUE(lower->hasFocus());
    EXPECT_EQ(window->GetActiveView(), lower);
    QTest::keyClick(lower, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(top->hasFocus());

    // New Window: another window on the same document, both numbered.
    ASSERT_TRUE(frame.ExecuteCommand(ID_WINDOW_NEW));
    CSourceView* other = Active();
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->GetParentFrame(), window);
    EXPECT_EQ(other->GetDocument(), top->GetDocument());
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_EQ(Registered(), 3);
    // With two windows on one document, each title gets its number after a colon.
    EXPECT_EQ(window->GetSubWindow()->windowTitle(), "blink.asm:1");
    EXPECT_EQ(other->GetParentFrame()->GetSubWindow()->windowTitle(), "blink.asm:2");
    QTest::keyClicks(other, QStringLiteral("; "));
    // The document is shared, so typing in the new window shows in the first window's view.
    EXPECT_EQ(top->GetDocument()->GetLineText(0).rfind("; ; Blinks", 0), 0u);

    // Closing the second window asks nothing: the first still shows the edit.
    other->GetParentFrame()->GetSubWindow()->close();
    Settle();
    EXPECT_EQ(SubWindows(), 1);
    EXPECT_EQ(Registered(), 2);
    EXPECT_TRUE(m_boxes.Questions().empty());
    EXPECT_EQ(window->GetSubWindow()->windowTitle(), "blink.asm");
}

// Edit command shortcuts come from the command table. Cut and Copy follow the selection and Paste
// follows the clipboard, while Undo stays disabled and its keys do nothing.
TEST_F(EditorFrameTest, EditCommandsFollowTheViewAndTheClipboard) {
    CMainFrame& frame = MakeFrame();
    // The frame's keys are those of its table, which the view keeps from.
    for (const unsigned id :
         {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PRINT}) {
        // Each command's shortcuts must equal the table's and be non-empty, so the frame and the
        // view react to the same keys.
        EXPECT_EQ(frame.FindCommand(id)->shortcuts(), cmd::CommandShortcuts(id)) << id;
        EXPECT_FALSE(cmd::CommandShortcuts(id).isEmpty()) << id;
    }

    // An empty clipboard makes Paste start disabled.
    QApplication::clipboard()->clear();
    CSourceView* view = Open("blink.asm");
    ASSERT_NE(view, nullptr);
    QAction& cut = *frame.FindCommand(ID_EDIT_CUT);
    QAction& copy = *frame.FindCommand(ID_EDIT_COPY);
    QAction& paste = *frame.FindCommand(ID_EDIT_PASTE);
    QAction& undo = *frame.FindCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(frame.FindCommand(ID_FILE_PRINT)->isEnabled());
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    EXPECT_FALSE(undo.isEnabled());

    // A selection enables Cut and Copy as it is made.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(cut.isEnabled());
    EXPECT_TRUE(copy.isEnabled());
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "; B");
    EXPECT_TRUE(paste.isEnabled()) << "the clipboard has text";

    // Cut takes the selection away; Paste puts it back at the caret.
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    // After Ctrl+X the line starts with what followed the cut text.
    EXPECT_EQ(view->GetDocument()->GetLineText(0).rfind("links", 0), 0u);
    EXPECT_FALSE(cut.isEnabled());
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(
        view->GetDocument()->GetLineText(0).substr(view->GetDocument()->GetLineText(0).size() - 3),
        "; B");

    // Undo stays disabled and its key does nothing.
    const std::string line = view->GetDocument()->GetLineText(0);
    // Both Ctrl+Z and Alt+Backspace leave the line unchanged.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(view->GetDocument()->GetLineText(0), line);
    EXPECT_FALSE(undo.isEnabled());

    // An emptied clipboard disables Paste at once.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(paste.isEnabled());
    QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(view->GetDocument()->GetLineText(0), line);
}

// Project Close asks once about closing the source windows and once for each modified document,
// including one shown in two windows. Cancel keeps that document's window and edit, and closing
// the frame asks again for the edit still open.
TEST_F(EditorFrameTest, ProjectCloseAsksOncePerModifiedDocumentAndCancelKeepsItsWindow) {
    CMainFrame& frame = FrameWithProject();
    const std::string timerText = ReadFile(m_folder.File("proj/timer.asm"));
    CSourceView* blink = Open("blink.asm");
    ASSERT_TRUE(frame.ExecuteCommand(ID_WINDOW_NEW)); // blink.asm in two windows
    CSourceView* timer = Open("timer.asm");
    CSourceView* header = Open("msp430.h");
    ASSERT_TRUE(blink && timer && header);
    QTest::keyClicks(blink, QStringLiteral("; "));
    QTest::keyClicks(timer, QStringLiteral("; "));
    ASSERT_EQ(SubWindows(), 4);

    // The answers go in question order: Yes closes the source windows, Save writes blink.asm and
    // Cancel keeps timer.asm.
    m_boxes.ScriptAnswers({MessageAnswer::Yes, MessageAnswer::Save, MessageAnswer::Cancel});
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_CLOSE));
    Settle();
    EXPECT_EQ(
        QuestionTexts(m_boxes),
        std::vector<std::string>({"Close all source windows?",
                                  "Save changes to " + m_folder.File("proj/blink.asm") + "?",
                                  "Save changes to " + m_folder.File("proj/timer.asm") + "?"}));
    // The project is closed even though one save question was cancelled.
    EXPECT_EQ(frame.GetProject(), nullptr);
    // blink.asm already begins with "; Blinks", so after the save it starts with "; ; Blinks".
    EXPECT_EQ(ReadFile(m_folder.File("proj/blink.asm")).rfind("; ; Blinks", 0), 0u);
    // Both windows of blink.asm went; timer.asm kept its window and its edit,
    // and the window after it stays too.
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_EQ(Registered(), 2);
    ASSERT_NE(frame.GetSourceViews()->FindView(m_folder.File("proj/timer.asm")), nullptr);
    EXPECT_TRUE(timer->GetDocument()->IsModified());
    EXPECT_NE(frame.GetSourceViews()->FindView(m_folder.File("proj/msp430.h")), nullptr);

    // Closing the frame asks for the edit still open; Don't Save lets it go.
    m_boxes.Clear();
    m_boxes.ScriptAnswers({MessageAnswer::Discard});
    // Only timer.asm is still modified, so the frame asks once. Don't Save leaves the file as it
    // was read at the start.
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(
        QuestionTexts(m_boxes),
        std::vector<std::string>({"Save changes to " + m_folder.File("proj/timer.asm") + "?"}));
    EXPECT_EQ(ReadFile(m_folder.File("proj/timer.asm")), timerText);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

namespace {

// A project of sources in subfolders of the project folder, named as the
// project stores them, with the blink example's command file.
std::string SubfolderProject(const std::vector<std::string>& sources,
                             const std::string& arguments = "-l -e93") {
    // Builds the project text as key=value lines, with AsmCount followed by Asm/Args pairs
    // numbered from 1. For example, {"./src/main.asm"} gives AsmCount=1, Asm1=./src/main.asm and
    // Args1=-l -e93, then LblCount=0.
    std::string text = "ProjectTitle=Sub\nDebugFile=sub.dbg\nProcessor=MSP430F149\n"
                       "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
                       "AsmCount=" +
                       std::to_string(sources.size()) + "\n";
    for (std::size_t i = 0; i < sources.size(); ++i)
        text += "Asm" + std::to_string(i + 1) + "=" + sources[i] + "\nArgs" +
                std::to_string(i + 1) + "=" + arguments + "\n";
    return text + "LblCount=0\n";
}

// The zero-based pane lines that open with text.
std::vector<int> PaneLinesStartingWith(const COutputCtrl& pane, const std::string& text) {
    // rfind(text, 0) == 0 is a prefix test: it only matches text starting at position 0.
    std::vector<int> found;
    for (int i = 0; i < pane.GetLineCount(); ++i)
        if (pane.GetLine(i).rfind(text, 0) == 0)
            found.push_back(i);
    return found;
}

// Adds a helper that opens a project written into the copy, rebuilds it and returns the pane lines
// of its assembler errors.
class ErrorLineTest : public EditorFrameTest {
protected:
    // Opens the project of the copy, rebuilds it and gives the pane lines
    // of its assembler errors.
    std::vector<int> RebuildForErrorLines(const std::string& project) {
        // Goes through m_frame, so MakeFrame must come first, as each test below does.
        EXPECT_TRUE(m_frame->OpenProject(m_folder.File(project)));
        EXPECT_TRUE(m_frame->ExecuteCommand(ID_PROJECT_REBUILD_ALL));
        EXPECT_TRUE(WaitForBeeps(1));
        Settle();
        return PaneLinesStartingWith(*m_frame->GetOutput(), "Error A");
    }
};

} // namespace

// An error in a source stored in a subfolder opens that source with its error line marked and the
// caret at the line's start. A second double-click reuses the open window and moves the caret
// back.
TEST_F(ErrorLineTest, AnErrorLineOfASourceInASubfolderOpensItWithTheCaretOnTheLine) {
    m_folder.MakeFolder("proj/src");
    m_folder.WriteFile("proj/src/main.asm", "            .text\n\n\n            bogus r5\n");
    m_folder.WriteFile("proj/sub.prj", SubfolderProject({"./src/main.asm"}));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines("proj/sub.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(PaneLines(pane));
    // The assembler names the source by its last component only.
    EXPECT_EQ(COutputCtrl::ParseDiagnostic(pane.GetLine(errors[0])).file, "main.asm");

    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[0]));
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
    CSourceView* view = Active();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File("proj/src/main.asm"));
    EXPECT_EQ(view->GetErrorLine(), 3);
    EXPECT_EQ(LineBackground(*view, 3), QColor(255, 255, 0));
    EXPECT_EQ(view->GetCaret().GetLine(), 3);
    EXPECT_EQ(view->GetCaret().GetColumn(), 0);
    EXPECT_EQ(frame.GetLineColumnPane()->text(), "Ln 4, Col 1");

    // Again with the window open and its caret elsewhere.
    view->MoveCaretTo(0, 5);
    view->UpdateLineColumn();
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[0]));
    EXPECT_EQ(Active(), view);
    EXPECT_EQ(view->GetCaret().GetLine(), 3);
    EXPECT_EQ(frame.GetLineColumnPane()->text(), "Ln 4, Col 1");
    // The second double-click reused the window; none was added.
    EXPECT_EQ(SubWindows(), 1);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// Two sources share the name main.asm. Each error line opens the source assembled at that point in
// the build, and a copy of such a line added afterwards, which no build produced, is reported as
// ambiguous.
TEST_F(ErrorLineTest, ErrorLinesOfTwoSourcesOfOneBareNameOpenTheSourceAssembledThere) {
    m_folder.MakeFolder("proj/a");
    m_folder.MakeFolder("proj/b");
    m_folder.WriteFile("proj/a/main.asm", "            .text\n            bogus r5\n");
    m_folder.WriteFile("proj/b/main.asm", "            .text\n\n\n            bogus r6\n");
    // One stored whole: the message names it from the project folder too.
    m_folder.WriteFile("proj/two.prj",
                       SubfolderProject({"./a/main.asm", m_folder.File("proj/b/main.asm")}));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines("proj/two.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(PaneLines(pane));
    const std::string firstError = pane.GetLine(errors[0]);

    const struct {
        int paneLine;
        const char* file;
        int errorLine;
    } clicks[] = {{errors[1], "proj/b/main.asm", 3}, {errors[0], "proj/a/main.asm", 1}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.file);
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, click.paneLine));
        CSourceView* view = Active();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File(click.file));
        EXPECT_EQ(view->GetErrorLine(), click.errorLine);
        EXPECT_EQ(view->GetCaret().GetLine(), click.errorLine);
    }
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();

    // The same text on a line that no build gave names no source of its
    // own: with two sources of that name the frame says so and opens none.
    Active()->GetParentFrame()->CloseWindow();
    pane.Clear();
    pane.AddLine(firstError, true);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, 0));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({"Cannot tell which file main.asm is: more than one "
                                        "source of the project has that name:\n./a/main.asm\n"
                                        "./b/main.asm"}));
    EXPECT_EQ(SubWindows(), 1);
}

// The output pane's cap drops the oldest lines, "Assembling" lines among
// them: an error line still opens the source that was assembled there.
TEST_F(ErrorLineTest, AnErrorLineWhoseAssemblingLineTheCapDroppedOpensItsOwnSource) {
    // The 400 error lines of b/util.asm push the earlier lines, the "Assembling" lines among them,
    // past the pane's cap. The last error must still open b/util.asm.
    m_folder.MakeFolder("proj/src/a");
    m_folder.MakeFolder("proj/src/b");
    m_folder.WriteFile("proj/src/a/util.asm", "            .text\n            bogus r5\n");
    std::string many = "            .text\n";
    for (int i = 0; i < 400; ++i)
        many += "            bogus r6\n";
    m_folder.WriteFile("proj/src/b/util.asm", many);
    // Both sources get the extra "-c1000" argument along with the usual ones.
    m_folder.WriteFile("proj/two.prj", SubfolderProject({"./src/a/util.asm", "./src/b/util.asm"},
                                                        "-l -e93 -c1000"));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines("proj/two.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_FALSE(errors.empty());
    ASSERT_TRUE(PaneLinesStartingWith(pane, "Assembling").empty())
        << testing::PrintToString(PaneLines(pane));
    const int last = errors.back();
    ASSERT_EQ(COutputCtrl::ParseDiagnostic(pane.GetLine(last)).line, 401);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, last));
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetDocument()->GetPathName(), m_folder.File("proj/src/b/util.asm"));
    EXPECT_EQ(Active()->GetErrorLine(), 400);
}

// An error in an included file opens the file the assembler read: found
// from the folder it was started in, beside the including file, or beside
// an include found before; a name that stands for two files is said so.
TEST_F(ErrorLineTest, AnErrorLineOfAnIncludedFileOpensTheFileTheAssemblerRead) {
    // main.asm includes files by relative paths, and those files include others in turn. The six
    // errors are expected in build order: bad.h, more.h, side.h, x.h and the two defs.h files.
    m_folder.WriteFile("proj/src/main.asm", "            .text\n"
                                            "            .include \"inc/bad.h\"\n"
                                            "            .include \"inc/side.h\" ; beside main\n"
                                            "            .include \"a/defs.h\"\n"
                                            "            .include \"b/defs.h\"\n");
    m_folder.WriteFile("proj/inc/bad.h", "            nop\n            bogus r5\n"
                                         "            .copy \"more.h\"\n");
    m_folder.WriteFile("proj/inc/more.h", "\n\n            bogus r6\n");
    // side.h is found beside main.asm, whose folder becomes the search's
    // current one while side.h is read: x.h is found there first.
    m_folder.WriteFile("proj/src/inc/side.h", "            bogus r7\n"
                                              "            .include \"x.h\"\n");
    m_folder.WriteFile("proj/src/x.h", "\n            bogus r8\n");
    m_folder.WriteFile("proj/src/a/defs.h", "            bogus r9\n");
    m_folder.WriteFile("proj/src/b/defs.h", "            bogus r10\n");
    // Files of those names in the project folder, which the assembler did
    // not read.
    m_folder.WriteFile("proj/bad.h", "\n\n\n");
    m_folder.WriteFile("proj/x.h", "\n\n\n");
    m_folder.WriteFile("proj/sub.prj", SubfolderProject({"./src/main.asm"}));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines("proj/sub.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_EQ(errors.size(), 6u) << testing::PrintToString(PaneLines(pane));
    const struct {
        const char* file; // "" when the frame must say it cannot tell
        int errorLine;
    } expected[] = {{"proj/inc/bad.h", 1},
                    {"proj/inc/more.h", 2},
                    {"proj/src/inc/side.h", 0},
                    {"proj/src/x.h", 1},
                    {"", 0},
                    {"", 0}};
    // A case with an empty file name expects the ambiguity message and no new window. The four
    // windows opened by the earlier cases are still there.
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(pane.GetLine(errors[i]));
        m_boxes.Clear();
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[i]));
        if (*expected[i].file == '\0') {
            EXPECT_EQ(MessageTexts(),
                      std::vector<std::string>(
                          {"Cannot tell which file defs.h is: ./src/main.asm and the files it "
                           "includes hold more than one of that name:\n./src/a/defs.h\n"
                           "./src/b/defs.h"}));
            EXPECT_EQ(SubWindows(), 4);
            continue;
        }
        EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetDocument()->GetPathName(), m_folder.File(expected[i].file));
        EXPECT_EQ(Active()->GetErrorLine(), expected[i].errorLine);
    }

    // A file gone since the build is not replaced by another of its name.
    std::remove(m_folder.File("proj/inc/more.h").c_str());
    Active()->GetParentFrame()->CloseWindow();
    m_boxes.Clear();
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[1]));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({m_folder.File("proj/inc/more.h") + " does not exist"}));
}

// Under a long folder the box still shows which files a name stands for:
// each on a line of its own, named from the project folder.
TEST_F(ErrorLineTest, TheFilesANameStandsForShowInTheBoxUnderALongFolder) {
    // A project folder made of three 60-character components gives long paths. The box must still
    // list each candidate on its own line, named relative to the project folder.
    const std::string project =
        "deep/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/" + std::string(60, 'c');
    m_folder.WriteFile(project + "/src/main.asm", "            .text\n"
                                                  "            .include \"x/inc.h\"\n"
                                                  "            .include \"y/inc.h\"\n");
    m_folder.WriteFile(project + "/x/inc.h", "            bogus r5\n");
    // y/inc.h is empty but exists, so the name inc.h stands for two included files.
    m_folder.WriteFile(project + "/y/inc.h", "");
    // The project names blink.cmd as its command file, so a copy is placed in the new project
    // folder.
    m_folder.WriteFile(project + "/blink.cmd", ReadFile(m_folder.File("proj/blink.cmd")));
    m_folder.WriteFile(project + "/sub.prj", SubfolderProject({"./src/main.asm"}));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines(project + "/sub.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(PaneLines(pane));
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[0]));
    ASSERT_EQ(MessageTexts().size(), 1u);
    // BoxText is the text as the message box shows it. The check expects it unchanged, with the
    // candidates still on lines of their own.
    const QString shown = CQtMessageHook::BoxText(MessageTexts()[0]);
    EXPECT_EQ(shown.toStdString(),
              "Cannot tell which file inc.h is: ./src/main.asm and the files it includes hold "
              "more than one of that name:\n./x/inc.h\n./y/inc.h");
    // Neither candidate is opened.
    EXPECT_EQ(SubWindows(), 0);
}

// An included file opens at its error line whatever its name ends in, as a
// header does; one that cannot be read is said once, with the system's
// reason, and not as a file that could not be found.
TEST_F(ErrorLineTest, AnErrorLineOfAnIncludeOfAnyNameOpensItAndAnUnreadableOneSaysWhy) {
    m_folder.WriteFile("proj/src/main.asm", "            .text\n"
                                            "            .include \"lib.inc\"\n"
                                            "            .include \"macros\"\n"
                                            "            .include \"io.s43\"\n"
                                            "            bogus r4\n");
    m_folder.WriteFile("proj/src/lib.inc", "            nop\n            bogus r5\n");
    m_folder.WriteFile("proj/src/macros", "\n\n            bogus r6\n");
    m_folder.WriteFile("proj/src/io.s43", "            bogus r7\n");
    m_folder.WriteFile("proj/sub.prj", SubfolderProject({"./src/main.asm"}));
    CMainFrame& frame = MakeFrame();
    const std::vector<int> errors = RebuildForErrorLines("proj/sub.prj");
    COutputCtrl& pane = *frame.GetOutput();
    ASSERT_EQ(errors.size(), 4u) << testing::PrintToString(PaneLines(pane));
    // File > Open opens such a file too; its error line then finds that window.
    {
        ModalScript script;
        // Opens macros through File Open before any error line is clicked, so its error line must
        // find this window.
        script.Then("Open", ModalScript::ChooseFile(m_folder.File("proj/src/macros")));
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    }
    Reactivate();
    ASSERT_NE(Active(), nullptr);
    CSourceView* macros = Active();
    EXPECT_EQ(macros->GetDocument()->GetPathName(), m_folder.File("proj/src/macros"));
    const struct {
        const char* file;
        int errorLine;
    } expected[] = {{"proj/src/lib.inc", 1}, {"proj/src/macros", 2}, {"proj/src/io.s43", 0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].file);
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, errors[i]));
        EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
        CSourceView* view = Active();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument()->GetPathName(), m_folder.File(expected[i].file));
        // macros was opened by File Open with its own template, so only the files opened from
        // error lines are checked for the header template.
        if (view != macros) {
            EXPECT_EQ(view->GetDocument()->GetDocTemplate(), frame.GetHeaderTemplate());
        }
        EXPECT_EQ(view->GetErrorLine(), expected[i].errorLine);
        EXPECT_EQ(LineBackground(*view, expected[i].errorLine), QColor(255, 255, 0));
    }
    // The three included files each have one window; main.asm was never opened.
    EXPECT_EQ(SubWindows(), 3);

    // Files that cannot be read since the build (folders of those names now;
    // as root, mode bits would not keep a file from being read): the
    // reason, once, for a source as for an include.
    Active()->GetParentFrame()->CloseWindow();
    Settle();
    for (const auto& [name, paneLine] :
         {std::pair{"proj/src/io.s43", errors[2]}, std::pair{"proj/src/main.asm", errors[3]}}) {
        SCOPED_TRACE(name);
        m_boxes.Clear();
        const std::string path = m_folder.File(name);
        // Each file is replaced by a folder of the same name. The double-click then gets one
        // message with the system's reason, and the window count stays 2.
        ASSERT_EQ(std::remove(path.c_str()), 0);
        m_folder.MakeFolder(name);
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, PointOfLine(pane, paneLine));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{path + ": Is a directory"});
        EXPECT_EQ(SubWindows(), 2);
    }
}

// Stepping or stopping a run shows the PC's line in its source window, but
// the keyboard stays in the register field, memory window or watch window
// that had it: what is typed there next goes there, not into the source.
TEST_F(EditorFrameTest, AStopLeavesTheKeyboardInTheDebuggingWindowThatHadIt) {
    // Runs three ways of stopping, two Step Into variants and Go then Stop Debugging, with each of
    // three debugging windows holding the focus: nine runs in all.
    CMainFrame& frame = FrameWithProject();
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
    ASSERT_TRUE(WaitForBeeps(1));
    Settle();
    ASSERT_TRUE(frame.GetSimulator().IsImageLoaded());
    frame.GetOutputBar().SelectTab(CMainFrame::kMemoryTab);
    auto memory = frame.GetOutputBar().findChildren<CMemoryView*>();
    frame.GetOutputBar().SelectTab(CMainFrame::kWatchTab);
    auto watch = frame.GetOutputBar().findChildren<CWatchView*>();
    auto* r5 = frame.GetWorkspaceBar().findChild<QLineEdit*>(QStringLiteral("editR5"));
    ASSERT_FALSE(memory.isEmpty());
    ASSERT_FALSE(watch.isEmpty());
    ASSERT_NE(r5, nullptr);
    // Each entry names the widget that holds the keyboard and the tab that shows it. Tab 0 belongs
    // to the workspace bar and the others to the output bar.
    const struct {
        const char* name;
        QWidget* window;
        int tab; // of the bar that holds it
    } windows[] = {{"register field", r5, 0},
                   {"memory window", memory.front(), CMainFrame::kMemoryTab},
                   {"watch window", watch.front(), CMainFrame::kWatchTab}};
    const struct {
        const char* name;
        // When set, all source windows close first, so the stop has to open the PC's window
        // itself.
        bool closeSources; // the PC's window opens anew
        std::function<void()> stop;
    } stops[] = {
        {"Step Into", false, [&] { ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_STEP_INTO)); }},
        {"Step Into, no source window", true,
         [&] { ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_STEP_INTO)); }},
        {"Go, then Stop Debugging", false,
         [&] {
             ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_GO));
             // Waits until Stop is enabled, which shows the run has started, before stopping;
             // afterwards it waits for the run to end.
             ASSERT_TRUE(WaitFor([&] { return frame.IsCommandEnabled(ID_DEBUG_STOP); }));
             ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_STOP));
             ASSERT_TRUE(WaitFor([&] { return !frame.IsRunning(); }));
         }},
    };
    for (const auto& window : windows) {
        for (const auto& stop : stops) {
            SCOPED_TRACE(std::string(window.name) + ", " + stop.name);
            // Closes all source windows.
            if (stop.closeSources)
                for (CSourceWindow* source : frame.GetSourceWindows())
                    source->CloseWindow();
            // Another source window on top, active.
            ASSERT_NE(Open("timer.asm"), nullptr);
            Settle();
            (window.tab == 0 ? frame.GetWorkspaceBar() : frame.GetOutputBar())
                .SelectTab(window.tab);
            // The focus is set as a click would set it, and the loop waits until the widget really
            // has it before stopping.
            window.window->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(WaitFor([&] { return window.window->hasFocus(); }));
            stop.stop();
            Settle();
            EXPECT_TRUE(window.window->hasFocus())
                << "focus in "
                << (QApplication::focusWidget() != nullptr
                        ? QApplication::focusWidget()->metaObject()->className()
                        : "nothing");
            // The PC's line is shown and marked in its window all the same.
            CSourceView* shown = nullptr;
            // Finds a source window whose first view shows a PC line; if several do, the last one
            // found is kept.
            for (CSourceWindow* source : frame.GetSourceWindows())
                if (auto* sourceFrame = dynamic_cast<CSourceFrame*>(source))
                    if (sourceFrame->GetView(0)->GetPCLine() >= 0)
                        shown = sourceFrame->GetView(0);
            ASSERT_NE(shown, nullptr);
            // The bar's first row: a line at the bottom edge may be cut.
            const QImage image = Grab(*shown);
            const int top = shown->GetGlyphPoint(CSourceGlyph(shown->GetPCLine(), 0)).y() -
                            shown->GetScrollPosition().y();
            // Samples the first pixel row of the PC's line, 4 pixels in from the right edge, which
            // must be navy.
            ASSERT_LT(top + 1, image.height());
            EXPECT_EQ(image.pixelColor(image.width() - 4, top + 1), QColor(0, 0, 128));
            // The PC's window must be on top of the MDI stacking order.
            EXPECT_EQ(frame.GetMdiArea()->subWindowList(QMdiArea::StackingOrder).back(),
                      shown->GetParentFrame()->GetSubWindow());
            // What is typed next stays in the debugging window.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Settle();
            EXPECT_FALSE(shown->GetDocument()->IsModified());
            EXPECT_FALSE(frame.GetProject()->IsRebuildRequired());
        }
    }
    EXPECT_TRUE(m_boxes.Messages().empty()) << MessageTexts().front();
}

// After a build marks the PC line, closing, opening or creating a project must clear the navy bar
// from the still-open source window.
TEST_F(EditorFrameTest, ThePCBarGoesWithTheProjectWhoseProgramItMarks) {
    m_folder.MakeFolder("other");
    // A second copy of the example project in "other" gives Project Open a different project to
    // load.
    for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd", "blink.prj"})
        m_folder.WriteFile(std::string("other/") + name, ReadFile(kExample + name));
    CMainFrame& frame = FrameWithProject();
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    // The frame takes ownership of the fake dialogs through the unique_ptr.
    frame.SetProjectDialogs(std::move(dialogs));
    // Builds the open project and gives back the window of the PC's line.
    auto buildAndShowPC = [&]() -> QPointer<CSourceView> {
        const int beeps = m_boxes.Beeps();
        EXPECT_TRUE(frame.ExecuteCommand(ID_PROJECT_REBUILD_ALL));
        EXPECT_TRUE(WaitForBeeps(beeps + 1));
        Settle();
        CSourceView* view = Active();
        EXPECT_NE(view, nullptr);
        if (view != nullptr) {
            EXPECT_EQ(LineBackground(*view, view->GetPCLine()), QColor(0, 0, 128));
        }
        return view;
    };
    const struct {
        const char* name;
        std::function<void()> replace;
    } steps[] = {
        {"Project Close",
         [&] {
             // Answering No keeps the source windows open, so the same view can be checked after
             // the project changes.
             m_boxes.ScriptAnswers({MessageAnswer::No}); // the windows stay
             ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_CLOSE));
             ASSERT_TRUE(frame.OpenProject(m_projectFile));
         }},
        {"Project Open", [&] { ASSERT_TRUE(frame.OpenProject(m_folder.File("other/blink.prj"))); }},
        {"Project New", [&] { (void)frame.NewProject(m_folder.File("other/fresh.prj")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // After Project New the project has no sources to build, so the example project is
        // reopened before the next step.
        if (!frame.GetProject() || frame.GetProject()->GetSourceFileCount() == 0) {
            ASSERT_TRUE(frame.OpenProject(m_projectFile));
        }
        // The QPointer becomes null if the view is deleted, which separates a closed window from a
        // window whose bar was cleared.
        const QPointer<CSourceView> view = buildAndShowPC();
        ASSERT_FALSE(view.isNull());
        const int pcLine = view->GetPCLine();
        ASSERT_GE(pcLine, 0);
        step.replace();
        Settle();
        ASSERT_FALSE(view.isNull()) << "the source window stays open";
        // The PC line is reset to -1 and the former bar line is drawn white again.
        EXPECT_EQ(view->GetPCLine(), -1);
        EXPECT_EQ(LineBackground(*view, pcLine), QColor(255, 255, 255));
    }
}
