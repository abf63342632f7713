// What the source view shows, probed on grabs of the real window: the font,
// comment colour, selection, the program-counter and error bars, tabs and
// the 512-character cap.
#include "tests/frontend/SourceEditorSupport.h"

#include "frontend/editor/SourceViewMetrics.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::MakeDocument;
using editortest::ViewFixture;

namespace {

QImage Grab(CSourceView& view) {
    // The viewport's own grab is converted to RGB32 so that pixelColor reads plain RGB values that
    // the checks can compare directly.
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixel classes inside a rectangle of the grab.
struct Ink {
    // A pixel can fall into no class. Green needs green >= 100 and dark needs green < 70, so no
    // pixel counts as both.
    int green = 0; // drawn in the comment colour
    int dark = 0;  // drawn in black
    int light = 0; // drawn in white
    // Every pixel examined, so a test can require that all of them are light.
    int total = 0;
};

Ink Inspect(const QImage& image, const QRect& area) {
    Ink ink;
    // bottom() and right() of a QRect are its last pixel row and column inside, so the <= loops
    // cover the whole rectangle.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ++ink.total;
            if (c.green() >= 100 && c.red() < 70 && c.blue() < 70)
                ++ink.green;
            if (c.red() < 70 && c.green() < 70 && c.blue() < 70)
                ++ink.dark;
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                ++ink.light;
        }
    }
    return ink;
}

// The cells of columns first to last (display columns) of a line, in window pixels.
QRect Cells(const CSourceView& view, int line, int first, int last) {
    // Every cell is taken as one space wide, which relies on the fixed-width font checked below.
    // Example: columns 4 to 12 start at leftMargin + 4 spaces and are 9 spaces wide, both shifted
    // by the current scroll.
    const CSourceViewMetrics& m = view.Metrics();
    const QPoint scroll = view.GetScrollPosition();
    const int space = m.CharWidth(' ');
    return QRect(m.leftMargin + first * space - scroll.x(), line * m.lineHeight - scroll.y(),
                 (last - first + 1) * space, m.lineHeight);
}

} // namespace

TEST(SourceViewDrawing, TheEditorFontResolvesByName) {
    // The font must be installed for the view's metrics to resolve to it; equal widths for 'i' and
    // 'M' confirm fixed-width cells.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans Mono"))).family(),
              QStringLiteral("DejaVu Sans Mono"));
    ViewFixture f(MakeDocument({"x"}));
    EXPECT_EQ(QFontInfo(f.view->Metrics().font).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f.view->Metrics().CharWidth('i'), f.view->Metrics().CharWidth('M'));
}

TEST(SourceViewDrawing, CommentsAreGreenAndCodeBlack) {
    ViewFixture f(MakeDocument({"\tMOV R5,R6 ; copy", "* all comment", "plain * star"}));
    f.view->MoveCaretTo(2, 12);
    const QImage image = Grab(*f.view);
    const Ink code = Inspect(image, Cells(*f.view, 0, 4, 12));
    const Ink comment = Inspect(image, Cells(*f.view, 0, 15, 20));
    EXPECT_GT(code.dark, 10);
    EXPECT_EQ(code.green, 0);
    EXPECT_GT(comment.green, 10);
    EXPECT_EQ(comment.dark, 0);
    EXPECT_GT(Inspect(image, Cells(*f.view, 1, 0, 12)).green, 10);
    EXPECT_EQ(Inspect(image, Cells(*f.view, 2, 0, 11)).green, 0);
}

// A UTF-8 sequence is drawn as the one character it is, in one cell; a
// byte that is no part of one stays a cell of its own.
TEST(SourceViewDrawing, AUtf8SequenceIsOneCharacterCell) {
    ViewFixture f(MakeDocument({"\xE2\x82\xAC" "x", "\xE2\x82" "x"}));
    f.view->MoveCaretTo(1, 3);
    const CSourceViewMetrics& m = f.view->Metrics();
    EXPECT_EQ(f.view->GetGlyphPoint(CSourceGlyph(0, 1)).x(), m.leftMargin + m.CharWidth('x'));
    EXPECT_EQ(f.view->GetGlyphPoint(CSourceGlyph(1, 2)).x(), m.leftMargin + 2 * m.CharWidth('x'));
    const QImage image = Grab(*f.view);
    EXPECT_GT(Inspect(image, Cells(*f.view, 0, 0, 0)).dark, 5) << "the euro sign";
    EXPECT_GT(Inspect(image, Cells(*f.view, 0, 1, 1)).dark, 5) << "x right after it";
    EXPECT_EQ(Inspect(image, Cells(*f.view, 0, 2, 3)).dark, 0) << "nothing after x";
    // The euro sign's own picture, beside what its bytes would show one by one.
    QImage euro(m.CharWidth('x'), m.lineHeight, QImage::Format_RGB32);
    euro.fill(Qt::white);
    {
        QPainter painter(&euro);
        painter.setFont(m.font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, m.ascent), QString(QChar(0x20AC)));
    }
    EXPECT_NEAR(Inspect(image, Cells(*f.view, 0, 0, 0)).dark, Inspect(euro, euro.rect()).dark, 3);
    EXPECT_GT(Inspect(image, Cells(*f.view, 1, 2, 2)).dark, 5) << "x after two lone bytes";
}

