// The line-scrolling view's geometry: scroll bars and their limits, hit
// tests, keeping a line in view, the wheel, which rows a paint and a printed
// page draw.
#include "frontend/debug/LineScrollView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what each paint drew.
class RecordingView final : public CLineScrollView {
public:
    struct Row {
        int line;
        int y;
    };
    std::vector<Row> textRows;
    std::vector<int> gutterLines;
    int corners = 0;
    int headers = 0;

    void Clear() {
        textRows.clear();
        gutterLines.clear();
        corners = headers = 0;
    }

protected:
    void DrawCorner(QPainter& painter, const QRect& rect) override {
        ++corners;
        CLineScrollView::DrawCorner(painter, rect);
    }
    void DrawHeader(QPainter& painter, const QRect& rect) override {
        ++headers;
        CLineScrollView::DrawHeader(painter, rect);
    }
    void DrawGutterLine(QPainter& painter, const QRect& rect, int line) override {
        gutterLines.push_back(line);
        CLineScrollView::DrawGutterLine(painter, rect, line);
    }
    void DrawTextLine(QPainter& painter, const QRect& rect, int line) override {
        textRows.push_back({line, int(painter.transform().dy())});
        CLineScrollView::DrawTextLine(painter, rect, line);
    }
};

// A view whose text area is 200 x 200: 10 lines of 20 pixels below a 30-pixel header.
class LineScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.SetGutterWidth(20);
        view.SetLineHeight(20);
        view.SetHeaderHeight(30);
        view.SetTotalWidth(100);
        view.resize(220, 230);
        view.show();
    }
    // Wheel turns as the window system delivers them.
    bool Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(50, 50);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
        return event.isAccepted();
    }

    RecordingView view;
};

} // namespace

TEST_F(LineScrollViewTest, TheBarsShowOnlyWhenTheContentDoesNotFit) {
    view.SetLineCount(10);
    EXPECT_EQ(view.GetPageLines(), 10);
    EXPECT_FALSE(view.IsVertBarShown());
    view.SetFirstLine(3);
    EXPECT_EQ(view.GetFirstLine(), 0);
    EXPECT_FALSE(view.IsHorzBarShown());
    EXPECT_EQ(view.GetHorzOffset(), 0);

    view.SetLineCount(25);
    ASSERT_TRUE(view.IsVertBarShown());
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    const int page = view.GetPageLines();
    EXPECT_EQ(page, view.GetTextRect().height() / 20);
    // The last line can come up to the top of the last page, one line past.
    EXPECT_EQ(view.GetLineLimit(), 25 - page + 1);
    view.SetFirstLine(100);
    EXPECT_EQ(view.GetFirstLine(), view.GetLineLimit());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.GetFirstLine());
    view.SetFirstLine(-5);
    EXPECT_EQ(view.GetFirstLine(), 0);

    view.SetTotalWidth(1000);
    ASSERT_TRUE(view.IsHorzBarShown());
    EXPECT_EQ(view.GetHorzLimit(), 1000 - view.GetPageWidth() + 1);
    view.SetHorzOffset(5000);
    EXPECT_EQ(view.GetHorzOffset(), view.GetHorzLimit());
    // Content that fits again resets the positions.
    view.SetTotalWidth(50);
    view.SetLineCount(2);
    EXPECT_FALSE(view.IsHorzBarShown());
    EXPECT_FALSE(view.IsVertBarShown());
    EXPECT_EQ(view.GetHorzOffset(), 0);
    EXPECT_EQ(view.GetFirstLine(), 0);
}

