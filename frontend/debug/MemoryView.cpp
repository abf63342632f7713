/*
 * Shows a CMemoryDoc range as rows of hex words and edits them in place. BuildRowGlyphs reads one
 * row through the document into a shared cell buffer that painting, hit testing and caret
 * placement all reuse, so each call replaces the previous row's cells. Typing starts a pending
 * edit of one word, held as four characters, which shows in place of memory until CommitEdit
 * writes it through the document. That happens when the caret leaves the word, on most navigation
 * keys, on clicks and on focus loss. RecalcLayout picks words per row from the text width and
 * keeps the first visible word across width changes.
 */
#include "frontend/debug/MemoryView.h"

#include "frontend/debug/MemoryDoc.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Scan.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

const QColor kTitleColour(0, 64, 0);

bool IsHexDigit(char c) {
    // A character counts as a hex digit when ScanHexDigit gives it a value of 0 or more.
    return platform::ScanHexDigit(c) >= 0;
}

// The one-character text of a cell's character, made once for all of them.
const QString& CellText(char character) {
    // The 128 one-character strings are built once, on first use. The character is masked to 7
    // bits, so any byte picks one of them.
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> all;
        for (std::size_t c = 0; c < all.size(); ++c)
            all[c] = QString(QLatin1Char(char(c)));
        return all;
    }();
    return texts[static_cast<unsigned char>(character) & 0x7F];
}

} // namespace

CMemoryView::CMemoryView(CMemoryDoc& document, QWidget* parent)
    : CLineScrollView(parent), m_document(&document) {
    m_editText.fill(0);
    // The document's Updated signal leads to OnUpdate, which relays out and repaints this view.
    connect(&document, &CMemoryDoc::Updated, this, &CMemoryView::OnUpdate);
}

CMemoryView::~CMemoryView() = default;

QSplitter* CMemoryView::CreatePage(QWidget* parent, CMSP430* processor,
                                   const std::vector<CProjectMSP430::MemorySegment>& ranges,
                                   std::vector<QPointer<CMemoryDoc>>& documents) {
    // One pane per range in a horizontal splitter. Each pane's document is parented to the page
    // and deleted with it, and the QPointers pushed to documents become null then.
    auto* page = new QSplitter(Qt::Horizontal, parent);
    QList<int> widths;
    for (const CProjectMSP430::MemorySegment& range : ranges) {
        auto* document = new CMemoryDoc(page);
        document->SetMSP430(processor);
        document->SetTitle(QString::fromStdString(range.name));
        document->SetRange(range.origin, range.length);
        auto* view = new CMemoryView(*document, page);
        page->addWidget(view);
        // The view is initialised after it joins the splitter; each pane starts at kPaneWidth.
        view->OnInitialUpdate();
        widths.append(kPaneWidth);
        documents.push_back(document);
    }
    page->setSizes(widths);
    return page;
}

void CMemoryView::OnInitialUpdate() {
    // Runs once; later calls return at once.
    if (m_initialised)
        return;
    m_initialised = true;
    m_title = m_document != nullptr ? m_document->GetTitle() : QString();
    TakeViewFont();

    // A bar one character wide and two pixels high on the cell's base line.
    m_caret.SetActive(true);
    m_caret.SetMetrics(m_charWidth, 2, 0, m_ascent);

    // The gutter holds five characters, an address such as "0200:", plus 2 pixels for its double
    // edge line. The header is one character high plus 2 pixels for its bottom edge.
    SetGutterWidth(5 * m_charWidth + 2);
    SetLineHeight(m_charHeight);
    SetHorzStep(m_charWidth);
    SetHeaderHeight(m_charHeight + 2);
    RecalcLayout();
}

void CMemoryView::OnUpdate() {
    RecalcLayout();
    viewport()->update();
}

void CMemoryView::RecalcLayout() {
    if (!m_initialised || m_document == nullptr)
        return;
    m_rangeStart = m_document->GetStart();
    const uint32_t length = m_document->GetLength();
    // The index of the first visible word, kept so the same word stays at the top when words per
    // row changes.
    const int firstWord = GetFirstLine() * m_wordsPerRow;
    const int width = GetTextRect().width() / m_charWidth;
    // The text width in characters picks 8, 4, 2 or 1 words per row: 45 characters give 8, 20 give
    // 4 and 9 give 2.
    SetWordsPerRow(width >= 39 ? 8 : width >= 19 ? 4 : width >= 9 ? 2 : 1);
    // Rows are whole: a range of 0x100 bytes at 8 words per row gives 16 rows, and bytes that do
    // not fill a row are not shown.
    const uint32_t rows = length / (2u * uint32_t(m_wordsPerRow));
    SetLineCount(int(std::min<uint32_t>(rows, 0x7FFFFFFF)));
    SetTotalWidth(m_charWidth * GetRowChars());
    SetFirstLine(firstWord / m_wordsPerRow);
}

