/*
 * Draws a watch document as scrolling lines, with each label's name in the gutter, its value in
 * the text area and the document's title in the corner. The document's Updated signal drives
 * OnUpdate, which refreshes the line count from the document and repaints. OnInitialUpdate must
 * run once before layout takes effect, because RecalcLayout does nothing until the view is
 * initialised. CreatePage builds the two-pane watch page. Keys do no editing: navigation keys are
 * swallowed, a hex digit or space repaints, and anything else beeps.
 */
#include "frontend/debug/WatchView.h"

#include "platform/MessageHook.h"
#include "platform/Scan.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>

#include <algorithm>

namespace {

const QColor kTitleColour(0, 64, 0);

} // namespace

const QColor CWatchView::kNameColour(128, 0, 0);

CWatchView::CWatchView(CWatchDoc& document, QWidget* parent)
    : CLineScrollView(parent), m_document(&document) {
    m_gutterColour = QColor(255, 255, 255);
    // Reserving space here lets each colour run reuse the buffer instead of allocating.
    m_text.reserve(kMaxCells);
    // A document can feed several views, and each one connected here follows its changes.
    connect(&document, &CWatchDoc::Updated, this, &CWatchView::OnUpdate);
}

CWatchView::~CWatchView() = default;

QSplitter* CWatchView::CreatePage(QWidget* parent, CMSP430* processor, CArrayTypedLabel* userLabels,
                                  std::vector<QPointer<CWatchDoc>>& documents) {
    // The documents and views are children of the page, so they are deleted with it, and the
    // QPointer entries in documents become null.
    auto* page = new QSplitter(Qt::Horizontal, parent);
    const auto addPane = [&](const char* title, bool showFileNames, CArrayTypedLabel* labels) {
        auto* document = new CWatchDoc(page);
        document->SetSimulator(processor);
        document->SetTitle(QString::fromLatin1(title));
        document->SetShowFileNames(showFileNames);
        document->SetLabels(labels);
        auto* view = new CWatchView(*document, page);
        page->addWidget(view);
        view->OnInitialUpdate();
        documents.push_back(document);
    };
    // The module pane starts with no lines until labels are set on its document.
    addPane("Module Watch", false, nullptr);
    addPane("User Watch", true, userLabels);
    page->setSizes({kPaneWidth, kPaneWidth});
    return page;
}

void CWatchView::OnInitialUpdate() {
    // Later calls are ignored, so the geometry is set only once.
    if (m_initialised)
        return;
    m_initialised = true;
    m_title = m_document != nullptr ? m_document->GetTitle() : QString();
    // The geometry below is measured in character units, so it comes after the font.
    TakeViewFont();

    const bool fileNames = m_document != nullptr && m_document->GetShowFileNames();
    // With 8-pixel characters the gutter is 20*8+2 = 162 pixels, or 242 when file names add 10
    // more characters.
    SetGutterWidth(20 * m_charWidth + 2 + (fileNames ? 10 * m_charWidth : 0));
    SetLineHeight(m_charHeight + 1);
    SetHorzStep(m_charWidth);
    SetTotalWidth(300 * m_charWidth);
    SetHeaderHeight(m_charHeight + 1 + 2);
    RecalcLayout();
}

void CWatchView::OnUpdate() {
    RecalcLayout();
    viewport()->update();
}

void CWatchView::RecalcLayout() {
    // Resize and focus events that arrive before initialisation therefore leave the line count at
    // its old value.
    if (!m_initialised)
        return;
    SetLineCount(m_document != nullptr ? m_document->GetLabelCount() : 0);
}

void CWatchView::DrawCells(QPainter& painter, int count, const QColor& nameColour,
                           const QColor& colour) {
    // Runs of one colour are drawn together at the cells' places.
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    int x = 2;
    // Each run of cells of one class takes one drawText call; a name followed by " (file)" gives
    // two runs, and x advances by the measured width of each.
    for (int start = 0; start < count;) {
        const int colourClass = m_cells[std::size_t(start)].colourClass;
        int end = start;
        m_text.resize(0);
        while (end < count && m_cells[std::size_t(end)].colourClass == colourClass)
            m_text.append(QLatin1Char(m_cells[std::size_t(end++)].character));
        // Only cells of the name class take nameColour; every other class uses colour.
        painter.setPen(colourClass == CWatchDoc::kNameClass ? nameColour : colour);
        painter.drawText(QPoint(x, m_ascent), m_text);
        x += metrics.horizontalAdvance(m_text);
        start = end;
    }
}

