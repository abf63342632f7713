/*
 * A scrolling editor pane over a CSourceDoc that other panes can share. It paints each line as
 * runs of coloured glyphs, keeps a caret and a selection (anchor, start and end as CSourceGlyph
 * positions), and turns keys, mouse and wheel input into caret moves and document edits. It also
 * runs the clipboard, undo and print commands. Each pane adds itself to the document and announces
 * itself to the main frame by window message; after an edit or a move it calls the document's
 * UpdateAllViews. Since another pane may have shortened the text, input handlers first clamp the
 * stored positions to the text. Lines are 0-based inside the view and 1-based in the marks and the
 * caret line given out.
 */
#include "frontend/editor/SourceView.h"

#include "frontend/editor/SourceFrame.h"
#include "frontend/editor/SourcePrinter.h"
#include "frontend/editor/SourceViewMetrics.h"
#include "frontend/editor/Utf8Text.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/CommandKeys.h"
#include "frontend/kit/FrameMessages.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Angle-delta units in one notch of an ordinary mouse wheel, as Qt reports them.
constexpr int kWheelDelta = 120;
constexpr const char* kCaption = "VALDIREK";

// Equal line and column make the same position.
bool SamePosition(const CSourceGlyph& a, const CSourceGlyph& b) {
    return a.Compare(b) == 0;
}

} // namespace

// The document and the main frame both learn of the view here; Detach undoes both.
CSourceView::CSourceView(std::shared_ptr<CSourceDoc> document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(std::move(document)),
      m_metrics(CSourceViewMetrics::Acquire()) {
    // Cleared positions mean there is no selection and no anchor.
    m_selectionStart.Clear();
    m_selectionEnd.Clear();
    m_selectionAnchor.Clear();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumSize(10, 10);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // Move events arrive without a button held as well; mouseMoveEvent then records the pointer
    // and drops the goal column.
    viewport()->setMouseTracking(true);
    m_document->AddView(this);
    UpdateScrollSizes();
    m_registered = true;
    frame::SendSourceViewRegistration(MainFrameWindow(), *this, true);
}

CSourceView::~CSourceView() {
    Detach();
}

// The two flags make Detach run its steps once only, whether it is called before the destructor or
// only from it.
void CSourceView::Detach() {
    if (m_registered) {
        m_registered = false;
        frame::SendSourceViewRegistration(MainFrameWindow(), *this, false);
    }
    if (!m_detached) {
        m_detached = true;
        m_document->RemoveView(this);
    }
}

CSourceFrame* CSourceView::GetParentFrame() const {
    // Nearest CSourceFrame among the ancestors, or null when the view sits in none.
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<CSourceFrame*>(widget))
            return frame;
    return nullptr;
}

void CSourceView::ActivateFrame() {
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        // Only the innermost MDI subwindow is activated; the view then takes the focus in any
        // case.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

QWidget* CSourceView::MainFrameWindow() const {
    QWidget* top = window();
    // Outside a main window (a frame or an MDI child on its own) nobody listens.
    if (top == this || qobject_cast<CSourceFrame*>(top) != nullptr ||
        qobject_cast<QMdiSubWindow*>(top) != nullptr)
        return nullptr;
    return top;
}

int64_t CSourceView::SendToMainFrame(uint32_t message, uint64_t wParam, int64_t lParam) {
    return SendWindowMessage(MainFrameWindow(), message, wParam, lParam);
}

// ---- Marks -----------------------------------------------------------------

void CSourceView::SetPCLine(int line) {
    // Every pane of the document shows where the program stopped; this one
    // scrolls to it.
    for (CSourceView* view : m_document->GetViews()) {
        // Marks arrive 1-based and are kept 0-based, so a line of 0 removes the mark. Other panes
        // are repainted only when their mark actually changes.
        if (view != this && view->m_pcLine != line - 1) {
            view->m_pcLine = line - 1;
            view->viewport()->update();
        }
    }
    // Only this pane scrolls to the marked line.
    m_pcLine = line - 1;
    ScrollToLine(m_pcLine);
}

void CSourceView::SetErrorLine(int line) {
    // Unlike the PC mark, the error mark is set on this pane alone.
    m_errorLine = line - 1;
    ScrollToLine(m_errorLine);
}

void CSourceView::ClearMarks() {
    // Each mark repaints the pane only if it was set.
    if (m_pcLine != -1) {
        m_pcLine = -1;
        viewport()->update();
    }
    if (m_errorLine != -1) {
        m_errorLine = -1;
        viewport()->update();
    }
}

int CSourceView::GetCaretLine() const {
    // 1-based line of the caret, or -1 while the pane has no shown caret.
    return m_caretShown ? m_caret.GetLine() + 1 : -1;
}

// ---- Scrolling and geometry ------------------------------------------------

void CSourceView::UpdateScrollSizes() {
    const int lineHeight = m_metrics->lineHeight;
    const int charWidth = m_metrics->charWidth;
    const QSize client = viewport()->size();
    // The width is a fixed number of characters, the glyph buffer's size, whatever the longest
    // line is.
    const int totalWidth = CSourceViewMetrics::kGlyphBufferSize * charWidth;
    // One extra line below the last. With 100 lines of 16 pixels in a 400-pixel pane, the range is
    // 0 to 1616 - 400 = 1216.
    const int totalHeight = (m_document->GetLineCount() + 1) * lineHeight;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, totalHeight - client.height()));
    // A page keeps two lines of overlap: 400 - 32 = 368, but never less than one line.
    vertical->setPageStep(std::max(lineHeight, client.height() - 2 * lineHeight));
    vertical->setSingleStep(lineHeight);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, totalWidth - client.width()));
    horizontal->setPageStep(std::max(charWidth, client.width() - 2 * charWidth));
    horizontal->setSingleStep(charWidth);
}