uint32_t CMemoryView::GetRowAddress(int line) const {
    // Computed in 64 bits and then cut to 32, so a negative line gives an address below the start.
    return static_cast<uint32_t>(int64_t(m_rangeStart) + int64_t(line) * 2 * m_wordsPerRow);
}

int CMemoryView::BuildRowGlyphs(int line) {
    m_cellCount = 0;
    std::array<uint16_t, 8> words{};
    // A row the document cannot read, because it lies past the range or there is no processor,
    // leaves no cells and returns 0.
    if (m_document == nullptr || line < 0 ||
        !m_document->ReadWords(GetRowAddress(line), uint32_t(m_wordsPerRow), words.data()))
        return 0;
    const uint32_t rowAddress = GetRowAddress(line);
    const int count = std::min(GetRowChars(), kMaxCells);
    for (int i = 0; i < count; ++i) {
        RowCell& cell = m_cells[std::size_t(i)];
        cell.line = line;
        cell.column = i;
        if (IsSeparatorColumn(i)) {
            cell.character = ' ';
            cell.colourClass = 0;
        } else {
            // Digit k = i % 5 of a word takes the nibble at bit 12 - 4k, highest first, so 0x1A2B
            // reads 1, A, 2, B.
            const unsigned word = words[std::size_t(i / 5)];
            const int shift = 12 - 4 * (i % 5);
            cell.character = "0123456789ABCDEF"[(word >> shift) & 0xF];
            cell.colourClass = 1;
        }
    }
    // A pending edit in this row shows instead of memory.
    if (IsEditPending() && m_editAddress >= rowAddress &&
        (m_editAddress - rowAddress) / 2 < uint32_t(m_wordsPerRow)) {
        // An edit at 0x204 in a row starting at 0x200 is word 2, so its four characters replace
        // cells 10 to 13.
        const int first = int((m_editAddress - rowAddress) / 2) * 5;
        for (int k = 0; k < 4; ++k)
            m_cells[std::size_t(first + k)].character = m_editText[std::size_t(k)];
    }
    const QFontMetrics metrics(m_font);
    int left = kRowLeft;
    // Cell lefts add up the font's integer advance of each character from kRowLeft, so clicks and
    // the caret use the same positions that drawing does.
    for (int i = 0; i < count; ++i) {
        RowCell& cell = m_cells[std::size_t(i)];
        cell.left = left;
        cell.width = metrics.horizontalAdvance(QLatin1Char(cell.character));
        left += cell.width;
    }
    m_cellCount = count;
    return count;
}

int CMemoryView::CellLeft(int column) const {
    // Columns left of the row, or any column of an empty row, map to the row's left edge; columns
    // past the last cell map to that cell's right edge.
    if (column <= 0 || m_cellCount == 0)
        return kRowLeft;
    if (column < m_cellCount)
        return m_cells[std::size_t(column)].left;
    const RowCell& last = m_cells[std::size_t(m_cellCount - 1)];
    return last.left + last.width;
}

QString CMemoryView::GetRowText(int line) {
    const int count = BuildRowGlyphs(line);
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QLatin1Char(m_cells[std::size_t(i)].character));
    return text;
}

QPoint CMemoryView::GlyphToText(int line, int column) {
    // The row is built first so CellLeft reads this line's cells.
    BuildRowGlyphs(line);
    return QPoint(CellLeft(column), LineToY(line));
}

bool CMemoryView::GlyphToClient(int line, int column, QPoint& point) {
    point = GlyphToText(line, column);
    bool outside = false;
    const bool inside = TextToClient(point, outside);
    // True only when the glyph's top left lies in the viewport and not over the gutter or the
    // header.
    return inside && !outside;
}

