// Where the main frame's windows open: new source windows cascade inside the
// middle area, and the frame's first size shows the register panel and
// enough lines of the output pane.
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceFrame.h"
#include "frontend/editor/SourceView.h"
#include "frontend/kit/CommandIds.h"
#include "tests/frontend/ShellFixture.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <array>

using namespace shelltest;

namespace {

class WindowPlacementTest : public ShellTest {
protected:
    // Opens a source file from the project folder through the source or header template, whichever
    // suits it best, and returns its sub-window, or null when no view was made.
    QMdiSubWindow* Open(const std::string& name) {
        CSourceView* view = CSourceDocTemplate::OpenWithBestTemplate(
            std::array{m_frame->GetSourceTemplate(), m_frame->GetHeaderTemplate()},
            *m_frame->GetMdiArea(), m_folder.File("proj/" + name));
        EXPECT_NE(view, nullptr) << name;
        return view != nullptr ? view->GetParentFrame()->GetSubWindow() : nullptr;
    }
};

} // namespace

TEST_F(WindowPlacementTest, NewSourceWindowsCascadeWhollyInsideTheAreaAndWrapAtItsEdge) {
    // Twelve one-instruction sources, enough cascade steps to cross an edge of the area.
    for (int i = 0; i < 12; ++i)
        m_folder.WriteFile("proj/s" + std::to_string(i) + ".asm", "            nop\n");
    CMainFrame& frame = MakeFrame();
    QMdiArea& area = *frame.GetMdiArea();
    const QRect inside = area.viewport()->rect();
    // Every new source window is three quarters of the viewport's width and height.
    const QSize size(inside.width() * 3 / 4, inside.height() * 3 / 4);

    std::vector<QRect> places;
    for (int i = 0; i < 12; ++i) {
        QMdiSubWindow* sub = Open("s" + std::to_string(i) + ".asm");
        ASSERT_NE(sub, nullptr);
        // Letting events run before reading the geometry picks up where the area finally placed
        // the window.
        QCoreApplication::processEvents();
        places.push_back(sub->geometry());
    }
    // The cascade step is the style's title-bar height for a sub-window.
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                               area.subWindowList().front());
    ASSERT_GT(step, 0);
    EXPECT_EQ(places[0].topLeft(), QPoint(0, 0));
    bool wrapped = false;
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(inside.contains(places[i])) << places[i].x() << "," << places[i].y();
        EXPECT_EQ(places[i].size(), size);
        if (i == 0)
            continue;
        // Each window should sit one step right and down from the previous one. If that would push
        // its right or bottom edge past the viewport, it returns to (0, 0). With a viewport 400
        // high, a 300-high window fits only while its top stays at or below 100.
        const QPoint next = places[i - 1].topLeft() + QPoint(step, step);
        if (next.x() + size.width() <= inside.width() &&
            next.y() + size.height() <= inside.height()) {
            EXPECT_EQ(places[i].topLeft(), next);
        } else {
            EXPECT_EQ(places[i].topLeft(), QPoint(0, 0));
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped) << "twelve steps cross an edge";

    // A window the user moved to the right edge: the next one starts again
    // at the top left rather than past the edge.
    QMdiSubWindow* moved = area.subWindowList(QMdiArea::CreationOrder).back();
    // The window now reaches two thirds of its width past the right edge, so stepping on from it
    // cannot fit.
    moved->move(inside.width() - size.width() / 3, 10);
    QMdiSubWindow* next = Open("blink.asm");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->geometry(), QRect(QPoint(0, 0), size));

    // Window > New Window cascades from the window it copies.
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_WINDOW_NEW));
    QMdiSubWindow* copy = area.subWindowList(QMdiArea::CreationOrder).back();
    ASSERT_NE(copy, next);
    EXPECT_EQ(copy->geometry(), QRect(QPoint(step, step), size));
}

TEST_F(WindowPlacementTest, TheFirstSizeShowsTheRegisterPanelAndEightOutputLines) {
    // The frame is created directly, so it gets its first size rather than one from a stored
    // layout.
    auto frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->Create());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QCoreApplication::processEvents();

    const QRect screen = frame->screen()->availableGeometry();
    EXPECT_LE(frame->frameGeometry().width(), screen.width());
    EXPECT_LE(frame->frameGeometry().height(), screen.height());
    // At least eight whole lines of the output pane.
    COutputCtrl& pane = *frame->GetOutput();
    ASSERT_TRUE(pane.isVisible());
    // lineSpacing is the height of a full line, including leading, so eight of them mean eight
    // whole lines.
    const int lineHeight = QFontMetrics(pane.font()).lineSpacing();
    EXPECT_GE(pane.viewport()->height(), 8 * lineHeight)
        << pane.viewport()->height() << " pixels of lines " << lineHeight << " high";
    // The whole register panel: every field inside its page.
    QWidget& registers = *frame->GetWorkspaceBar().GetTabCtrl().widget(0);
    ASSERT_TRUE(registers.isVisible());
    // childrenRect spans every field of the register page, so containment means none is clipped.
    const QRect fields = registers.childrenRect();
    EXPECT_TRUE(registers.rect().contains(fields))
        << "page " << registers.width() << "x" << registers.height() << ", fields to "
        << fields.right() << "," << fields.bottom();
    // Even with the register panel shown, the middle area must stay wider than 200 pixels.
    EXPECT_GT(frame->GetMdiArea()->viewport()->width(), 200)
        << "frame " << frame->width() << ", workspace bar " << frame->GetWorkspaceBar().width();
    frame->close();
}