TEST_F(LineScrollViewTest, HitTestsNameTheRegionAndTheLine) {
    view.SetLineCount(100);
    view.SetFirstLine(7);
    struct Case {
        QPoint point;
        uint32_t area;
        QPoint pos;
        int line;
    };
    const Case cases[] = {
        {{5, 5}, CLineScrollView::kAreaCorner, {5, 5}, -1},
        {{25, 5}, CLineScrollView::kAreaHeader, {5, 5}, -1},
        {{5, 75}, CLineScrollView::kAreaGutter, {5, 45}, 9},
        {{60, 30}, CLineScrollView::kAreaText, {40, 0}, 7},
        {{60, 2000}, CLineScrollView::kAreaText, {40, 1970}, 7 + 1970 / 20}, // past the last line
    };
    for (const Case& c : cases) {
        QPoint pos;
        uint32_t area = 0;
        int line = 0;
        view.HitTest(c.point, pos, area, line);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(LineScrollViewTest, EnsureLineVisibleScrollsOnlyWhenTheLineIsOutOfView) {
    view.SetLineCount(100);
    const int page = view.GetPageLines();
    EXPECT_FALSE(view.EnsureLineVisible(page - 2));
    EXPECT_EQ(view.GetFirstLine(), 0);
    // The line just below the last whole line in view: one line.
    EXPECT_TRUE(view.EnsureLineVisible(page));
    EXPECT_EQ(view.GetFirstLine(), 1);
    EXPECT_TRUE(view.EnsureLineVisible(50));
    EXPECT_EQ(view.GetFirstLine(), 50 - page + 1);
    EXPECT_TRUE(view.EnsureLineVisible(3));
    EXPECT_EQ(view.GetFirstLine(), 3);
}

TEST_F(LineScrollViewTest, TheWheelScrollsThreeLinesANotchAndAddsUpSmallTurns) {
    view.SetLineCount(100);
    view.SetFirstLine(20);
    EXPECT_TRUE(Wheel(-120));
    EXPECT_EQ(view.GetFirstLine(), 23);
    EXPECT_TRUE(Wheel(120));
    EXPECT_EQ(view.GetFirstLine(), 20);
    // A third of a notch is one line, not a page.
    Wheel(40);
    EXPECT_EQ(view.GetFirstLine(), 19);
    // Smaller turns wait until they make a line.
    Wheel(-15);
    Wheel(-15);
    EXPECT_EQ(view.GetFirstLine(), 19);
    Wheel(-15);
    EXPECT_EQ(view.GetFirstLine(), 20);
    // Turning back starts afresh.
    Wheel(-30);
    Wheel(30);
    EXPECT_EQ(view.GetFirstLine(), 20);
    // Zooming and sideways turns are not the view's.
    EXPECT_FALSE(Wheel(-120, Qt::ControlModifier));
    EXPECT_FALSE(Wheel(-120, Qt::ShiftModifier));
    EXPECT_EQ(view.GetFirstLine(), 20);
    // Down moves at most a page.
    view.resize(220, 30 + 2 * 20 + (view.height() - view.viewport()->height()));
    ASSERT_EQ(view.GetPageLines(), 2);
    Wheel(-120);
    EXPECT_EQ(view.GetFirstLine(), 22);
    // At the end nothing moves.
    view.SetFirstLine(view.GetLineLimit());
    EXPECT_FALSE(view.DoMouseWheel(-120));
}

TEST_F(LineScrollViewTest, APaintDrawsEveryRowThatShows) {
    view.SetLineCount(100);
    view.SetFirstLine(4);
    struct Case {
        int clientHeight;
        int header;
        int rows;
    };
    const Case cases[] = {
        {10, 30, 0}, // no room below the header
        {55, 30, 2}, // the second row partly
        {40, 0, 2},  // no header: rows start at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        view.SetHeaderHeight(c.header);
        view.resize(220, c.clientHeight + (view.height() - view.viewport()->height()));
        ASSERT_EQ(view.viewport()->height(), c.clientHeight);
        view.SetFirstLine(4);
        view.Clear();
        (void)view.grab();
        ASSERT_EQ(view.textRows.size(), std::size_t(c.rows));
        EXPECT_EQ(view.gutterLines.size(), std::size_t(c.rows));
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_EQ(view.textRows[std::size_t(i)].line, view.GetFirstLine() + i);
            EXPECT_EQ(view.textRows[std::size_t(i)].y, c.header + 20 * i);
        }
        EXPECT_EQ(view.corners, c.header != 0 ? 1 : 0);
        EXPECT_EQ(view.headers, c.header != 0 ? 1 : 0);
    }
}

TEST_F(LineScrollViewTest, PrintedPagesFollowEachOtherAndHoldAtLeastOneLine) {
    view.SetLineCount(27);
    struct Case {
        int pageHeight;
        int linesPerPage;
        int pages;
    };
    const Case cases[] = {
        {200, 9, 3}, // rounded up, no empty last page
        {210, 9, 3},
        {30, 1, 27}, // shorter than two lines
        {5, 1, 27},
    };
    for (const Case& c : cases) {
        const CLineScrollView::PrintLayout layout = view.GetPrintLayout(c.pageHeight);
        EXPECT_EQ(layout.linesPerPage, c.linesPerPage) << c.pageHeight;
        EXPECT_EQ(layout.pages, c.pages) << c.pageHeight;
    }
    // Page p begins with row (p - 1) x lines per page, wherever the view is scrolled.
    view.SetFirstLine(5);
    const CLineScrollView::PrintLayout layout = view.GetPrintLayout(200);
    QImage paper(400, 200, QImage::Format_RGB32);
    for (int page = 1; page <= layout.pages; ++page) {
        view.Clear();
        QPainter painter(&paper);
        view.PrintPage(painter, paper.rect(), page, layout);
        ASSERT_EQ(view.textRows.size(), std::size_t(layout.linesPerPage));
        EXPECT_EQ(view.textRows.front().line, (page - 1) * layout.linesPerPage);
    }
}
