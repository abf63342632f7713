// Source windows in an MDI area: splitting into two panes and joining them,
// the view registry the main frame keeps from the views' announcements,
// finding an open file's view, and the question before a modified
// document's last window closes.
#include "tests/frontend/SourceEditorSupport.h"

#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceFrame.h"
#include "platform/MessageHook.h"
#include "tests/support/RunProgram.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QSplitterHandle>

#include <gtest/gtest.h>

#include <string>

using editortest::HostWindow;

namespace {

// Builds a host window holding an 800 by 600 MDI area and writes two source files into a temporary
// folder, so each test starts from a fresh window, area and template.
struct MdiFixture {
    MdiFixture() {
        area = new QMdiArea(&host);
        host.layout()->addWidget(area);
        host.resize(800, 600);
        host.show();
        // Making the host the active window lets focus follow the clicks and key presses, which
        // the status test depends on.
        QApplication::setActiveWindow(&host);
        folder.WriteFile("src/main.asm", "\tMOV R5,R6\n\tRET\n");
        folder.WriteFile("src/other.asm", "other\n");
    }
    CSourceView* Open(const std::string& name) {
        return source.OpenDocumentFile(*area, folder.File(name));
    }
    static void Settle() {
        QApplication::processEvents();
        // processEvents alone does not run deletions posted with deleteLater outside a running
        // event loop, so DeferredDelete is sent explicitly; the second pass handles any events
        // those deletions post.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    testsupport::TemporaryFolder folder;
    HostWindow host;
    QMdiArea* area = nullptr;
    CSourceDocTemplate source{CSourceDocTemplate::Kind::Source};
};

} // namespace

TEST(SourceFrame, SplittingAndJoiningKeepsOneRegistryEntryPerView) {
    MdiFixture f;
    CSourceView* top = f.Open("src/main.asm");
    ASSERT_NE(top, nullptr);
    CSourceFrame* frame = top->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // One open view makes one registry entry, and a document with a single window is titled with
    // the bare file name.
    EXPECT_EQ(f.host.registry.GetSize(), 1);
    EXPECT_EQ(frame->windowTitle(), "main.asm");

    // Split adds a second row showing the same document, so one path now has two registry entries;
    // a second Split is expected to fail.
    ASSERT_TRUE(frame->Split());
    EXPECT_FALSE(frame->Split()) << "two rows at most";
    EXPECT_EQ(frame->GetPaneCount(), 2);
    CSourceView* lower = frame->GetView(1);
    EXPECT_EQ(lower->GetDocument(), top->GetDocument());
    EXPECT_EQ(f.host.registry.GetSize(), 2);
    // With two views for one path, FindView returns the one registered first, the upper pane.
    EXPECT_EQ(f.host.registry.FindView(f.folder.File("src/main.asm")), top) << "registered first";

    // Settle lets the removed pane's deferred deletion finish before the counts are checked,
    // leaving only the upper view registered.
    frame->RemovePane(1);
    MdiFixture::Settle();
    EXPECT_EQ(frame->GetPaneCount(), 1);
    EXPECT_EQ(f.host.registry.GetSize(), 1);
    EXPECT_EQ(f.host.registry.GetAt(0)->GetView(), top);

    // Dragging the bar to the top removes the upper pane.
    ASSERT_TRUE(frame->Split());
    // The lower view is the one expected to survive and become row 0.
    CSourceView* kept = frame->GetView(1);
    auto* splitter = frame->findChild<QSplitter*>();
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint middle = handle->rect().center();
    // Moving 2000 pixels above the handle's centre pushes the bar past the splitter's top, so the
    // upper pane is left no height.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(handle, middle - QPoint(0, 2000));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, 2000));
    MdiFixture::Settle();
    EXPECT_EQ(frame->GetPaneCount(), 1);
    EXPECT_EQ(frame->GetView(0), kept);
    EXPECT_EQ(f.host.registry.GetSize(), 1);
    EXPECT_EQ(f.host.registry.FindView(f.folder.File("src/main.asm")), kept);

    // Closing a split window removes both entries.
    ASSERT_TRUE(frame->Split());
    EXPECT_EQ(f.host.registry.GetSize(), 2);
    // Closing the sub-window takes both panes with it, and after Settle neither view is left in
    // the registry.
    frame->GetSubWindow()->close();
    MdiFixture::Settle();
    EXPECT_EQ(f.host.registry.GetSize(), 0);
}

// The line/column pane shows the caret of the pane that has the focus, from
// the moment a window opens; the program counter's bar shows in every pane.
TEST(SourceFrame, TheStatusFollowsTheFocusedPaneAndThePCBarShowsInEach) {
    MdiFixture f;
    // Thirty lines give room to click rows 3 and 10 and to move down from there.
    std::string text;
    for (int i = 1; i <= 30; ++i)
        text += "\tNOP ; line " + std::to_string(i) + "\n";
    f.folder.WriteFile("src/long.asm", text);
    f.host.Forget();
    CSourceView* top = f.Open("src/long.asm");
    ASSERT_NE(top, nullptr);
    MdiFixture::Settle();
    // Each status message carries the caret line in lParam and the column in wParam, both counted
    // from 1; the test reads the last one recorded.
    auto status = [&f] { return f.host.Of(msg::WM_SET_LINE_COLUMN); };
    // The status must appear from opening alone, before any key or click.
    ASSERT_FALSE(status().empty()) << "shown without a key or a click";
    EXPECT_EQ(status().back().lParam, 1);
    EXPECT_EQ(status().back().wParam, 1u);

    CSourceFrame* frame = top->GetParentFrame();
    ASSERT_TRUE(frame->Split());
    CSourceView* lower = frame->GetView(1);
    // GetGlyphPoint gives document coordinates, so the scroll position is subtracted to get a
    // viewport point; the (1, 2) offset lands inside the glyph rather than on its corner.
    auto click = [](CSourceView* view, int line) {
        const QPoint p = view->GetGlyphPoint(CSourceGlyph(line, 0)) - view->GetScrollPosition();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p + QPoint(1, 2));
        QApplication::processEvents();
    };
    // Trace: the lower click sets that pane's caret to index 2 (Ln 3); the top click sets the top
    // caret to index 9 (Ln 10); two Down keys make it Ln 12, which the focused top pane must
    // report.
    click(lower, 2);
    click(top, 9);
    QTest::keyClick(top, Qt::Key_Down);
    QTest::keyClick(top, Qt::Key_Down);
    EXPECT_EQ(status().back().lParam, 12) << "Ln 12, not the other pane's Ln 3";
    EXPECT_EQ(status().back().wParam, 1u);

