/*
 * Keeps a line-based scroll state (first line, horizontal pixel offset, line count, total width)
 * and paints a viewport of equal-height rows through four virtual Draw hooks that a derived view
 * overrides. Each geometry setter feeds UpdateScrollBars, which derives the page size, decides
 * which bars show and clamps the position. SetFirstLine, SetHorzOffset, scrollContentsBy and the
 * wheel path all change the position and then request a repaint. PaintRegions serves both the
 * screen and the printer; the printer passes a page rectangle, its own first line and a row cap.
 * Print and Print Preview are reached through UpdateCommand and OnCommand.
 */
#include "frontend/debug/LineScrollView.h"

#include "frontend/kit/CommandIds.h"
#include "platform/MessageHook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

namespace {

// Clamps a 64-bit value to low..high and narrows it to int. When high is below low the result is
// low, so a limit of 0 or less yields 0. The wide input lets callers add an offset and a delta
// without int overflow.
int ClampInt(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, std::max(low, high)));
}

// The greatest position of a bar of that maximum and page.
int ScrollLimit(int maximum, int page) {
    // A page of 0 or 1 leaves the maximum as it is. Otherwise the limit is maximum minus page plus
    // 1, so 100 lines with a 10-line page give 91.
    return std::max(0, maximum - std::max(page - 1, 0));
}

} // namespace

CLineScrollView::CLineScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The splitter pane draws the border.
    setFrameShape(QFrame::NoFrame);
    // Every pixel is painted: nothing is erased first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes mouseMoveEvent arrive without a button held, so the cursor shape follows the
    // pointer.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Both bars start hidden; UpdateScrollBars shows a bar only when the content exceeds the page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

CLineScrollView::~CLineScrollView() = default;

QFont CLineScrollView::ViewFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    // The pixel size is the application font's line height less 2, but never below 8.
    font.setPixelSize(std::max(8, QFontMetrics(QApplication::font()).height() - 2));
    return font;
}

void CLineScrollView::TakeViewFont() {
    m_font = ViewFont();
    const QFontMetrics metrics(m_font);
    m_charHeight = metrics.height();
    // The width of 'C' stands for every character. It is at least 1 because derived views divide
    // by it.
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('C')));
    m_ascent = metrics.ascent();
    setFont(m_font);
}

void CLineScrollView::DrawBottomEdge(QPainter& painter, const QRect& rect) {
    painter.setPen(Qt::black);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(rect.left(), rect.bottom() - 1, rect.right(), rect.bottom() - 1);
}

void CLineScrollView::SetGutterWidth(int width) {
    m_gutterWidth = std::max(0, width);
    UpdateScrollBars();
}

void CLineScrollView::SetLineHeight(int height) {
    // A height of 0 or less keeps the old value, so m_lineHeight stays a usable divisor for the
    // page size and hit tests.
    if (height > 0)
        m_lineHeight = height;
    UpdateScrollBars();
}

void CLineScrollView::SetHeaderHeight(int height) {
    m_headerHeight = std::max(0, height);
    UpdateScrollBars();
}

void CLineScrollView::SetLineCount(int count) {
    m_lineCount = std::max(0, count);
    UpdateScrollBars();
}

void CLineScrollView::SetTotalWidth(int width) {
    m_totalWidth = std::max(0, width);
    UpdateScrollBars();
}

void CLineScrollView::SetHorzStep(int step) {
    m_horzStep = std::max(1, step);
    UpdateScrollBars();
}

int CLineScrollView::GetLineLimit() const {
    // While the vertical bar is hidden the limit is 0, which pins the first line to 0.
    return m_vertShown ? ScrollLimit(m_lineCount, m_pageSize.height()) : 0;
}

int CLineScrollView::GetHorzLimit() const {
    return m_horzShown ? ScrollLimit(m_totalWidth, m_pageSize.width()) : 0;
}

QRect CLineScrollView::GetTextRect() const {
    // The viewport less the gutter on the left and the header on top, in client coordinates.
    QRect rect = viewport()->rect();
    rect.setLeft(rect.left() + m_gutterWidth);
    rect.setTop(rect.top() + m_headerHeight);
    return rect;
}