void CMemoryView::ScreenToGlyph(const QPoint& point, int& line, int& column, int& colourClass) {
    QPoint pos;
    uint32_t area = 0;
    int hitLine = 0;
    HitTest(point, pos, area, hitLine);
    int x = pos.x();
    // A click in the gutter or corner counts as column 0, and a click in the corner or header
    // counts on the first visible line. A click below the last row counts on that row.
    if (area == kAreaGutter || area == kAreaCorner)
        x = 0;
    if (area == kAreaCorner || area == kAreaHeader)
        hitLine = GetFirstLine();
    if (hitLine >= GetLineCount())
        hitLine = GetLineCount() - 1;
    line = std::max(0, hitLine);
    const int count = BuildRowGlyphs(line);
    for (int i = 0; i < count; ++i) {
        const RowCell& cell = m_cells[std::size_t(i)];
        // A cell is hit while x is short of its last pixel, so that pixel already selects the next
        // cell. An x right of every cell gives the column count and colour class 0.
        if (x < cell.left + cell.width - 1) {
            column = i;
            colourClass = cell.colourClass;
            return;
        }
    }
    column = count;
    colourClass = 0;
}

uint32_t CMemoryView::GetCaretByteAddress() const {
    const int column = m_caret.GetColumn();
    const uint32_t word = GetRowAddress(m_caret.GetLine()) + uint32_t(column / 5) * 2;
    // Digits 0 and 1 map to the word address plus 1. In a row at 0x200, column 5 is byte 0x203 and
    // column 7 is byte 0x202.
    return word + (column % 5 < 2 ? 1 : 0);
}

// ---------------------------------------------------------------- painting

void CMemoryView::DrawTextLine(QPainter& painter, const QRect& rect, int line) {
    // The base fills the strip first; lines outside the count stay blank.
    CLineScrollView::DrawTextLine(painter, rect, line);
    if (line < 0 || line >= GetLineCount())
        return;
    const int count = BuildRowGlyphs(line);
    // Black on white, on paper as on the screen. One character at a time at
    // its cell's left edge: a row drawn in one piece advances by the font's
    // fractional widths and drifts from the cells that clicks and the caret
    // use.
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    for (int i = 0; i < count; ++i) {
        const RowCell& cell = m_cells[std::size_t(i)];
        if (cell.character != ' ')
            painter.drawText(QPoint(cell.left, m_ascent), CellText(cell.character));
    }
}

void CMemoryView::DrawGutterLine(QPainter& painter, const QRect& rect, int line) {
    // The caret's row is highlighted in the gutter only on screen and only while the caret shows.
    const bool caretLine = !IsPrinting() && m_caret.IsShown() && line == m_caret.GetLine();
    const QColor fill = caretLine ? m_caretLineColour : m_gutterColour;
    painter.fillRect(rect, fill);
    painter.setBackground(fill);
    painter.setPen(Qt::black);
    // Black then white on the right edge, the same pair DrawBottomEdge uses along a bottom edge.
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(rect.right() - 1, rect.top(), rect.right() - 1, rect.bottom());
    if (line >= 0 && line < GetLineCount()) {
        char address[16];
        // The row's address as four hex digits and a colon: row 0x200 gives "0200:".
        std::snprintf(address, sizeof address, "%04X:", unsigned(GetRowAddress(line)));
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(rect.left(), rect.top() + m_ascent), QString::fromLatin1(address));
    }
}

void CMemoryView::DrawCorner(QPainter& painter, const QRect& rect) {
    CLineScrollView::DrawCorner(painter, rect);
    DrawBottomEdge(painter, rect);
    // On screen the corner shows the byte address under the caret.
    if (!IsPrinting() && m_caret.IsShown()) {
        char address[16];
        std::snprintf(address, sizeof address, "%04lX",
                      static_cast<unsigned long>(GetCaretByteAddress()));
        painter.setFont(m_font);
        painter.setPen(m_addressColour);
        painter.drawText(QPoint(rect.left(), rect.top() + m_ascent), QString::fromLatin1(address));
    }
}

void CMemoryView::DrawHeader(QPainter& painter, const QRect& rect) {
    CLineScrollView::DrawHeader(painter, rect);
    DrawBottomEdge(painter, rect);
    painter.setFont(m_font);
    painter.setPen(kTitleColour);
    // The title is drawn at content x 2, so it scrolls sideways with the text.
    painter.drawText(QPoint(rect.left() + 2, rect.top() + m_ascent), m_title);
}