QPoint CSourceView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect CSourceView::VisibleRect() const {
    return QRect(GetScrollPosition(), viewport()->size());
}

void CSourceView::ScrollTo(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

// paintEvent draws from the scroll bar values, so a scroll repaints the viewport instead of moving
// its pixels.
void CSourceView::scrollContentsBy(int, int) {
    viewport()->update();
}

int CSourceView::GetTextWidth(std::string_view text) const {
    return m_metrics->TextWidth(text);
}

int CSourceView::GetDisplayColumn(std::string_view text) const {
    return m_metrics->DisplayColumn(text);
}

// Content coordinates, not yet shifted by the scroll position. The x comes from the pixel width of
// the line's bytes before the column.
QPoint CSourceView::GetGlyphPoint(const CSourceGlyph& pos) const {
    const std::string_view text = m_document->GetLineView(pos.GetLine());
    const std::size_t count = m_document->GetByteOffset(pos.GetLine(), pos.GetColumn());
    return QPoint(m_metrics->leftMargin + GetTextWidth(text.substr(0, count)),
                  pos.GetLine() * m_metrics->lineHeight);
}

void CSourceView::ScrollToLine(int line) {
    // A marked line's bar is shown whole: a line not wholly in view, one cut
    // by the bottom edge included (after Run to Cursor to a line there, say),
    // comes to the middle.
    const int lineHeight = m_metrics->lineHeight;
    const QRect view = VisibleRect();
    const int top = line * lineHeight;
    if (top < view.top() || top + lineHeight > view.top() + view.height()) {
        QPoint position = view.topLeft();
        position.setY(top - (view.height() - lineHeight) / 2);
        ScrollTo(position);
    }
    // The line is now wholly in view vertically, so this call only brings column 0 into view
    // horizontally.
    ScrollToGlyph(CSourceGlyph(line, 0));
}

void CSourceView::EnsureCaretVisible() {
    ScrollToGlyph(m_caret);
}

void CSourceView::ScrollToGlyph(const CSourceGlyph& pos) {
    const QRect view = VisibleRect();
    const QPoint p = GetGlyphPoint(pos);
    QPoint position = view.topLeft();
    // A line that starts at the bottom edge is out of sight as well.
    if (p.y() >= view.top() + view.height() || p.y() < view.top())
        position.setY(p.y() - view.height() / 2);
    if (p.x() < view.left() || p.x() >= view.left() + view.width())
        position.setX(p.x() < view.width() ? 0 : p.x() - view.width() / 2);
    ScrollTo(position);
    viewport()->update();
}

int CSourceView::GetPageStep() const {
    // At least one line, also in a pane lower than three lines.
    return std::max(1, viewport()->height() / m_metrics->lineHeight - 2);
}

void CSourceView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

// ---- Updates ---------------------------------------------------------------

void CSourceView::OnUpdate(CSourceView*) {
    // A modified document drops the PC and error marks.
    UpdateScrollSizes();
    if (m_document->IsModified())
        ClearMarks();
    viewport()->update();
    // The status bar follows the pane that has the caret: in a window of two
    // panes the other pane's update must not overwrite it.
    if (m_caretShown)
        UpdateLineColumn();
    // Copy, Cut, Undo and the other commands may have changed their state.
    emit CommandStateChanged();
}

void CSourceView::DocumentTitleChanged() {
    if (CSourceFrame* frame = GetParentFrame())
        frame->UpdateTitle();
}

void CSourceView::UpdateLineColumn() {
    // Both values go out 1-based. The column is the display column of the text before the caret,
    // as the metrics count it, so tabs are expanded.
    const std::string_view text = m_document->GetLineView(m_caret.GetLine());
    const std::size_t count = m_document->GetByteOffset(m_caret.GetLine(), m_caret.GetColumn());
    SendToMainFrame(msg::WM_SET_LINE_COLUMN,
                    static_cast<uint64_t>(GetDisplayColumn(text.substr(0, count)) + 1),
                    m_caret.GetLine() + 1);
}

void CSourceView::ClearLineColumn() {
    SendToMainFrame(msg::WM_CLEAR_LINE_COLUMN, 0, 0);
}

// ---- Painting --------------------------------------------------------------

void CSourceView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect visible = VisibleRect();
    const QPoint scroll = visible.topLeft();
    // The whole viewport is filled, as its opaque painting requires.
    painter.fillRect(QRect(QPoint(0, 0), visible.size()), m_metrics->backgroundColour);
    painter.setFont(m_metrics->font);
    const int lineHeight = m_metrics->lineHeight;
    const int first = visible.top() / lineHeight;
    const int last = std::min(visible.bottom() / lineHeight + 1, m_document->GetLineCount() - 1);
    for (int i = first; i <= last; ++i)
        DrawLine(painter, QPoint(m_metrics->leftMargin, i * lineHeight) - scroll, visible.width(),
                 i, false);
    if (m_caretShown && m_caretBlinkOn) {
        // A 2-pixel bar drawn in difference mode inverts whatever lies under it. The blink timer
        // toggles m_caretBlinkOn.
        const QPoint caret = GetGlyphPoint(m_caret) - scroll;
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(QRect(caret.x(), caret.y(), 2, lineHeight), Qt::white);
    }
}