void CLineScrollView::SetBarShown(Qt::Orientation orientation, bool shown) {
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Each policy is set only when it differs from the current one.
    if (orientation == Qt::Vertical) {
        if (verticalScrollBarPolicy() != policy)
            setVerticalScrollBarPolicy(policy);
    } else if (horizontalScrollBarPolicy() != policy) {
        setHorizontalScrollBarPolicy(policy);
    }
}

void CLineScrollView::UpdateScrollBars() {
    // A nested call made while an update runs returns at once, so showing or hiding a bar during
    // the loop cannot restart it.
    if (m_updating)
        return;
    m_updating = true;
    // Showing or hiding a bar changes the text area, so the sizes are taken
    // again until the bars stay as they are.
    for (int pass = 0; pass < 3; ++pass) {
        const QRect text = GetTextRect();
        m_lineSize = QSize(m_horzStep, 1);
        // The page height counts whole lines: a text area 205 pixels high with 20-pixel lines
        // gives 10.
        m_pageSize = QSize(std::max(0, text.width()), std::max(0, text.height()) / m_lineHeight);
        // A bar shows only when the content exceeds the page. With 10 visible lines and 10 lines
        // of content, the vertical bar stays hidden.
        const bool horzShown = m_pageSize.width() < m_totalWidth;
        const bool vertShown = m_pageSize.height() < m_lineCount;
        const bool changed = horzShown != m_horzShown || vertShown != m_vertShown;
        m_horzShown = horzShown;
        m_vertShown = vertShown;
        m_horzOffset = ClampInt(m_horzOffset, 0, GetHorzLimit());
        m_firstLine = ClampInt(m_firstLine, 0, GetLineLimit());
        {
            // Blocking the bars' signals keeps QAbstractScrollArea from calling scrollContentsBy
            // while range and value are set, so the members set above are not overwritten from the
            // bars midway.
            const QSignalBlocker blockHorz(horizontalScrollBar());
            const QSignalBlocker blockVert(verticalScrollBar());
            horizontalScrollBar()->setRange(0, GetHorzLimit());
            horizontalScrollBar()->setPageStep(std::max(1, m_pageSize.width()));
            horizontalScrollBar()->setSingleStep(m_lineSize.width());
            horizontalScrollBar()->setValue(m_horzOffset);
            verticalScrollBar()->setRange(0, GetLineLimit());
            verticalScrollBar()->setPageStep(std::max(1, m_pageSize.height()));
            verticalScrollBar()->setSingleStep(m_lineSize.height());
            verticalScrollBar()->setValue(m_firstLine);
        }
        SetBarShown(Qt::Horizontal, m_horzShown);
        SetBarShown(Qt::Vertical, m_vertShown);
        // A pass in which neither bar changed its visibility ends the loop; otherwise at most
        // three passes are made.
        if (!changed)
            break;
    }
    m_updating = false;
}

void CLineScrollView::SetFirstLine(int line) {
    const int old = m_firstLine;
    m_firstLine = ClampInt(line, 0, GetLineLimit());
    {
        const QSignalBlocker block(verticalScrollBar());
        verticalScrollBar()->setValue(m_firstLine);
    }
    ScrollLines(old - m_firstLine);
}

void CLineScrollView::SetHorzOffset(int x) {
    const int old = m_horzOffset;
    m_horzOffset = ClampInt(x, 0, GetHorzLimit());
    {
        const QSignalBlocker block(horizontalScrollBar());
        horizontalScrollBar()->setValue(m_horzOffset);
    }
    ScrollPixels(old - m_horzOffset);
}

void CLineScrollView::ScrollLines(int n) {
    // Any nonzero move repaints the whole viewport; the amount itself is not used to shift pixels.
    if (n != 0)
        viewport()->update();
}

void CLineScrollView::ScrollPixels(int dx) {
    if (dx != 0)
        viewport()->update();
}

void CLineScrollView::scrollContentsBy(int, int) {
    // A bar moved by the user.
    const int oldLine = m_firstLine;
    const int oldOffset = m_horzOffset;
    // Bar values are taken directly because the vertical bar counts lines and the horizontal one
    // pixels; dx and dy are not used.
    m_firstLine = verticalScrollBar()->value();
    m_horzOffset = horizontalScrollBar()->value();
    ScrollLines(oldLine - m_firstLine);
    ScrollPixels(oldOffset - m_horzOffset);
}