void CMemoryView::paintEvent(QPaintEvent* event) {
    CLineScrollView::paintEvent(event);
    QPoint point;
    // After every paint the caret moves to its glyph. It is painted clipped to the text area, so a
    // glyph scrolled under the gutter or header stays hidden there.
    GlyphToClient(m_caret.GetLine(), m_caret.GetColumn(), point);
    m_caret.SetPosition(nullptr, &point);
    if (m_caret.IsShown()) {
        QPainter painter(viewport());
        painter.setClipRect(GetTextRect());
        m_caret.Paint(painter);
    }
}

Qt::CursorShape CMemoryView::CursorAt(const QPoint& point) const {
    QPoint pos;
    uint32_t area = 0;
    int line = 0;
    HitTest(point, pos, area, line);
    return area == kAreaText ? Qt::IBeamCursor : Qt::ArrowCursor;
}

// ---------------------------------------------------------------- editing

bool CMemoryView::BeginEdit(int line, int column) {
    // A separator column starts no edit, yet returns true so callers do not beep.
    if (IsSeparatorColumn(column))
        return true;
    // Any earlier edit is written before a new word is loaded.
    CommitEdit();
    const uint32_t address = GetRowAddress(line) + uint32_t(column / 5) * 2;
    uint16_t word = 0;
    // A word that cannot be read (a caret left past the range by a change
    // of the layout) is not edited.
    if (m_document == nullptr || line < 0 || !m_document->ReadWords(address, 1, &word))
        return false;
    m_editAddress = address;
    // The word's current value becomes the four editable characters, for example 0x1A2B as "1A2B".
    std::snprintf(m_editText.data(), m_editText.size(), "%04X", unsigned(word));
    return true;
}

void CMemoryView::SetDigit(int column, char digit) {
    if (!IsEditPending() || IsSeparatorColumn(column))
        return;
    if (digit >= 'a' && digit <= 'f')
        digit = char(digit - 'a' + 'A');
    m_editText[std::size_t(column % 5)] = digit;
}

void CMemoryView::DeleteDigit(int column) {
    if (!IsEditPending() || IsSeparatorColumn(column))
        return;
    // Characters after the column move left and the last becomes a blank: deleting at digit 1 of
    // "1A2B" gives "12B ".
    for (int k = column % 5; k < 3; ++k)
        m_editText[std::size_t(k)] = m_editText[std::size_t(k + 1)];
    m_editText[3] = ' ';
}

void CMemoryView::BackspaceDigit(int column) {
    const int digit = column % 5;
    if (!IsEditPending() || IsSeparatorColumn(column) || digit == 0)
        return;
    // Removes the character before the column, so digit 2 of "1A2B" gives "12B ". At digit 0 there
    // is nothing before it, and nothing changes.
    for (int k = digit; k < 4; ++k)
        m_editText[std::size_t(k - 1)] = m_editText[std::size_t(k)];
    m_editText[3] = ' ';
}

void CMemoryView::CommitEdit() {
    if (!IsEditPending())
        return;
    m_editText[4] = 0;
    // As "%lX" reads it: leading blanks skipped, up to the next blank; 0
    // when no digit can be read.
    uint32_t value = 0;
    // With a blank left by a delete, "12B " reads as 0x12B.
    if (platform::ScanHex(std::string_view(m_editText.data(), 4), value) == 0)
        value = 0;
    const uint32_t address = m_editAddress;
    // The edit is cleared before the write, so any repaint the write causes shows memory instead
    // of the old edit text. A refused write beeps.
    ClearEdit();
    if (m_document == nullptr || !m_document->WriteWord(address, uint16_t(value & 0xFFFF)))
        platform::DefaultBeep();
}

// ---------------------------------------------------------------- caret moves

bool CMemoryView::NextColumn() {
    int line = m_caret.GetLine();
    int column = m_caret.GetColumn() + 1;
    bool crossed = false;
    // Stepping onto a separator skips it and counts as leaving the word.
    if (column < GetRowChars() && IsSeparatorColumn(column)) {
        ++column;
        crossed = true;
    }
    if (column >= GetRowChars()) {
        if (line + 1 < GetLineCount()) {
            ++line;
            column = 0;
            crossed = true;
        } else {
            // At the end of the last row the caret stays on the last column, beeps and reports no
            // crossing.
            m_caret.SetPosition(line, GetRowChars() - 1);
            platform::DefaultBeep();
            return false;
        }
    }
    m_caret.SetPosition(line, column);
    // The result tells callers the caret left its word, which is when a pending edit is committed.
    // Column 3 to column 5 is a crossing; column 1 to column 2 is not.
    return crossed;
}