    // The line set as 4 reads back as 3 from both panes, since they share one document;
    // UpdateAllViews then clears the mark, which reads as -1.
    top->SetPCLine(4);
    EXPECT_EQ(top->GetPCLine(), 3);
    EXPECT_EQ(lower->GetPCLine(), 3);
    f.host.registry.UpdateAllViews();
    EXPECT_EQ(lower->GetPCLine(), -1);
}

// A pane the bar leaves too low for a line of text goes, at either edge.
TEST(SourceFrame, DraggingTheBarToAnEdgeRemovesThePane) {
    // Eight cases, each edge with margins of 0, 2, 6 and 12 pixels, each in a fresh fixture.
    for (const bool down : {true, false}) {
        for (const int margin : {0, 2, 6, 12}) {
            MdiFixture f;
            CSourceFrame* frame = f.Open("src/main.asm")->GetParentFrame();
            ASSERT_TRUE(frame->Split());
            auto* splitter = frame->findChild<QSplitter*>();
            QSplitterHandle* handle = splitter->handle(1);
            const QPoint from = handle->rect().center();
            // edge is a splitter y coordinate, either margin pixels above the last row or margin
            // pixels below the top; mapFrom turns it into the handle's own coordinates for QTest.
            const int edge = down ? splitter->height() - 1 - margin : margin;
            const QPoint to = handle->mapFrom(splitter, QPoint(from.x(), edge));
            QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
            MdiFixture::Settle();
            // value(1) is used instead of [1], because after the pane goes sizes() may hold one
            // entry only.
            EXPECT_EQ(frame->GetPaneCount(), 1) << (down ? "bottom" : "top") << " edge - " << margin
                                                << ": " << splitter->sizes()[0] << " + "
                                                << splitter->sizes().value(1);
            // Any pane that remains must still be at least kMinPaneSize tall.
            for (int row = 0; row < frame->GetPaneCount(); ++row)
                EXPECT_GE(frame->GetView(row)->viewport()->height(), CSourceFrame::kMinPaneSize);
        }
    }
}

