#pragma once
// The view base of the memory and watch windows: a list of equally high
// lines in four regions, painted with QPainter:
//   the corner   top left, gutter width by header height;
//   the header   a strip along the top that scrolls sideways with the text
//                but never up or down;
//   the gutter   a column along the left that scrolls up and down with the
//                lines but never sideways;
//   the text     the rest, scrolled by whole lines and sideways by pixels.
// The class knows nothing of what the lines hold: a derived view draws the
// regions and sets the geometry from its font. Client coordinates are the
// viewport's. Text-area coordinates start at the text area's top left with
// the horizontal offset added to x (a position in the content); their y
// does not include the vertical scroll.
//
// The view answers the frame's Print and Print Preview while it has the
// focus: every line, in pages of whole rows.
#include "frontend/kit/CommandTarget.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include <cstdint>

class QPainter;
class QPrinter;

class CLineScrollView : public QAbstractScrollArea, public CCommandTarget {
    Q_OBJECT
public:
    // Area codes of HitTest.
    static constexpr uint32_t kAreaText = 1;
    static constexpr uint32_t kAreaGutter = 2;
    static constexpr uint32_t kAreaCorner = 4;
    static constexpr uint32_t kAreaHeader = 8;
    // Lines 3 per wheel notch of 120.
    static constexpr int kWheelDeltaPerLine = 40;

    struct PrintLayout {
        int linesPerPage = 1;
        int pages = 1;
    };

    explicit CLineScrollView(QWidget* parent = nullptr);
    ~CLineScrollView() override;

    // The font of the memory and watch views, asked for by name, its size
    // taken from the application's font.
    static QFont ViewFont();

    // Each setter stores its value and brings the scroll bars up to date.
    void SetGutterWidth(int width);
    int GetGutterWidth() const { return m_gutterWidth; }
    // Heights below 1 are refused.
    void SetLineHeight(int height);
    int GetLineHeight() const { return m_lineHeight; }
    // 0: no corner and no header.
    void SetHeaderHeight(int height);
    int GetHeaderHeight() const { return m_headerHeight; }
    void SetLineCount(int count);
    int GetLineCount() const { return m_lineCount; }
    void SetTotalWidth(int width);
    int GetTotalWidth() const { return m_totalWidth; }
    void SetHorzStep(int step);
    int GetHorzStep() const { return m_horzStep; }

    // Clamped to 0 ... the scroll limit.
    void SetFirstLine(int line);
    int GetFirstLine() const { return m_firstLine; }
    void SetHorzOffset(int x);
    int GetHorzOffset() const { return m_horzOffset; }
    // Whole lines that fit in the text area, and its width.
    int GetPageLines() const { return m_pageSize.height(); }
    int GetPageWidth() const { return m_pageSize.width(); }
    // The greatest first line and horizontal offset (0 while the bar is hidden).
    int GetLineLimit() const;
    int GetHorzLimit() const;
    bool IsVertBarShown() const { return m_vertShown; }
    bool IsHorzBarShown() const { return m_horzShown; }

    // Repaint after the content moved by n lines (positive: down) or dx pixels.
    void ScrollLines(int n);
    void ScrollPixels(int dx);
    // False when the line (or the text-area x) already lay in view and
    // nothing was set; true when a position was set.
    bool EnsureLineVisible(int line);
    bool EnsureColumnVisible(int x);

    QRect GetTextRect() const;
    // pos in the area's own coordinates; line is -1 in the corner and the
    // header and may lie past the line count.
    void HitTest(const QPoint& point, QPoint& pos, uint32_t& area, int& line) const;
    // Text-area point to client, in place; outside is true when it lies left
    // of or above the text area. True when it lies in the client rectangle.
    bool TextToClient(QPoint& point, bool& outside) const;
    // Text-area y of a line.
    int LineToY(int line) const;

    virtual void UpdateScrollBars();
    // Moves by (pixels, lines) within the limits; directions whose bar is
    // hidden are dropped. False when nothing moved.
    bool OnScrollBy(const QSize& scroll, bool doScroll = true);
    // A wheel turn: deltas are summed until they make whole lines. Down
    // moves at most a page.
    bool DoMouseWheel(int delta);

    // Measures of the view font (after the derived view took it).
    int GetCharWidth() const { return m_charWidth; }
    int GetCharHeight() const { return m_charHeight; }

    // Prints every page: rows of lines per page from the first line.
    bool Print(QPrinter& printer);
    // Pages for a printable height in screen pixels.
    PrintLayout GetPrintLayout(int pageHeight) const;
    // Paints one page (1-based) into a page rectangle in screen pixels.
    void PrintPage(QPainter& painter, const QRect& page, int pageNumber, const PrintLayout& layout);

    // File Print (the print dialog, then Print) and Print Preview.
    bool UpdateCommand(unsigned id, bool& enabled, bool& checked) override;
    bool OnCommand(unsigned id) override;
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    // Each fills its rectangle with the region's colour and leaves it as the
    // painter's background; a derived view calls it first and draws on it.
    // The text strip's rectangle starts at the horizontal offset.
    virtual void DrawCorner(QPainter& painter, const QRect& rect);
    virtual void DrawHeader(QPainter& painter, const QRect& rect);
    virtual void DrawGutterLine(QPainter& painter, const QRect& rect, int line);
    virtual void DrawTextLine(QPainter& painter, const QRect& rect, int line);
    virtual Qt::CursorShape CursorAt(const QPoint& point) const;

    // The four regions of a client rectangle, rows from firstLine (at most
    // maxRows of them; -1: as many as show).
    void PaintRegions(QPainter& painter, const QRect& client, int firstLine, int horzOffset,
                      int maxRows = -1);
    bool IsPrinting() const { return m_printing; }
    // The view takes the view font and its measures (the width of "C").
    void TakeViewFont();
    // A raised bottom edge: black on the last pixel row, white above it.
    static void DrawBottomEdge(QPainter& painter, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    QColor m_gutterColour{192, 192, 192};
    QColor m_cornerColour{192, 192, 192};
    QColor m_headerColour{192, 192, 192};
    QColor m_textColour{255, 255, 255};
    QFont m_font;
    int m_charWidth = 8;
    int m_charHeight = 16;
    int m_ascent = 12;

private:
    void SetBarShown(Qt::Orientation orientation, bool shown);

    int m_gutterWidth = 20;
    int m_lineHeight = 20;
    int m_headerHeight = 30;
    int m_firstLine = 0;
    int m_horzOffset = 0;
    int m_lineCount = 0;
    int m_totalWidth = 100;
    int m_horzStep = 12;
    QSize m_lineSize{1, 1};
    QSize m_pageSize{10, 10};
    bool m_updating = false;
    bool m_vertShown = false;
    bool m_horzShown = false;
    bool m_printing = false;
    int m_wheelRest = 0;
};