bool CMemoryView::PrevColumn() {
    int line = m_caret.GetLine();
    int column = m_caret.GetColumn() - 1;
    bool crossed = false;
    if (column >= 0 && IsSeparatorColumn(column)) {
        --column;
        crossed = true;
    }
    if (column < 0) {
        if (line > 0) {
            --line;
            column = GetRowChars() - 1;
            crossed = true;
        } else {
            m_caret.SetPosition(line, 0);
            platform::DefaultBeep();
            return false;
        }
    }
    m_caret.SetPosition(line, column);
    return crossed;
}

void CMemoryView::EnsureCaretVisible() {
    // The x is taken from the caret's glyph before either axis moves. A move on either axis
    // refreshes the bars.
    const int x = GlyphToText(m_caret.GetLine(), m_caret.GetColumn()).x();
    const bool lineMoved = EnsureLineVisible(m_caret.GetLine());
    const bool columnMoved = EnsureColumnVisible(x);
    if (lineMoved || columnMoved)
        UpdateScrollBars();
}

// ---------------------------------------------------------------- keys

void CMemoryView::OnChar(char character) {
    // Tab, backspace and return arrive as keys and are handled in keyPressEvent, so their
    // characters are dropped here.
    if (character == '\t' || character == '\b' || character == '\r')
        return;
    // Only hex digits and space are accepted; anything else beeps.
    if (character != ' ' && !IsHexDigit(character)) {
        platform::DefaultBeep();
        return;
    }
    if (!IsEditPending() && !BeginEdit(m_caret.GetLine(), m_caret.GetColumn())) {
        platform::DefaultBeep();
        return;
    }
    SetDigit(m_caret.GetColumn(), character);
    // The character is stored, then the caret moves on. Leaving the word writes it, so four typed
    // digits are written when the caret passes the separator.
    if (NextColumn())
        CommitEdit();
    EnsureCaretVisible();
    if (m_document != nullptr)
        m_document->UpdateAllViews();
}

void CMemoryView::KeyTab() {
    CommitEdit();
    // Jumps to the start of the next word: column 7 goes to column 10. Past the row it goes to the
    // next row's column 0, and on the last row it beeps.
    const int column = (m_caret.GetColumn() / 5 + 1) * 5;
    if (column < GetRowChars())
        m_caret.SetPosition(m_caret.GetLine(), column);
    else if (m_caret.GetLine() + 1 < GetLineCount())
        m_caret.SetPosition(m_caret.GetLine() + 1, 0);
    else
        platform::DefaultBeep();
}

void CMemoryView::KeyHome() {
    CommitEdit();
    m_caret.SetPosition(m_caret.GetLine(), 0);
}

void CMemoryView::KeyEnd() {
    CommitEdit();
    m_caret.SetPosition(m_caret.GetLine(), GetRowChars() - 1);
}

void CMemoryView::KeyLeft() {
    const bool crossed = PrevColumn();
    EnsureCaretVisible();
    if (crossed)
        CommitEdit();
}

void CMemoryView::KeyRight() {
    const bool crossed = NextColumn();
    EnsureCaretVisible();
    if (crossed)
        CommitEdit();
}

void CMemoryView::KeyUp() {
    CommitEdit();
    m_caret.SetPosition(std::max(0, m_caret.GetLine() - 1), m_caret.GetColumn());
    // Keeps the column within the row.
    NextColumn();
    PrevColumn();
}

void CMemoryView::KeyDown() {
    CommitEdit();
    const int last = std::max(0, GetLineCount() - 1);
    m_caret.SetPosition(std::min(last, m_caret.GetLine() + 1), m_caret.GetColumn());
    PrevColumn();
    NextColumn();
}

void CMemoryView::KeyPageUp() {
    CommitEdit();
    if (m_caret.GetLine() == 0)
        platform::DefaultBeep();
    m_caret.SetPosition(std::max(0, m_caret.GetLine() - GetPageLines()), m_caret.GetColumn());
}

void CMemoryView::KeyPageDown() {
    CommitEdit();
    const int last = std::max(0, GetLineCount() - 1);
    if (m_caret.GetLine() == last)
        platform::DefaultBeep();
    m_caret.SetPosition(std::min(last, m_caret.GetLine() + GetPageLines()), m_caret.GetColumn());
}