TEST(SourceViewDrawing, ErrorBarWinsOverThePCBar) {
    ViewFixture f(MakeDocument({"first", "MOV R5,R6 ; go", "third"}));
    f.view->MoveCaretTo(2, 0);
    CSourceView& view = *f.view;
    const int lineHeight = view.Metrics().lineHeight;
    // Four pixels inside the right edge lies past any text, so only the background or bar colour
    // is read there.
    const int right = view.viewport()->width() - 4;
    // The setters count lines from 1, so 2 marks the second row. Its middle, at lineHeight +
    // lineHeight / 2, turns navy, and the first row stays white.
    view.SetPCLine(2);
    QImage image = Grab(view);
    EXPECT_EQ(image.pixelColor(right, lineHeight + lineHeight / 2), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(right, lineHeight / 2), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(view.Metrics().leftMargin - 3, lineHeight + 3),
              QColor(255, 255, 255))
        << "the bar starts at the left margin";
    // On the PC line the text, comment included, is drawn light on the navy bar, so no green is
    // found.
    const Ink pcText = Inspect(image, Cells(view, 1, 0, 13));
    EXPECT_GT(pcText.light, 10);
    EXPECT_EQ(pcText.green, 0) << "comment text on the PC line is white";

    view.SetErrorLine(2);
    image = Grab(view);
    // With both marks on the same line the error colour, yellow, shows, and the text is drawn dark
    // again.
    EXPECT_EQ(image.pixelColor(right, lineHeight + lineHeight / 2), QColor(255, 255, 0));
    EXPECT_GT(Inspect(image, Cells(view, 1, 0, 8)).dark, 10);

    view.ClearMarks();
    image = Grab(view);
    EXPECT_EQ(image.pixelColor(right, lineHeight + lineHeight / 2), QColor(255, 255, 255));
}

TEST(SourceViewDrawing, SelectionIsWhiteOnBlackOverTheCharactersOnly) {
    ViewFixture f(MakeDocument({"MOV R5,R6", "next line"}));
    CSourceView& view = *f.view;
    view.SetPCLine(1);
    view.MoveCaretTo(0, 4);
    // The selection runs from (0,4) to (1,4), with the PC bar on the first line.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // (0,4) to (1,4)
    const QImage image = Grab(view);
    const int lineHeight = view.Metrics().lineHeight;
    // Cells 5 to 8 lie inside "MOV R5,R6", so they are selected. Their bottom-left pixel reads
    // black background, and the characters add light pixels.
    const QRect selected = Cells(view, 0, 5, 8);
    EXPECT_EQ(image.pixelColor(selected.left() + 1, selected.bottom()), QColor(0, 0, 0));
    EXPECT_GT(Inspect(image, selected).light, 5);
    EXPECT_EQ(image.pixelColor(Cells(view, 0, 12, 12).center()), QColor(0, 0, 128))
        << "past the end of the line the PC bar shows, not the selection";
    const QRect nextSelected = Cells(view, 1, 1, 2);
    EXPECT_EQ(image.pixelColor(nextSelected.left() + 1, nextSelected.bottom()), QColor(0, 0, 0));
    const QRect unselected = Cells(view, 1, 6, 7);
    EXPECT_EQ(image.pixelColor(unselected.left() + 1, unselected.bottom()), QColor(255, 255, 255));
    // Row 2 has no text, so a pixel near its left edge stays white.
    EXPECT_EQ(image.pixelColor(5, 2 * lineHeight + 3), QColor(255, 255, 255));
}

TEST(SourceViewDrawing, TabsReachTheNextStopAndLinesStopAt512Characters) {
    ViewFixture f(MakeDocument({"\tA\tB", "abc\tX", std::string(600, 'M')}));
    CSourceView& view = *f.view;
    const int space = view.Metrics().CharWidth(' ');
    const int margin = view.Metrics().leftMargin;
    // Tab stops are every 4 cells. In "\tA\tB", 'A' (character 1) is at cell 4 and 'B' (character
    // 3) at cell 8. In "abc\tX" the tab fills only cell 3, so 'X' (character 4) is at cell 4.
    EXPECT_EQ(view.GetGlyphPoint(CSourceGlyph(0, 1)).x(), margin + 4 * space);
    EXPECT_EQ(view.GetGlyphPoint(CSourceGlyph(0, 3)).x(), margin + 8 * space);
    EXPECT_EQ(view.GetGlyphPoint(CSourceGlyph(1, 4)).x(), margin + 4 * space);
    EXPECT_EQ(view.GetDisplayColumn("abc\t"), 4);
    view.MoveCaretTo(2, 0);
    QImage image = Grab(view);
    // Cells 0 to 3 and 5 to 7 are covered by the tabs and drawn blank; only cells 4 and 8 carry
    // ink.
    EXPECT_EQ(Inspect(image, Cells(view, 0, 0, 3)).dark, 0);
    EXPECT_GT(Inspect(image, Cells(view, 0, 4, 4)).dark, 3);
    EXPECT_EQ(Inspect(image, Cells(view, 0, 5, 7)).dark, 0);
    EXPECT_GT(Inspect(image, Cells(view, 0, 8, 8)).dark, 3);

    view.horizontalScrollBar()->setValue(margin + 490 * space);
    image = Grab(view);
    EXPECT_GT(Inspect(image, Cells(view, 2, 500, 511)).dark, 20);
    EXPECT_EQ(Inspect(image, Cells(view, 2, 512, 530)).dark, 0);
}