bool CLineScrollView::OnScrollBy(const QSize& scroll, bool doScroll) {
    // Width is in pixels and height in lines. A direction whose bar is hidden is dropped, so it
    // never moves the view.
    const int dx = m_horzShown ? scroll.width() : 0;
    const int dy = m_vertShown ? scroll.height() : 0;
    const int x = ClampInt(std::int64_t(m_horzOffset) + dx, 0, GetHorzLimit());
    const int y = ClampInt(std::int64_t(m_firstLine) + dy, 0, GetLineLimit());
    // With doScroll false the call only reports whether a move would happen.
    if (x == m_horzOffset && y == m_firstLine)
        return false;
    if (doScroll) {
        // Each axis is set only when it changed, so an unmoved axis requests no repaint.
        if (x != m_horzOffset)
            SetHorzOffset(x);
        if (y != m_firstLine)
            SetFirstLine(y);
    }
    return true;
}

bool CLineScrollView::DoMouseWheel(int delta) {
    if (!m_vertShown && !m_horzShown)
        return false;
    // Small turns (touchpads, free-spinning wheels) add up to whole lines.
    if ((delta < 0 && m_wheelRest > 0) || (delta > 0 && m_wheelRest < 0))
        m_wheelRest = 0;
    // A turn against the summed rest first drops that rest, so reversing the wheel acts at once.
    // Deltas of 30 and 30 leave 60, giving -(60 / 40) = -1, one line up, with a rest of 20; a
    // single notch of 120 gives three lines up.
    m_wheelRest += delta;
    const int lines = -(m_wheelRest / kWheelDeltaPerLine);
    m_wheelRest %= kWheelDeltaPerLine;
    if (lines == 0)
        return false;
    if (m_vertShown) {
        // The move is capped at one page. It is counted in lines when the vertical bar shows;
        // otherwise it is the same line count times the horizontal step, in pixels.
        const int move = std::min(lines * m_lineSize.height(), m_pageSize.height());
        return OnScrollBy(QSize(0, move));
    }
    const int move = std::min(lines * m_lineSize.width(), m_pageSize.width());
    return OnScrollBy(QSize(move, 0));
}

void CLineScrollView::wheelEvent(QWheelEvent* event) {
    // Turns with Control or Shift are ignored here, so the event goes on to the parent.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    // The vertical angle is used; the horizontal one is used only when the vertical is 0.
    DoMouseWheel(angle.y() != 0 ? angle.y() : angle.x());
    event->accept();
}

bool CLineScrollView::EnsureLineVisible(int line) {
    if (line < m_firstLine) {
        SetFirstLine(line);
        return true;
    }
    const int last = m_firstLine + m_pageSize.height() - m_lineSize.height();
    if (line < last)
        return false;
    SetFirstLine(m_firstLine + line - last);
    return true;
}

bool CLineScrollView::EnsureColumnVisible(int x) {
    if (x < m_horzOffset) {
        SetHorzOffset(x);
        return true;
    }
    // Same rule in pixels, with the horizontal step as the margin. Offset 0, page 400 and step 12
    // give right 388, and x 400 sets the offset to 12.
    const int right = m_horzOffset + m_pageSize.width() - m_lineSize.width();
    if (x < right)
        return false;
    SetHorzOffset(m_horzOffset + x - right);
    return true;
}

void CLineScrollView::HitTest(const QPoint& point, QPoint& pos, uint32_t& area, int& line) const {
    const int x = point.x();
    const int y = point.y();
    // Points above the header height lie in the corner or the header and have no line.
    if (y < m_headerHeight) {
        line = -1;
        if (x < m_gutterWidth) {
            area = kAreaCorner;
            pos = QPoint(x, y);
        } else {
            area = kAreaHeader;
            pos = QPoint(x - m_gutterWidth + m_horzOffset, y);
        }
        return;
    }
    line = m_firstLine + (y - m_headerHeight) / m_lineHeight;
    if (x < m_gutterWidth) {
        area = kAreaGutter;
        pos = QPoint(x, y - m_headerHeight);
    } else {
        area = kAreaText;
        // Text positions add the horizontal offset, so x is in content coordinates.
        pos = QPoint(x - m_gutterWidth + m_horzOffset, y - m_headerHeight);
    }
}