void CMemoryView::KeyDelete() {
    // Delete and Backspace start an edit when none is pending, so they act on the word under the
    // caret.
    if (!IsEditPending() && !BeginEdit(m_caret.GetLine(), m_caret.GetColumn())) {
        platform::DefaultBeep();
        return;
    }
    DeleteDigit(m_caret.GetColumn());
}

void CMemoryView::KeyBackspace() {
    if (!IsEditPending() && !BeginEdit(m_caret.GetLine(), m_caret.GetColumn())) {
        platform::DefaultBeep();
        return;
    }
    BackspaceDigit(m_caret.GetColumn());
    // Backspace then steps the caret back one column, committing the edit if that leaves the word.
    const bool crossed = PrevColumn();
    EnsureCaretVisible();
    if (crossed)
        CommitEdit();
}

void CMemoryView::keyPressEvent(QKeyEvent* event) {
    // The caret is recorded so the view scrolls only when the key moved it.
    const int line = m_caret.GetLine();
    const int column = m_caret.GetColumn();
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        KeyTab();
        break;
    case Qt::Key_Home:
        KeyHome();
        break;
    case Qt::Key_End:
        KeyEnd();
        break;
    case Qt::Key_Left:
        KeyLeft();
        break;
    case Qt::Key_Right:
        KeyRight();
        break;
    case Qt::Key_Up:
        KeyUp();
        break;
    case Qt::Key_Down:
        KeyDown();
        break;
    case Qt::Key_PageUp:
        KeyPageUp();
        break;
    case Qt::Key_PageDown:
        KeyPageDown();
        break;
    case Qt::Key_Delete:
        KeyDelete();
        break;
    case Qt::Key_Backspace:
        KeyBackspace();
        break;
    default: {
        const QString text = event->text();
        // A single ASCII character goes to OnChar and other text beeps; keys without text go to
        // the base class.
        if (text.size() == 1 && text[0].unicode() < 0x80) {
            OnChar(char(text[0].unicode()));
            event->accept();
        } else if (!text.isEmpty()) {
            platform::DefaultBeep();
            event->accept();
        } else {
            CLineScrollView::keyPressEvent(event);
        }
        return;
    }
    }
    if (m_caret.Compare(line, column) != 0)
        EnsureCaretVisible();
    // Every handled key repaints every view of the document, so the pending edit and the caret
    // show at once.
    if (m_document != nullptr)
        m_document->UpdateAllViews();
    event->accept();
}

bool CMemoryView::focusNextPrevChild(bool) {
    // Returning false keeps Tab from moving the focus, so Tab reaches keyPressEvent.
    return false;
}

// ---------------------------------------------------------------- mouse and focus

void CMemoryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CLineScrollView::mousePressEvent(event);
        return;
    }
    int line = 0;
    int column = 0;
    int colourClass = 0;
    ScreenToGlyph(event->position().toPoint(), line, column, colourClass);
    // A separator, or the room right of the row, means the digit before.
    if (colourClass == 0)
        --column;
    // The step back from a separator never goes below column 0.
    column = std::max(0, column);
    // The colour class is stored only when the caret moves; the pending edit is committed either
    // way.
    if (m_caret.Compare(line, column) != 0) {
        m_caret.SetPosition(line, column);
        m_caret.SetColourClass(colourClass);
        viewport()->update();
    }
    CommitEdit();
}

void CMemoryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        CLineScrollView::mouseReleaseEvent(event);
}

void CMemoryView::mouseDoubleClickEvent(QMouseEvent*) {
    viewport()->update();
}

void CMemoryView::resizeEvent(QResizeEvent* event) {
    // The layout is redone before the base resize, which then refreshes the bars.
    RecalcLayout();
    CLineScrollView::resizeEvent(event);
}

void CMemoryView::focusInEvent(QFocusEvent* event) {
    // Gaining focus redoes the layout and shows the caret on the viewport.
    RecalcLayout();
    CLineScrollView::focusInEvent(event);
    m_caret.Show(viewport());
    viewport()->update();
}

void CMemoryView::focusOutEvent(QFocusEvent* event) {
    // The pending edit is written before the caret is hidden.
    CommitEdit();
    m_caret.Hide(viewport());
    viewport()->update();
    CLineScrollView::focusOutEvent(event);
}