void CSourceView::DrawPrintedLines(QPainter& painter, int first, int last,
                                   const QRect& textArea) const {
    painter.setFont(m_metrics->font);
    // Only the end of the range is limited to the document.
    last = std::min(last, m_document->GetLineCount() - 1);
    const int x = m_metrics->leftMargin + textArea.left();
    const int lineHeight = m_metrics->lineHeight;
    for (int i = first; i <= last; ++i) {
        const int top = (i - first) * lineHeight + textArea.top();
        // Every fifth line in 1-based terms (5, 10, ...) is numbered. The number and two spaces
        // end exactly where the text starts, inside the left margin.
        if (i % 5 == 4) {
            const std::string number = platform::Format("%d  ", i + 1);
            painter.setPen(m_metrics->textColour);
            painter.drawText(QPoint(x - GetTextWidth(number), top + m_metrics->ascent),
                             QString::fromLatin1(number.c_str()));
        }
        // On paper DrawLine draws no bar, so the right edge is passed only to fill its argument.
        DrawLine(painter, QPoint(x, top), textArea.right() + 1, i, true);
    }
}

void CSourceView::DrawLine(QPainter& painter, QPoint topLeft, int right, int line,
                           bool printing) const {
    if (!printing) {
        // The bar runs from the text's left edge to the given right edge; its width is never
        // negative.
        const QRect band(topLeft.x(), topLeft.y(), std::max(0, right - topLeft.x()),
                         m_metrics->lineHeight);
        // When both marks fall on one line, the error bar wins.
        if (line == m_errorLine)
            painter.fillRect(band, m_metrics->errorLineBackground);
        else if (line == m_pcLine)
            painter.fillRect(band, m_metrics->pcLineBackground);
    }
    DrawGlyphs(painter, topLeft, line, printing);
}

void CSourceView::DrawGlyphs(QPainter& painter, QPoint topLeft, int line, bool printing) const {
    // The glyph buffer belongs to the shared metrics; count is how many glyphs the document put
    // into it for this line.
    auto& buffer = m_metrics->GlyphBuffer();
    const int count = m_document->GetGlyphs(line, buffer);
    const CSourceViewMetrics& metrics = *m_metrics;
    const int lineHeight = metrics.lineHeight;
    // Neighbouring characters of one colour pair are drawn as one run. On the
    // screen a run's glyphs stand at the widths the caret and the hit test
    // use; on paper the text flows as the font sets it.
    QString run;
    QList<quint32> glyphIndexes;
    QList<QPointF> glyphPositions;
    if (printing)
        run.reserve(count + 8);
    else {
        glyphIndexes.reserve(count + 8);
        glyphPositions.reserve(count + 8);
    }
    // What lies under the characters already: the page, or the line's bar.
    const QColor* underneath = &metrics.backgroundColour;
    if (!printing && line == m_errorLine)
        underneath = &metrics.errorLineBackground;
    else if (!printing && line == m_pcLine)
        underneath = &metrics.pcLineBackground;
    // The run colours start null, so the first glyph always opens a new run.
    const QColor* runBackground = nullptr;
    const QColor* runText = nullptr;
    int runX = topLeft.x();
    int runWidth = 0;
    auto flush = [&] {
        // An empty run draws nothing.
        if (runWidth == 0)
            return;
        // The colours are compared as pointers: a run whose background is the one already under it
        // is not filled again.
        if (runBackground != underneath)
            painter.fillRect(QRect(runX, topLeft.y(), runWidth, lineHeight), *runBackground);
        painter.setPen(*runText);
        const QPoint baseline(runX, topLeft.y() + metrics.ascent);
        if (printing) {
            painter.drawText(baseline, run);
            run.clear();
        } else if (!glyphIndexes.isEmpty()) {
            QGlyphRun glyphs;
            glyphs.setRawFont(metrics.rawFont);
            glyphs.setGlyphIndexes(glyphIndexes);
            glyphs.setPositions(glyphPositions);
            painter.drawGlyphRun(baseline, glyphs);
            glyphIndexes.clear();
            glyphPositions.clear();
        }
        // The next run starts where this one ends.
        runX += runWidth;
        runWidth = 0;
    };
    auto add = [&](char32_t ch) {
        if (printing)
            CSourceViewMetrics::AppendDisplayChar(run, ch);
        else if (ch != U' ') {
            glyphIndexes.append(metrics.GlyphIndex(ch));
            glyphPositions.append(QPointF(runWidth, 0));
        }
        // Each character advances the run by its own width from the metrics, so the positions
        // match the caret and the hit test.
        runWidth += metrics.CharWidth(ch);
    };
    int column = 0;
    for (int i = 0; i < count; ++i) {
        const CSourceGlyph& glyph = buffer[static_cast<std::size_t>(i)];
        const QColor* background = &metrics.backgroundColour;
        const QColor* text = &metrics.textColour;
        // Paper is black on white; the screen shows the selection, then the bars.
        if (printing) {
            // as initialised
        } else if (IsSelected(glyph)) {
            background = &metrics.foregroundColour;
            text = &metrics.selectedTextColour;
        } else if (line == m_errorLine) {
            background = &metrics.errorLineBackground;
            text = &metrics.errorLineText;
        } else if (line == m_pcLine) {
            background = &metrics.pcLineBackground;
            text = &metrics.pcLineText;
        } else if (glyph.GetColourClass() == CSourceGlyph::kColourComment) {
            text = &metrics.commentColour;
        }
        // A change in either colour closes the run so far.
        if (background != runBackground || text != runText) {
            flush();
            runBackground = background;
            runText = text;
        }
        const char32_t ch = glyph.GetChar();
        if (ch == U'\t') {
            // A tab fills up to the next tab stop: at column 3 with stops every 8 it adds 5
            // spaces, and the column becomes 8.
            const int pieces = metrics.tabWidth - column % metrics.tabWidth;
            for (int piece = 0; piece < pieces; ++piece)
                add(U' ');
            column += pieces;
        } else {
            add(ch);
            ++column;
        }
    }
    flush();
}