TEST(SourceViewDrawing, AShortDocumentLeavesTheRestWhite) {
    ViewFixture f(MakeDocument({"one", "two", "three"}));
    const QImage image = Grab(*f.view);
    const int lineHeight = f.view->Metrics().lineHeight;
    // Three lines fill rows 0 to 2, so every pixel from 3 * lineHeight down must be light.
    const QRect below(0, 3 * lineHeight, image.width(), image.height() - 3 * lineHeight);
    const Ink ink = Inspect(image, below);
    EXPECT_EQ(ink.light, ink.total);
}

TEST(SourceViewDrawing, MarksScrollIntoViewAndAnEditRemovesThem) {
    std::vector<std::string> lines(400, "text");
    ViewFixture f(MakeDocument(lines));
    CSourceView& view = *f.view;
    const int lineHeight = view.Metrics().lineHeight;
    view.SetErrorLine(300);
    // The setter counts from 1 and the getter from 0, so 300 is stored as 299. The view then
    // scrolls so that this row lies in view, near the middle.
    EXPECT_EQ(view.GetErrorLine(), 299);
    const int top = view.GetScrollPosition().y();
    EXPECT_LE(top, 299 * lineHeight);
    EXPECT_GE(top + view.viewport()->height(), 300 * lineHeight);
    EXPECT_NEAR(299 * lineHeight - top, view.viewport()->height() / 2, lineHeight)
        << "the line comes to the middle";
    view.SetErrorLine(1);
    EXPECT_EQ(view.GetScrollPosition().y(), 0);
    view.SetPCLine(2);
    f.Type("x");
    // Any edit removes both marks, and the getters then report -1.
    EXPECT_EQ(view.GetErrorLine(), -1);
    EXPECT_EQ(view.GetPCLine(), -1);

    // A line whose top is the window's bottom edge is out of sight too.
    const int rows = view.viewport()->height() / lineHeight;
    view.verticalScrollBar()->setValue(0);
    // The top of this row is at the viewport's height. It touches the bottom edge only when the
    // height is a whole number of lines, so only then must it count as out of sight and cause a
    // scroll.
    view.ScrollToGlyph(CSourceGlyph(view.viewport()->height() / lineHeight, 0));
    if (view.viewport()->height() % lineHeight == 0) {
        EXPECT_GT(view.GetScrollPosition().y(), 0);
    }
    view.verticalScrollBar()->setValue(0);
    view.ScrollToGlyph(CSourceGlyph(rows - 1, 0));
    // rows - 1 is the last line that fits whole, so asking for it leaves the scroll at 0.
    EXPECT_EQ(view.GetScrollPosition().y(), 0) << "a line inside stays where it is";
}

// Run to Cursor to a line cut by the bottom edge: the PC bar is scrolled
// wholly into view, not left cut at the edge.
TEST(SourceViewDrawing, ThePCBarIsShownWholeAtTheBottomEdge) {
    std::vector<std::string> lines(100, "text");
    ViewFixture f(MakeDocument(lines));
    CSourceView& view = *f.view;
    const int lineHeight = view.Metrics().lineHeight;
    const int rows = 8;
    // The viewport is made eight and a half lines high; the host is resized at most four times
    // until the viewport has that height.
    const int height = rows * lineHeight + lineHeight / 2;
    for (int pass = 0; pass < 4 && view.viewport()->height() != height; ++pass)
        f.host.resize(f.host.width(), f.host.height() + height - view.viewport()->height());
    ASSERT_EQ(view.viewport()->height(), height);
    // The setter counts from 1, so this marks row 8, which starts at 8 * lineHeight: inside the
    // window, but its lower half is beyond the bottom.
    view.SetPCLine(rows + 1); // its top is in view, its lower half is not
    // The row's top in window coordinates after the scroll; the row must now lie wholly between 0
    // and the height.
    const int top = rows * lineHeight - view.GetScrollPosition().y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + lineHeight, height);
    const QImage image = Grab(view);
    const int x = view.viewport()->width() - 4;
    int navy = 0;
    // Navy pixels are counted down a column near the right edge. The bar is exactly lineHeight
    // rows only if none of it is cut off.
    for (int y = 0; y < image.height(); ++y)
        navy += image.pixelColor(x, y) == QColor(0, 0, 128) ? 1 : 0;
    EXPECT_EQ(navy, lineHeight) << "the whole bar shows";

    // A marked line wholly in view stays where it is.
    const int scroll = view.GetScrollPosition().y();
    view.SetPCLine(rows + 2);
    EXPECT_EQ(view.GetScrollPosition().y(), scroll);
}