bool CLineScrollView::TextToClient(QPoint& point, bool& outside) const {
    // The reverse of HitTest's text mapping: with a gutter of 40 and an offset of 30, text x 50
    // lands at client x 60.
    point = QPoint(point.x() + m_gutterWidth - m_horzOffset, point.y() + m_headerHeight);
    outside = point.x() < m_gutterWidth || point.y() < m_headerHeight;
    return viewport()->rect().contains(point);
}

int CLineScrollView::LineToY(int line) const {
    // Measured from the first visible line, so lines above it give negative values.
    return (line - m_firstLine) * m_lineHeight;
}

void CLineScrollView::DrawCorner(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, m_cornerColour);
    // The background is left set so later drawing that uses it matches the region's fill.
    painter.setBackground(m_cornerColour);
}

void CLineScrollView::DrawHeader(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, m_headerColour);
    painter.setBackground(m_headerColour);
}

void CLineScrollView::DrawGutterLine(QPainter& painter, const QRect& rect, int) {
    painter.fillRect(rect, m_gutterColour);
    painter.setBackground(m_gutterColour);
}

void CLineScrollView::DrawTextLine(QPainter& painter, const QRect& rect, int) {
    painter.fillRect(rect, m_textColour);
    painter.setBackground(m_textColour);
}

Qt::CursorShape CLineScrollView::CursorAt(const QPoint&) const {
    return Qt::IBeamCursor;
}

void CLineScrollView::PaintRegions(QPainter& painter, const QRect& client, int firstLine,
                                   int horzOffset, int maxRows) {
    // textWidth is 0 or negative when the gutter fills the client; then no header strip or text
    // strip is drawn.
    const int textWidth = client.width() - m_gutterWidth;
    if (m_headerHeight != 0) {
        // Each region is clipped and transformed on its own inside save and restore, so a Draw
        // hook cannot paint into a neighbour or leave a transform behind.
        painter.save();
        painter.setClipRect(QRect(0, 0, m_gutterWidth, m_headerHeight));
        DrawCorner(painter, QRect(0, 0, m_gutterWidth, m_headerHeight));
        painter.restore();
        if (textWidth > 0) {
            painter.save();
            painter.setClipRect(QRect(m_gutterWidth, 0, textWidth, m_headerHeight));
            // The translation puts content x horzOffset at the text area's left edge. DrawHeader
            // and DrawTextLine therefore draw in content coordinates, and their rectangle starts
            // at horzOffset.
            painter.translate(m_gutterWidth - horzOffset, 0);
            DrawHeader(painter, QRect(horzOffset, 0, textWidth, m_headerHeight));
            painter.restore();
        }
    }
    // A partly visible row at the bottom is painted too.
    int rows = client.height() > m_headerHeight
                   ? (client.height() - m_headerHeight + m_lineHeight - 1) / m_lineHeight
                   : 0;
    // Printing caps the rows at a page's share of lines; the screen passes -1. A client 235 pixels
    // high with a 30-pixel header and 20-pixel lines gives (205 + 19) / 20 = 11 rows.
    if (maxRows >= 0)
        rows = std::min(rows, maxRows);
    for (int i = 0; i < rows; ++i) {
        const int line = firstLine + i;
        const int y = m_headerHeight + i * m_lineHeight;
        if (textWidth > 0) {
            painter.save();
            painter.setClipRect(QRect(m_gutterWidth, y, textWidth, m_lineHeight));
            painter.translate(m_gutterWidth - horzOffset, y);
            // Lines past the line count are still handed to the hook, which decides what to draw
            // for them.
            DrawTextLine(painter, QRect(horzOffset, 0, textWidth, m_lineHeight), line);
            painter.restore();
        }
        if (m_gutterWidth > 0) {
            painter.save();
            painter.setClipRect(QRect(0, y, m_gutterWidth, m_lineHeight));
            painter.translate(0, y);
            // The gutter is translated only downward, so it never scrolls sideways.
            DrawGutterLine(painter, QRect(0, 0, m_gutterWidth, m_lineHeight), line);
            painter.restore();
        }
    }
}

void CLineScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // Each paint redraws the whole viewport from the current first line and offset.
    PaintRegions(painter, viewport()->rect(), m_firstLine, m_horzOffset);
}

void CLineScrollView::resizeEvent(QResizeEvent* event) {
    // The base resize runs first, then the page size and bars are recomputed for the new size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CLineScrollView::mouseMoveEvent(QMouseEvent* event) {
    // The shape comes from CursorAt, which derived views override per region.
    viewport()->setCursor(CursorAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

CLineScrollView::PrintLayout CLineScrollView::GetPrintLayout(int pageHeight) const {
    PrintLayout layout;
    // One row is left for the header; a page too short for that still
    // prints a row, so the count of pages stays finite.
    layout.linesPerPage = std::max(1, pageHeight / m_lineHeight - 1);
    // A 1000-pixel page with 20-pixel lines gives 49 lines per page; 100 lines then need 3 pages,
    // and 0 lines still give one page.
    layout.pages = std::max(1, (m_lineCount + layout.linesPerPage - 1) / layout.linesPerPage);
    return layout;
}

void CLineScrollView::PrintPage(QPainter& painter, const QRect& page, int pageNumber,
                                const PrintLayout& layout) {
    // m_printing is true only while a page is painted, so Draw hooks can leave out screen-only
    // marks through IsPrinting.
    m_printing = true;
    const int firstLine = (std::max(1, pageNumber) - 1) * layout.linesPerPage;
    PaintRegions(painter, page, firstLine, 0, layout.linesPerPage);
    m_printing = false;
}

bool CLineScrollView::Print(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A screen pixel is printed at its size on paper.
    const int printerDpi = std::max(1, printer.resolution());
    const int screenDpiX = std::max(1, logicalDpiX());
    const int screenDpiY = std::max(1, logicalDpiY());
    const QRect paper = printer.pageLayout().paintRectPixels(printerDpi);
    // The paper, measured in printer dots, is converted to screen pixels: 9600 dots at 1200 dpi
    // with a 96 dpi screen give 768 pixels.
    const QRect page(0, 0, int(std::int64_t(paper.width()) * screenDpiX / printerDpi),
                     int(std::int64_t(paper.height()) * screenDpiY / printerDpi));
    const PrintLayout layout = GetPrintLayout(page.height());
    for (int p = 1; p <= layout.pages; ++p) {
        // Each page after the first begins with newPage; a failure ends printing with false.
        if (p > 1 && !printer.newPage())
            return false;
        painter.save();
        // Scaling by printer resolution over screen resolution (12.5 in the example) makes the
        // screen-pixel layout fill the paper; save and restore undo it after each page.
        painter.scale(double(printerDpi) / screenDpiX, double(printerDpi) / screenDpiY);
        PrintPage(painter, page, p, layout);
        painter.restore();
    }
    // The result of end reports whether the job finished.
    return painter.end();
}

bool CLineScrollView::UpdateCommand(unsigned id, bool& enabled, bool& checked) {
    // Only Print and Print Preview are claimed; returning false leaves every other id to other
    // command targets.
    if (id != cmd::ID_FILE_PRINT && id != cmd::ID_FILE_PRINT_PREVIEW)
        return false;
    enabled = true;
    checked = false;
    return true;
}

bool CLineScrollView::OnCommand(unsigned id) {
    if (id == cmd::ID_FILE_PRINT)
        OnFilePrint();
    else if (id == cmd::ID_FILE_PRINT_PREVIEW)
        OnFilePrintPreview();
    else
        return false;
    return true;
}

void CLineScrollView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The dialog offers no selection-only choice, so every line is printed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A Print that fails at begin or at newPage shows a message box.
    if (!Print(printer))
        platform::ShowMessageBox("VALDIREK", "The printer could not be started");
}

void CLineScrollView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The preview dialog emits paintRequested whenever it renders, and each time the whole
    // document is printed into its printer; the result is not used.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { (void)Print(*target); });
    (void)dialog.exec();
}