// ---- Selection -------------------------------------------------------------

bool CSourceView::HasSelection() const {
    // Both ends must hold a position, so that no selection exists that is not drawn.
    return !m_selectionStart.IsCleared() && !m_selectionEnd.IsCleared() &&
           !SamePosition(m_selectionStart, m_selectionEnd);
}

bool CSourceView::IsSelected(const CSourceGlyph& pos) const {
    if (m_selectionStart.IsCleared() || m_selectionEnd.IsCleared())
        return false;
    // Half-open: the start is selected, the end is not.
    return m_selectionStart.Compare(pos) <= 0 && pos.Compare(m_selectionEnd) < 0;
}

void CSourceView::StartSelection() {
    // The anchor and both ends meet at the caret: an empty selection that later moves can stretch
    // from the anchor.
    m_selectionAnchor.CopyPosition(m_caret);
    m_selectionStart.CopyPosition(m_caret);
    m_selectionEnd.CopyPosition(m_caret);
    emit CommandStateChanged();
}

void CSourceView::ClearSelection() {
    m_selectionAnchor.Clear();
    m_selectionStart.Clear();
    m_selectionEnd.Clear();
    emit CommandStateChanged();
}

void CSourceView::UpdateSelection() {
    // The anchor always stays one end and the caret the other. With the anchor at (2,5) and the
    // caret moved to (1,0), the start becomes (1,0) and the end (2,5). The last two branches cover
    // a caret moved back inside the selection.
    if (m_caret.Compare(m_selectionStart) <= 0) {
        m_selectionStart.CopyPosition(m_caret);
        m_selectionEnd.CopyPosition(m_selectionAnchor);
    } else if (m_caret.Compare(m_selectionEnd) >= 0) {
        m_selectionStart.CopyPosition(m_selectionAnchor);
        m_selectionEnd.CopyPosition(m_caret);
    } else if (m_caret.Compare(m_selectionAnchor) > 0) {
        m_selectionStart.CopyPosition(m_selectionAnchor);
        m_selectionEnd.CopyPosition(m_caret);
    } else {
        m_selectionStart.CopyPosition(m_caret);
        m_selectionEnd.CopyPosition(m_selectionAnchor);
    }
    emit CommandStateChanged();
}

bool CSourceView::DeleteSelection() {
    if (!HasSelection())
        return false;
    // The caret goes to the start, which is where the deleted text began.
    m_document->Delete(m_selectionStart, m_selectionEnd);
    m_caret.CopyPosition(m_selectionStart);
    ClearSelection();
    return true;
}

bool CSourceView::ReplaceSelection(std::string_view text) {
    if (!HasSelection())
        return false;
    // The caret is placed before the delete, so InsertText puts the new text where the selection
    // was. Empty text leaves a pure deletion, as Cut uses it.
    m_caret.CopyPosition(m_selectionStart);
    m_document->Delete(m_selectionStart, m_selectionEnd);
    InsertText(text);
    ClearSelection();
    return true;
}

void CSourceView::InsertText(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    // Carriage returns are dropped, so text with CRLF ends goes in with LF only.
    for (const char ch : text)
        if (ch != '\r')
            clean.push_back(ch);
    if (!clean.empty()) {
        CSourceGlyph end;
        // The document reports where the inserted text ends, and the caret moves there. Empty text
        // changes nothing but still scrolls to the caret.
        m_document->InsertText(m_caret, clean, end);
        m_caret.CopyPosition(end);
    }
    EnsureCaretVisible();
}

void CSourceView::MoveCaretTo(int line, int column) {
    m_caret.SetPosition(line, column);
    // Positions outside the document are clamped, and any selection is dropped.
    ClampGlyph(m_caret);
    ClearSelection();
    EnsureCaretVisible();
    m_document->UpdateAllViews();
}

void CSourceView::ClampGlyph(CSourceGlyph& glyph) const {
    // A cleared glyph stays cleared after the clamp, so a missing selection does not turn into
    // one.
    const bool cleared = glyph.IsCleared();
    m_document->ClampPosition(glyph);
    if (cleared)
        glyph.Clear();
}

void CSourceView::ClampToText() {
    // Another view of the document may have removed the text these stood on.
    ClampGlyph(m_caret);
    ClampGlyph(m_selectionStart);
    ClampGlyph(m_selectionEnd);
    ClampGlyph(m_selectionAnchor);
}

// ---- Keys ------------------------------------------------------------------

