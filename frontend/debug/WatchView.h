#pragma once
// A watch window: one typed label per line, its name in the gutter (in dark
// red, with the source file name after it in User Watch) and its current
// value in hexadecimal in the text area; the document's title stands in the
// corner. The windows only show values: typing a digit or a blank repaints,
// any other character beeps.
#include "frontend/debug/LineScrollView.h"
#include "frontend/debug/WatchDoc.h"

#include <QPointer>

#include <array>
#include <vector>

class CArrayTypedLabel;
class CMSP430;
class QSplitter;

class CWatchView final : public CLineScrollView {
    Q_OBJECT
public:
    static constexpr int kMaxCells = 512;
    // Width of a pane of the watch page.
    static constexpr int kPaneWidth = 350;

    explicit CWatchView(CWatchDoc& document, QWidget* parent = nullptr);
    ~CWatchView() override;

    // The watch page of the output bar: "Module Watch" (no labels until the
    // owner gives it those of the program counter's source file) and "User
    // Watch" (the project's watch labels, with file names), appended to
    // documents in that order; they go with the page.
    static QSplitter* CreatePage(QWidget* parent, CMSP430* processor, CArrayTypedLabel* userLabels,
                                 std::vector<QPointer<CWatchDoc>>& documents);

    CWatchDoc* GetDocument() const { return m_document; }
    // Once, after the view has its document: font and geometry.
    void OnInitialUpdate();
    void OnUpdate();
    // A line per label.
    void RecalcLayout();

    static const QColor kNameColour;

protected:
    void DrawCorner(QPainter& painter, const QRect& rect) override;
    void DrawHeader(QPainter& painter, const QRect& rect) override;
    void DrawGutterLine(QPainter& painter, const QRect& rect, int line) override;
    void DrawTextLine(QPainter& painter, const QRect& rect, int line) override;
    Qt::CursorShape CursorAt(const QPoint& point) const override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void DrawCells(QPainter& painter, int count, const QColor& nameColour, const QColor& colour);

    QPointer<CWatchDoc> m_document;
    bool m_initialised = false;
    QString m_title;
    std::array<CWatchDoc::Cell, kMaxCells> m_cells{};
    QString m_text; // reused for every run of cells
};