TEST(SourceFrame, TheSplitBoxSplitsWhereItIsLetGo) {
    MdiFixture f;
    CSourceFrame* frame = f.Open("src/main.asm")->GetParentFrame();
    // The split box is looked up by its object name inside the view.
    QWidget* box = frame->GetView(0)->findChild<QWidget*>(QStringLiteral("splitBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    auto* splitter = frame->findChild<QSplitter*>();
    // The release point is splitter point (5, 120) mapped into the box, so letting go there should
    // leave the upper pane about 120 pixels tall, within 2.
    const QPoint release = box->mapFrom(splitter, QPoint(5, 120));
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, release);
    ASSERT_EQ(frame->GetPaneCount(), 2);
    EXPECT_NEAR(splitter->sizes()[0], 120, 2);
    EXPECT_FALSE(box->isVisible()) << "a split window has no split box";
}

TEST(SourceFrame, TheRegistryFindsByExactPathAndClearsEveryMark) {
    MdiFixture f;
    CSourceView* main = f.Open("src/main.asm");
    CSourceView* other = f.Open("src/other.asm");
    CArraySourceViewReference& registry = f.host.registry;
    EXPECT_EQ(registry.FindView(f.folder.File("src/other.asm")), other);
    // Lookup compares the path exactly: a different letter case or the bare file name finds
    // nothing.
    EXPECT_EQ(registry.FindView(f.folder.File("src/MAIN.asm")), nullptr);
    EXPECT_EQ(registry.FindView("main.asm"), nullptr);
    // Adding a view that is already registered returns true but creates no second entry.
    EXPECT_TRUE(registry.AddView(main));
    EXPECT_EQ(registry.GetSize(), 2) << "one entry per view";

    // The main frame's error-line request on an open file reuses its window.
    CSourceView* found = registry.FindView(f.folder.File("src/main.asm"));
    ASSERT_EQ(found, main);
    found->SetErrorLine(2);
    found->ActivateFrame();
    EXPECT_EQ(f.area->activeSubWindow(), main->GetParentFrame()->GetSubWindow());
    // Opening the same file through a path with a "./" segment returns the existing view and opens
    // no further sub-window.
    EXPECT_EQ(f.source.OpenDocumentFile(*f.area, f.folder.File("src/./main.asm")), main);
    EXPECT_EQ(f.area->subWindowList().size(), 2);
    other->SetPCLine(1);
    // UpdateAllViews clears both kinds of mark: the error line on main and the PC line on other.
    registry.UpdateAllViews();
    EXPECT_EQ(main->GetErrorLine(), -1);
    EXPECT_EQ(other->GetPCLine(), -1);
    EXPECT_TRUE(registry.RemoveView(other));
    EXPECT_TRUE(registry.RemoveView(other));
    EXPECT_EQ(registry.GetSize(), 1);
}

TEST(SourceFrame, TheLastWindowOfAModifiedDocumentAsksBeforeClosing) {
    MdiFixture f;
    CSourceView* view = f.Open("src/main.asm");
    CSourceDoc* doc = view->GetDocument();
    // A second window on one document numbers both titles, ":1" and ":2".
    CSourceFrame* second = view->GetParentFrame()->OpenNewWindow(*f.area);
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "main.asm:1");
    EXPECT_EQ(second->windowTitle(), "main.asm:2");
    // The caret starts at the top, so the typed x goes before the first line; the saved file later
    // shows it there.
    QTest::keyClicks(view, QStringLiteral("x"));
    ASSERT_TRUE(doc->IsModified());

    second->GetSubWindow()->close(); // another window remains: no question
    MdiFixture::Settle();
    EXPECT_EQ(f.area->subWindowList().size(), 1);
    // With one window left, the title loses its number again.
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "main.asm");

    QMdiSubWindow* window = view->GetParentFrame()->GetSubWindow();
    platform::RecordingMessageHook boxes;
    const platform::ScopedMessageHook scope(boxes);
    // The scripted answers are used in order: Cancel for the first close, Save for the second.
    boxes.ScriptAnswers({platform::MessageAnswer::Cancel, platform::MessageAnswer::Save});
    window->close();
    MdiFixture::Settle();
    // The first close asks exactly once, offering Save, Discard and Cancel, and Cancel keeps the
    // window open.
    ASSERT_EQ(boxes.Questions().size(), 1u);
    EXPECT_EQ(boxes.Questions()[0].text, "Save changes to " + f.folder.File("src/main.asm") + "?");
    EXPECT_EQ(boxes.Questions()[0].buttons, platform::MessageButtons::SaveDiscardCancel);
    EXPECT_EQ(f.area->subWindowList().size(), 1) << "cancelled";

    // The second close gets Save: the window goes and the file holds the typed x ahead of the
    // original text.
    window->close();
    MdiFixture::Settle();
    EXPECT_EQ(f.area->subWindowList().size(), 0);
    EXPECT_EQ(f.folder.ReadFile("src/main.asm"), "x\tMOV R5,R6\n\tRET\n");
}