bool CSourceView::IsAcceleratorKey(const QKeyEvent& event) {
    // The keypad modifier is ignored, so a key on the keypad matches its main-keyboard shortcut.
    // Only the first key of each sequence is compared.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier,
                                  static_cast<Qt::Key>(event.key()));
    // The main frame's keys of the view's commands.
    for (const unsigned id : {cmd::ID_EDIT_COPY, cmd::ID_EDIT_CUT, cmd::ID_EDIT_PASTE,
                              cmd::ID_EDIT_UNDO, cmd::ID_FILE_PRINT})
        for (const QKeySequence& sequence : cmd::CommandShortcuts(id))
            if (sequence[0] == pressed)
                return true;
    return false;
}

void CSourceView::keyPressEvent(QKeyEvent* event) {
    // The main frame's accelerators act as commands; a disabled one must not
    // act as a plain key either (Shift+Delete deleting a character, say).
    if (IsAcceleratorKey(*event)) {
        event->accept();
        return;
    }
    // Stored positions are clamped before any key uses them.
    ClampToText();
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Backspace:
        OnBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnter();
        return;
    case Qt::Key_PageUp:
        MoveKey(Move::PageUp, shift);
        return;
    case Qt::Key_PageDown:
        MoveKey(Move::PageDown, shift);
        return;
    case Qt::Key_End:
        MoveKey(Move::End, shift);
        return;
    case Qt::Key_Home:
        MoveKey(Move::Home, shift);
        return;
    case Qt::Key_Left:
        MoveKey(Move::Left, shift);
        return;
    case Qt::Key_Up:
        MoveKey(Move::Up, shift);
        return;
    case Qt::Key_Right:
        MoveKey(Move::Right, shift);
        return;
    case Qt::Key_Down:
        MoveKey(Move::Down, shift);
        return;
    case Qt::Key_Delete:
        OnDelete();
        return;
    default:
        break;
    }
    // Every key other than the movement and editing keys drops the goal column.
    m_goalColumn = -1;
    // Ctrl or Alt alone types nothing (Ctrl and Alt together are AltGr).
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const std::string typed = TypedText(*event);
    // Control equal to Alt means neither is held, or both are, as AltGr reports it.
    if (!typed.empty() && control == alt) {
        OnChar(typed);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

std::string CSourceView::TypedText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        return "\t"; // Shift+Tab types one too
    // A printable character of the C locale, or any character beyond ASCII
    // that prints (é, ü, €): sources are UTF-8, so it goes in as paste puts
    // it. Control and format characters type nothing.
    const QList<uint> characters = event.text().toUcs4();
    if (characters.isEmpty())
        return std::string();
    for (const uint c : characters) {
        const bool ascii = c >= 32 && c <= 126;
        // Characters 127 to 159 and non-printing characters reject the whole text: Ctrl+A, which
        // gives character 1, types nothing.
        if (!ascii && (c < 0xA0 || !QChar::isPrint(char32_t(c))))
            return std::string();
    }
    return event.text().toStdString();
}

bool CSourceView::focusNextPrevChild(bool) {
    // Returning false keeps Tab and Shift+Tab coming to keyPressEvent instead of moving the focus.
    return false; // Tab is text here
}

void CSourceView::MoveKey(Move move, bool shift) {
    // Without Shift, an existing selection collapses onto its start for the backward moves and
    // onto its end for the others.
    const bool backward =
        move == Move::Home || move == Move::Left || move == Move::Up || move == Move::PageUp;
    const bool hadSelection = HasSelection();
    if (shift) {
        // The anchor is set at the caret before it moves, so Shift+Right from (1,4) selects (1,4)
        // to (1,5).
        if (!hadSelection)
            StartSelection();
        DoMove(move);
        UpdateSelection();
    } else {
        if (hadSelection) {
            // The caret jumps to the selection's end and then still moves: Right with (1,2) to
            // (1,6) selected puts the caret at (1,7).
            m_caret.CopyPosition(backward ? m_selectionStart : m_selectionEnd);
            ClearSelection();
        }
        DoMove(move);
    }
}

void CSourceView::DoMove(Move move) {
    CSourceGlyph before;
    before.CopyPosition(m_caret);
    switch (move) {
    case Move::Home:
        m_caret.SetColumn(0);
        break;
    case Move::End:
        m_caret.SetColumn(m_document->GetLineLength(m_caret.GetLine()));
        break;
    case Move::Left:
        m_document->MoveLeft(m_caret);
        break;
    case Move::Right:
        m_document->MoveRight(m_caret);
        break;
    case Move::Up:
        // The goal column lives across a run of Up and Down moves, so passing a short line does
        // not lose the column; any other move resets it at the end.
        if (m_goalColumn == -1)
            m_goalColumn = m_caret.GetColumn();
        m_caret.SetPosition(std::max(0, m_caret.GetLine() - 1), m_goalColumn);
        m_document->MoveRight(m_caret);
        m_document->MoveLeft(m_caret);
        break;
    case Move::Down:
        if (m_goalColumn == -1)
            m_goalColumn = m_caret.GetColumn();
        m_caret.SetPosition(std::min(m_caret.GetLine() + 1, m_document->GetLineCount() - 1),
                            m_goalColumn);
        m_document->MoveLeft(m_caret);
        m_document->MoveRight(m_caret);
        break;
    case Move::PageUp:
        m_caret.SetLine(m_caret.GetLine() - GetPageStep());
        m_document->MoveRight(m_caret);
        m_document->MoveLeft(m_caret);
        break;
    case Move::PageDown:
        m_caret.SetLine(m_caret.GetLine() + GetPageStep());
        m_document->MoveLeft(m_caret);
        m_document->MoveRight(m_caret);
        break;
    }
    // The view scrolls only when the caret actually moved, but the panes are updated in any case.
    if (!SamePosition(before, m_caret))
        EnsureCaretVisible();
    m_document->UpdateAllViews();
    if (move != Move::Up && move != Move::Down)
        m_goalColumn = -1;
}

