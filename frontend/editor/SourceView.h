#pragma once
// The editor window of a source document: the document's lines in the
// editor font on a white page, comments in green, the selection inverted,
// the program counter's line on a navy bar and a build error's line on a
// yellow bar, with a caret, keyboard and mouse editing, the clipboard and
// printing. A source frame shows one or two views of one document; each
// view has its own caret and selection.
//
// The view tells the main frame (its top-level window) through window
// messages: where the caret is ("Ln %d, Col %d": WM_SET_LINE_COLUMN, and
// WM_CLEAR_LINE_COLUMN when it loses the focus), and that it was created or
// is going (WM_SOURCE_VIEW_REGISTRATION, lParam the view). The main frame's
// menu commands reach it through DoCommand; it enables them by
// IsCommandEnabled whenever CommandStateChanged is signalled.
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceGlyph.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QKeySequence>
#include <QList>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CSourceFrame;
class CSourceViewMetrics;
class QPainter;
class QPrinter;

class CSourceView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The menu commands the view handles.
    enum class Command { Copy, Cut, Paste, Undo, Redo, Find, Print, PrintDirect, PrintPreview };
    // Auto-scrolling while a drag is outside the window.
    static constexpr int kScrollTimerPeriod = 175;

    explicit CSourceView(std::shared_ptr<CSourceDoc> document, QWidget* parent = nullptr);
    ~CSourceView() override;

    CSourceDoc* GetDocument() const { return m_document.get(); }
    const std::shared_ptr<CSourceDoc>& GetSharedDocument() const { return m_document; }
    // The source frame holding the view, null outside one.
    CSourceFrame* GetParentFrame() const;
    // Makes the view's window the active MDI child and gives the view the focus.
    void ActivateFrame();
    const CSourceViewMetrics& Metrics() const { return *m_metrics; }

    // The marked lines. The arguments are 1-based; the marks are zero-based
    // lines, -1 for none. Setting one scrolls it into view.
    void SetPCLine(int line);
    void SetErrorLine(int line);
    void ClearMarks();
    int GetPCLine() const { return m_pcLine; }
    int GetErrorLine() const { return m_errorLine; }
    // 1-based caret line while the view has the caret (the focus), else -1.
    int GetCaretLine() const;

    // Menu commands and their state.
    bool IsCommandEnabled(Command command) const;
    void DoCommand(Command command);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    void OnEditRedo();
    void OnEditFind() {}
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Prints every page (or the printer's page range) without a dialog; a
    // printer that cannot be started is reported in a message box.
    [[nodiscard]] bool PrintTo(QPrinter& printer);
    // The printer the print commands start from, shared with the main frame
    // (whose Print Setup chooses it); without one each print starts afresh.
    void SetPrinter(std::shared_ptr<QPrinter> printer) { m_printer = std::move(printer); }

    // Caret and selection. Positions are the document's (a tab is one column).
    const CSourceGlyph& GetCaret() const { return m_caret; }
    const CSourceGlyph& GetSelectionStart() const { return m_selectionStart; }
    const CSourceGlyph& GetSelectionEnd() const { return m_selectionEnd; }
    const CSourceGlyph& GetSelectionAnchor() const { return m_selectionAnchor; }
    // Puts the caret at a position (limited to the text) without a selection.
    void MoveCaretTo(int line, int column);
    bool HasSelection() const;
    bool IsSelected(const CSourceGlyph& pos) const;
    void StartSelection();
    void ClearSelection();
    void UpdateSelection();
    bool DeleteSelection();
    bool ReplaceSelection(std::string_view text);
    // Inserts at the caret and moves the caret after the text; carriage
    // returns are skipped, a newline splits the line.
    void InsertText(std::string_view text);
    // The position under a point of the window.
    void HitTest(QPoint client, CSourceGlyph& pos) const;
    void UpdateLineColumn();
    void ClearLineColumn();
    // The main frame: the view's top-level window, or null outside one.
    QWidget* MainFrameWindow() const;
    // Sends to the main frame; 0 without one.
    int64_t SendToMainFrame(uint32_t message, uint64_t wParam, int64_t lParam);

    // Scrolling and geometry, in the document's pixels (origin at the top left of line 0).
    // Brings a marked line wholly into view (the caret only needs its top).
    void ScrollToLine(int line);
    void EnsureCaretVisible();
    void ScrollToGlyph(const CSourceGlyph& pos);
    QPoint GetGlyphPoint(const CSourceGlyph& pos) const;
    QPoint GetScrollPosition() const;
    int GetTextWidth(std::string_view text) const;
    int GetDisplayColumn(std::string_view text) const;
    int GetPageStep() const;

    // Draws lines first to last of a printed page into its text area, every
    // fifth line numbered.
    void DrawPrintedLines(QPainter& painter, int first, int last, const QRect& textArea) const;

    // Tells the main frame now that the view goes and leaves the document's
    // views, for a pane being removed before it is destroyed.
    void Detach();

    // The document changed or a caret moved (in any of its views).
    void OnUpdate(CSourceView* sender);
    void DocumentTitleChanged();

signals:
    void CommandStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Move { Home, End, Left, Right, Up, Down, PageUp, PageDown };

    void UpdateScrollSizes();
    void ClampToText();
    void ClampGlyph(CSourceGlyph& glyph) const;
    void MoveKey(Move move, bool shift);
    void DoMove(Move move);
    void OnEnter();
    void OnBackspace();
    void OnDelete();
    // Types one key's text: the UTF-8 of one or more characters (a tab
    // included); a selection is replaced by it.
    void OnChar(std::string_view typed);
    void AfterEdit();
    void ScrollTo(QPoint position);
    QRect VisibleRect() const;
    void DrawLine(QPainter& painter, QPoint topLeft, int right, int line, bool printing) const;
    void DrawGlyphs(QPainter& painter, QPoint topLeft, int line, bool printing) const;
    void ShowCaret(bool shown);
    void SelectWordAt(const CSourceGlyph& pos);
    static bool IsAcceleratorKey(const QKeyEvent& event);
    // The UTF-8 of what a key types; empty when it types nothing.
    static std::string TypedText(const QKeyEvent& event);
    void CopySelection();
    // The shared printer, else a new one kept in own.
    QPrinter& PrinterToUse(std::unique_ptr<QPrinter>& own) const;
    static void PutOnClipboard(const std::string& text);

    std::shared_ptr<CSourceDoc> m_document;
    std::shared_ptr<CSourceViewMetrics> m_metrics;
    std::shared_ptr<QPrinter> m_printer;
    CSourceGlyph m_caret;
    bool m_caretShown = false;
    bool m_caretBlinkOn = true;
    CSourceGlyph m_selectionStart;
    CSourceGlyph m_selectionEnd;
    CSourceGlyph m_selectionAnchor;
    int m_goalColumn = -1;
    bool m_buttonDown = false;
    bool m_mouseMoved = false;
    QPoint m_lastMousePoint;
    bool m_timerRunning = false;
    int m_pcLine = -1;
    int m_errorLine = -1;
    int m_wheelRemainder = 0;
    bool m_registered = false;
    bool m_detached = false;
    QBasicTimer m_scrollTimer;
    QBasicTimer m_blinkTimer;
};
