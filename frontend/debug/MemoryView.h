#pragma once
// A memory window: the range of its document as rows of 16-bit words in
// hexadecimal, the row addresses "%04X:" in the gutter, the range's name in
// the header and, while the view has the focus, the address of the byte
// under the caret in the corner. As many words go in a row (8, 4, 2 or 1)
// as the width allows.
//
// The user moves the caret over the digits and types new ones; the word
// being edited is written to the processor when the caret leaves it, a key
// or click commits it, or the view loses the focus. Moves that cannot go
// on, invalid characters and refused edits sound the default beep.
#include "frontend/debug/CaretGlyph.h"
#include "frontend/debug/LineScrollView.h"
#include "project/ProjectMSP430.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

class CMSP430;
class CMemoryDoc;
class QSplitter;

class CMemoryView final : public CLineScrollView {
    Q_OBJECT
public:
    static constexpr uint32_t kNoEdit = 0xFFFFFFFF;
    static constexpr int kMaxCells = 512;
    // Width of a pane of the memory page.
    static constexpr int kPaneWidth = 250;

    explicit CMemoryView(CMemoryDoc& document, QWidget* parent = nullptr);
    ~CMemoryView() override;

    // The memory page of the output bar: one pane per range, left to right,
    // each view initialised on a document of the processor titled with the
    // range's name. The documents are appended to documents and go with
    // the page.
    static QSplitter* CreatePage(QWidget* parent, CMSP430* processor,
                                 const std::vector<CProjectMSP430::MemorySegment>& ranges,
                                 std::vector<QPointer<CMemoryDoc>>& documents);

    CMemoryDoc* GetDocument() const { return m_document; }
    // Once, after the view has its document: font, caret and geometry.
    void OnInitialUpdate();
    // The document changed: layout again and repaint.
    void OnUpdate();
    // Words per row from the width, rows from the range; the word at the
    // top stays at the top.
    void RecalcLayout();

    int GetWordsPerRow() const { return m_wordsPerRow; }
    uint32_t GetRowAddress(int line) const;
    // Characters of a row's text: words per row x 5 - 1.
    int GetRowChars() const { return m_wordsPerRow * 5 - 1; }
    static bool IsSeparatorColumn(int column) { return column % 5 == 4; }
    const CCaretGlyph& GetCaret() const { return m_caret; }
    bool IsEditPending() const { return m_editAddress != kNoEdit; }
    uint32_t GetEditAddress() const { return m_editAddress; }
    // The byte under the caret: its word's address, plus 1 on digits 0 and 1.
    uint32_t GetCaretByteAddress() const;
    // The row as shown, a pending edit included; empty when it cannot be read.
    QString GetRowText(int line);

protected:
    void DrawCorner(QPainter& painter, const QRect& rect) override;
    void DrawHeader(QPainter& painter, const QRect& rect) override;
    void DrawGutterLine(QPainter& painter, const QRect& rect, int line) override;
    void DrawTextLine(QPainter& painter, const QRect& rect, int line) override;
    Qt::CursorShape CursorAt(const QPoint& point) const override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab is a key of the view, not a move to the next window.
    bool focusNextPrevChild(bool next) override;

private:
    // Text-area x of a row's first cell.
    static constexpr int kRowLeft = 2;

    // One character of a row, laid out for drawing, the caret and hit
    // tests alike: each cell is drawn at its own left edge.
    struct RowCell {
        char character = ' ';
        int line = 0;
        int column = 0;
        int colourClass = 0; // 0 separator, 1 digit
        int left = 0;        // text-area x
        int width = 0;       // pixels
    };

    int BuildRowGlyphs(int line);
    // Text-area x of a column of the row laid out last: its cell's left
    // edge, the end of the row for a column past it.
    int CellLeft(int column) const;
    QPoint GlyphToText(int line, int column);
    bool GlyphToClient(int line, int column, QPoint& point);
    void ScreenToGlyph(const QPoint& point, int& line, int& column, int& colourClass);
    void SetWordsPerRow(int words) { m_wordsPerRow = words; }

    // Editing: at most one word at a time.
    bool BeginEdit(int line, int column);
    void SetDigit(int column, char digit);
    void DeleteDigit(int column);
    void BackspaceDigit(int column);
    void CommitEdit();
    void ClearEdit() { m_editAddress = kNoEdit; }

    // Caret moves; true when the caret crossed into another word or line.
    bool NextColumn();
    bool PrevColumn();
    void EnsureCaretVisible();

    void OnChar(char character);
    void KeyTab();
    void KeyHome();
    void KeyEnd();
    void KeyLeft();
    void KeyRight();
    void KeyUp();
    void KeyDown();
    void KeyPageUp();
    void KeyPageDown();
    void KeyDelete();
    void KeyBackspace();

    QPointer<CMemoryDoc> m_document;
    CCaretGlyph m_caret;
    uint32_t m_rangeStart = 0;
    int m_wordsPerRow = 8;
    uint32_t m_editAddress = kNoEdit;
    std::array<char, 5> m_editText{};
    QColor m_caretLineColour{0, 192, 0};
    QColor m_addressColour{0, 0, 192};
    bool m_initialised = false;
    QString m_title;
    std::array<RowCell, kMaxCells> m_cells{};
    int m_cellCount = 0;
};