void CSourceView::AfterEdit() {
    EnsureCaretVisible();
    m_document->UpdateAllViews();
    m_goalColumn = -1;
}

void CSourceView::OnChar(std::string_view typed) {
    // Without a selection the text goes in at the caret, and ReplaceSelection then does nothing;
    // with one, ReplaceSelection replaces it.
    if (!HasSelection())
        InsertText(typed);
    ReplaceSelection(typed);
    EnsureCaretVisible();
    m_document->UpdateAllViews();
}

void CSourceView::OnEnter() {
    if (HasSelection()) {
        // The selection is removed first, and the new line break goes where it began.
        m_caret.CopyPosition(m_selectionStart);
        DeleteSelection();
    }
    // Counts the tabs at the start of a line; a line of nothing but tabs counts all of them.
    auto leadingTabs = [this](int line) {
        const std::string_view text = m_document->GetLineView(line);
        const std::size_t first = text.find_first_not_of('\t');
        return static_cast<int>(first == std::string_view::npos ? text.size() : first);
    };
    const int tabs1 = leadingTabs(m_caret.GetLine());
    const int column = m_caret.GetColumn();
    m_document->InsertChar(m_caret, '\n');
    m_document->MoveRight(m_caret);
    // The new line gets as many leading tabs as the old line had, less those the moved text
    // already brings. With "\t\tx" and Enter at column 1, the new line "\tx" has one tab, so one
    // more is added.
    const int missing = tabs1 - leadingTabs(m_caret.GetLine());
    for (int i = 0; i < missing; ++i) {
        m_document->InsertChar(m_caret, '\t');
        // The caret steps over an added tab only while i is below the old column; Enter at column
        // 0 leaves the caret before the added tabs.
        if (i < column)
            m_document->MoveRight(m_caret);
    }
    AfterEdit();
}

void CSourceView::OnBackspace() {
    if (!DeleteSelection()) {
        CSourceGlyph old;
        old.CopyPosition(m_caret);
        // The deleted range runs from one step left of the caret to where the caret was.
        m_document->MoveLeft(m_caret);
        m_document->Delete(m_caret, old);
    }
    AfterEdit();
}

void CSourceView::OnDelete() {
    if (!DeleteSelection()) {
        CSourceGlyph end;
        end.CopyPosition(m_caret);
        // The deleted range runs from the caret to one step right of it.
        m_document->MoveRight(end);
        m_document->Delete(m_caret, end);
    }
    AfterEdit();
}

// ---- Mouse -----------------------------------------------------------------

void CSourceView::HitTest(QPoint client, CSourceGlyph& pos) const {
    // Viewport coordinates plus the scroll position give content coordinates.
    const QPoint point = client + GetScrollPosition();
    const int count = m_document->GetLineCount();
    const int lineHeight = m_metrics->lineHeight;
    // Rounded toward minus infinity, so a point just above the window is the line above.
    int line = point.y() >= 0 ? point.y() / lineHeight : -1;
    // The line is clamped into the document, so a point below the text hits its last line.
    line = std::clamp(line, 0, std::max(0, count - 1));
    const std::string_view text = m_document->GetLineView(line);
    const int x = point.x() - m_metrics->leftMargin;
    // The running width of the line's first i + 1 characters, tabs expanded.
    int width = 0;
    int display = 0;
    int column = 0;
    std::size_t length = 0;
    // Stops at the first character whose right edge lies past x, and that character's index is the
    // column. With 8-pixel characters and x = 20, the edges 8, 16 and 24 give column 2. A point
    // past the text gives the line's length, and a point in the left margin gives 0.
    for (std::size_t at = 0; at < text.size(); at += length, ++column) {
        const char32_t ch = utf8::Decode(text, at, length);
        if (ch == U'\t') {
            const int pieces = m_metrics->tabWidth - display % m_metrics->tabWidth;
            width += pieces * m_metrics->CharWidth(U' ');
            display += pieces;
        } else {
            width += m_metrics->CharWidth(ch);
            ++display;
        }
        if (x < width)
            break;
    }
    pos.SetPosition(line, column);
}

void CSourceView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    ClampToText();
    m_goalColumn = -1;
    m_buttonDown = true;
    m_mouseMoved = false;
    CSourceGlyph hit;
    HitTest(event->position().toPoint(), hit);
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    // A Shift-click stretches the selection from the anchor to the hit; a plain click moves the
    // caret there and starts an empty selection.
    if (!SamePosition(hit, m_caret)) {
        if (shift) {
            // Without an anchor the selection starts at the caret.
            if (m_selectionAnchor.IsCleared())
                StartSelection();
            m_caret.SetPosition(hit.GetLine(), hit.GetColumn());
            UpdateSelection();
        } else {
            m_caret.SetPosition(hit.GetLine(), hit.GetColumn());
            StartSelection();
        }
    } else if (m_selectionAnchor.IsCleared()) {
        // A click on the caret itself starts a selection only when there is no anchor yet.
        StartSelection(); // so that a drag from the caret selects
    }
    viewport()->update();
    UpdateLineColumn();
}