void CWatchView::DrawCorner(QPainter& painter, const QRect& rect) {
    CLineScrollView::DrawCorner(painter, rect);
    DrawBottomEdge(painter, rect);
    painter.setFont(m_font);
    painter.setPen(kTitleColour);
    painter.drawText(QPoint(rect.left() + 2, rect.top() + m_ascent), m_title);
}

void CWatchView::DrawHeader(QPainter& painter, const QRect& rect) {
    CLineScrollView::DrawHeader(painter, rect);
    DrawBottomEdge(painter, rect);
}

void CWatchView::DrawGutterLine(QPainter& painter, const QRect& rect, int line) {
    CLineScrollView::DrawGutterLine(painter, rect, line);
    // Lines past the label count are drawn with their edges but no name or underline.
    const bool labelLine = m_document != nullptr && line >= 0 && line < GetLineCount();
    if (labelLine)
        DrawCells(painter, m_document->BuildNameGlyphs(line, m_cells.data(), kMaxCells),
                  kNameColour, Qt::black);
    painter.setPen(Qt::black);
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    // The underline stops short of the black and white edge lines drawn at right and right - 1.
    if (labelLine)
        painter.drawLine(rect.left(), rect.bottom(), rect.right() - 3, rect.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(rect.right() - 1, rect.top(), rect.right() - 1, rect.bottom());
}

void CWatchView::DrawTextLine(QPainter& painter, const QRect& rect, int line) {
    CLineScrollView::DrawTextLine(painter, rect, line);
    if (m_document == nullptr || line < 0 || line >= GetLineCount())
        return;
    // A value that cannot be read leaves the line empty.
    const int count = m_document->BuildValueGlyphs(line, m_cells.data(), kMaxCells);
    // An unreadable value (-1) or an empty one draws nothing, but the row's bottom line is still
    // drawn.
    if (count > 0)
        DrawCells(painter, count, Qt::black, Qt::black);
    painter.setPen(Qt::black);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

Qt::CursorShape CWatchView::CursorAt(const QPoint&) const {
    return Qt::ArrowCursor;
}

void CWatchView::resizeEvent(QResizeEvent* event) {
    RecalcLayout();
    CLineScrollView::resizeEvent(event);
}

void CWatchView::keyPressEvent(QKeyEvent* event) {
    // These keys are accepted and dropped: the view has no caret, and accepting them stops Qt from
    // passing them to the parent.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys that produce no text, such as modifiers or function keys, go to the base class.
    if (text.isEmpty()) {
        CLineScrollView::keyPressEvent(event);
        return;
    }
    const char16_t c = text[0].unicode();
    // The 0x80 test keeps non-ASCII characters from being narrowed to a char that could pass as a
    // hex digit; text of more than one character always beeps.
    if (text.size() == 1 && (c == u' ' || (c < 0x80 && platform::ScanHexDigit(char(c)) >= 0))) {
        if (m_document != nullptr)
            m_document->UpdateAllViews();
    } else {
        platform::DefaultBeep();
    }
    event->accept();
}

void CWatchView::mouseDoubleClickEvent(QMouseEvent*) {
    // A double-click only repaints; there is nothing here to select or edit.
    viewport()->update();
}

void CWatchView::focusInEvent(QFocusEvent* event) {
    RecalcLayout();
    CLineScrollView::focusInEvent(event);
    viewport()->update();
}

void CWatchView::focusOutEvent(QFocusEvent* event) {
    viewport()->update();
    CLineScrollView::focusOutEvent(event);
}

bool CWatchView::focusNextPrevChild(bool) {
    // Returning false keeps Tab from moving the focus, so it reaches keyPressEvent, where it is
    // swallowed.
    return false;
}