void CSourceView::mouseMoveEvent(QMouseEvent* event) {
    m_goalColumn = -1;
    m_mouseMoved = true;
    m_lastMousePoint = event->position().toPoint();
    if (m_buttonDown) {
        ClampToText();
        // Inside the pane the selection follows the pointer and scrolling stops; outside it, the
        // scroll timer takes over.
        if (viewport()->rect().contains(m_lastMousePoint)) {
            if (m_timerRunning) {
                m_scrollTimer.stop();
                m_timerRunning = false;
            }
            CSourceGlyph hit;
            HitTest(m_lastMousePoint, hit);
            m_caret.SetPosition(hit.GetLine(), hit.GetColumn());
            UpdateSelection();
            viewport()->update();
        } else if (!m_timerRunning) {
            m_timerRunning = true;
            m_scrollTimer.start(kScrollTimerPeriod, this);
        }
        UpdateLineColumn();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CSourceView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_buttonDown = false;
    m_mouseMoved = false;
    // Releasing the button always ends the auto-scroll.
    m_scrollTimer.stop();
    m_timerRunning = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
    ClampToText();
    UpdateLineColumn();
}

void CSourceView::timerEvent(QTimerEvent* event) {
    // A blink repaints only the caret's 2-pixel rectangle.
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretBlinkOn = !m_caretBlinkOn;
        const QPoint caret = GetGlyphPoint(m_caret) - GetScrollPosition();
        viewport()->update(QRect(caret.x(), caret.y(), 2, m_metrics->lineHeight));
        return;
    }
    if (event->timerId() != m_scrollTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Once the pointer is back inside, mouseMoveEvent follows it instead.
    if (viewport()->rect().contains(m_lastMousePoint))
        return;
    ClampToText();
    CSourceGlyph hit;
    HitTest(m_lastMousePoint, hit);
    m_caret.SetPosition(hit.GetLine(), hit.GetColumn());
    // Unlike UpdateSelection, this compares with the start, not the anchor: a caret after the
    // start moves the end, any other caret moves the start.
    if (m_caret.Compare(m_selectionStart) > 0)
        m_selectionEnd.CopyPosition(m_caret);
    else
        m_selectionStart.CopyPosition(m_caret);
    // Scrolling the caret into view moves the pane toward the pointer on each tick.
    EnsureCaretVisible();
    emit CommandStateChanged();
}

void CSourceView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    ClampToText();
    CSourceGlyph pos;
    HitTest(event->position().toPoint(), pos);
    SelectWordAt(pos);
}

void CSourceView::SelectWordAt(const CSourceGlyph& pos) {
    CSourceGlyph start(pos.GetLine(), pos.GetColumn());
    CSourceGlyph end(pos.GetLine(), pos.GetColumn());
    // GetCharAt fills in the character at the position, which IsWordChar then tests.
    m_document->GetCharAt(start);
    if (CSourceDoc::IsWordChar(start)) {
        for (;;) {
            CSourceGlyph before(start.GetLine(), start.GetColumn());
            m_document->MoveLeft(before);
            // The word starts at the beginning of the document when MoveLeft no longer changes the
            // position.
            if (SamePosition(before, start))
                break;
            m_document->GetCharAt(before);
            if (!CSourceDoc::IsWordChar(before))
                break;
            start = before;
        }
        for (;;) {
            m_document->GetCharAt(end);
            if (!CSourceDoc::IsWordChar(end))
                break;
            const CSourceGlyph previous(end.GetLine(), end.GetColumn());
            m_document->MoveRight(end);
            // The end stops where MoveRight no longer moves, at the end of the document.
            if (SamePosition(previous, end))
                break;
        }
    } else {
        // A character that is not part of a word is selected on its own.
        m_document->MoveRight(end);
    }
    m_selectionStart.CopyPosition(start);
    m_selectionEnd.CopyPosition(end);
    // The caret ends at the right end of the selection.
    m_caret.CopyPosition(end);
    viewport()->update();
    emit CommandStateChanged();
}

void CSourceView::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send less than one notch at a time: the rest is
    // kept until it adds up to a whole line.
    const int lines = QApplication::wheelScrollLines();
    const QPoint delta = event->angleDelta();
    const bool horizontal = delta.y() == 0 && delta.x() != 0;
    // A delta of 120 with 3 lines a notch gives 360 / 120 = 3 steps. A delta of 20 gives 60 and no
    // step, and is kept for the next event. A positive delta lowers the scroll value.
    m_wheelRemainder += (horizontal ? delta.x() : delta.y()) * lines;
    const int steps = m_wheelRemainder / kWheelDelta;
    m_wheelRemainder -= steps * kWheelDelta;
    if (steps != 0) {
        QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep());
    }
    event->accept();
}

// ---- Focus -----------------------------------------------------------------

void CSourceView::ShowCaret(bool shown) {
    m_caretShown = shown;
    m_caretBlinkOn = true;
    // A flash time of 0 or less gives a steady caret; otherwise each toggle lasts half a flash
    // period.
    const int flash = QApplication::cursorFlashTime();
    if (shown && flash > 0)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void CSourceView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (!m_caretShown)
        ShowCaret(true);
    // The frame learns which of its panes is active.
    if (CSourceFrame* frame = GetParentFrame())
        frame->SetActiveView(this);
    viewport()->update();
    // A view that opens, or that the user comes back to, shows where its caret is.
    ClampToText();
    UpdateLineColumn();
    emit CommandStateChanged();
}

void CSourceView::focusOutEvent(QFocusEvent* event) {
    // A menu opened over the view only borrows the focus: the selection stays
    // for its Copy and Cut, the caret line for Run to Cursor.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason) {
        QAbstractScrollArea::focusOutEvent(event);
        return;
    }
    if (m_caretShown)
        ShowCaret(false);
    // Any other loss of focus drops the selection and repaints at once, then clears the line and
    // column in the status bar.
    ClearSelection();
    viewport()->repaint();
    ClearLineColumn();
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Commands --------------------------------------------------------------

bool CSourceView::IsCommandEnabled(Command command) const {
    switch (command) {
    case Command::Copy:
    case Command::Cut:
        return HasSelection();
    case Command::Paste: {
        // Paste is offered only when the clipboard holds text.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data != nullptr && data->hasText();
    }
    case Command::Undo:
        return m_document->CanUndo();
    case Command::Redo:
        return m_document->CanRedo();
    case Command::Find:
        return m_document->HasText();
    case Command::Print:
    case Command::PrintDirect:
    case Command::PrintPreview:
        return true;
    }
    return false;
}

void CSourceView::DoCommand(Command command) {
    // A disabled command does nothing, whichever way it arrives.
    if (!IsCommandEnabled(command))
        return;
    switch (command) {
    case Command::Copy:
        OnEditCopy();
        break;
    case Command::Cut:
        OnEditCut();
        break;
    case Command::Paste:
        OnEditPaste();
        break;
    case Command::Undo:
        OnEditUndo();
        break;
    case Command::Redo:
        OnEditRedo();
        break;
    case Command::Find:
        OnEditFind();
        break;
    case Command::Print:
        OnFilePrint();
        break;
    case Command::PrintDirect:
        OnFilePrintDirect();
        break;
    case Command::PrintPreview:
        OnFilePrintPreview();
        break;
    }
}

void CSourceView::CopySelection() {
    std::string text;
    m_document->GetText(m_selectionStart, m_selectionEnd, text);
    PutOnClipboard(text);
}

void CSourceView::PutOnClipboard(const std::string& text) {
    QClipboard* clipboard = QApplication::clipboard();
    // Copying an empty text clears the clipboard.
    if (text.empty()) {
        clipboard->clear();
        return;
    }
    // The clipboard holds UTF-8; a byte that is no part of a UTF-8 sequence
    // goes as the Latin-1 character it shows as.
    const std::string valid = utf8::ToValidUtf8(text);
    clipboard->setText(QString::fromUtf8(valid.data(), static_cast<qsizetype>(valid.size())));
}

void CSourceView::OnEditCopy() {
    ClampToText();
    if (HasSelection())
        CopySelection();
}

void CSourceView::OnEditCut() {
    ClampToText();
    if (!HasSelection())
        return;
    std::string text;
    // The text is read before the selection is deleted, and then put on the clipboard.
    m_document->GetText(m_selectionStart, m_selectionEnd, text);
    ReplaceSelection(std::string_view());
    PutOnClipboard(text);
    m_document->UpdateAllViews();
}

void CSourceView::OnEditPaste() {
    ClampToText();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return;
    QString text = QApplication::clipboard()->text();
    // The pasted text ends at its first NUL character.
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    // The text goes into the document as UTF-8 bytes.
    const QByteArray bytes = text.toUtf8();
    const std::string_view inserted(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!HasSelection())
        InsertText(inserted);
    else
        ReplaceSelection(inserted);
    m_document->UpdateAllViews();
}

void CSourceView::OnEditUndo() {
    (void)m_document->Undo();
    viewport()->update();
}

void CSourceView::OnEditRedo() {
    (void)m_document->Redo();
    viewport()->update();
}

bool CSourceView::PrintTo(QPrinter& printer) {
    CSourcePrinter job(*this);
    if (job.Print(printer))
        return true;
    // The print job's reason for failing is shown in a message box.
    platform::ShowMessageBox(kCaption, job.GetError());
    return false;
}

QPrinter& CSourceView::PrinterToUse(std::unique_ptr<QPrinter>& own) const {
    // A printer set on the view is used as it is. Otherwise a new high-resolution printer is made
    // and owned through own, so it lives until the caller returns.
    if (m_printer)
        return *m_printer;
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own;
}

void CSourceView::OnFilePrint() {
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = PrinterToUse(own);
    QPrintDialog dialog(&printer, this);
    // The dialog offers no "selection only" choice.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    (void)PrintTo(printer);
}

void CSourceView::OnFilePrintDirect() {
    std::unique_ptr<QPrinter> own;
    (void)PrintTo(PrinterToUse(own));
}

void CSourceView::OnFilePrintPreview() {
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = PrinterToUse(own);
    QPrintPreviewDialog dialog(&printer, this);
    CSourcePrinter job(*this);
    // The preview calls Print on its own printer each time it renders. Errors are kept only in the
    // job and are not shown.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&job](QPrinter* target) { (void)job.Print(*target); });
    // One page at a time, opened at the page that holds the caret.
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
        preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        // The flag is shared by the copies of the lambda, so the preview jumps to the caret's page
        // only after its first render; later renders, after a zoom say, keep the user's page.
        auto opened = std::make_shared<bool>(false);
        connect(preview, &QPrintPreviewWidget::previewChanged, preview, [preview, &job, opened] {
            if (*opened || preview->pageCount() == 0)
                return;
            *opened = true;
            // After Print the job's current page is the caret's page again, limited to the pages
            // the preview holds.
            preview->setCurrentPage(std::min(job.GetCurrentPage(), preview->pageCount()));
        });
    }
    dialog.exec();
}
