#pragma once
// The caret of a memory view: a cell position (line and character column of
// the row's text, with the colour class of the cell) that is also drawn as
// a bar while the view has the keyboard focus.
#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

class CCaretGlyph {
public:
    int GetLine() const { return m_line; }
    int GetColumn() const { return m_column; }
    int GetColourClass() const { return m_colourClass; }
    void SetPosition(int line, int column) {
        m_line = line;
        m_column = column;
    }
    void SetColourClass(int colourClass) { m_colourClass = colourClass; }
    // -1, 0 or 1 comparing (line, column), line first.
    int Compare(int line, int column) const;

    // The caret may be shown at all.
    void SetActive(bool active) { m_active = active; }
    // The bar's size, and what is added to the cell's position to place it.
    void SetMetrics(int cx, int cy, int dx, int dy);
    // Shows the bar in the window while active.
    void Show(QWidget* window);
    void Hide(QWidget* window);
    // A non-null point becomes the cell's client position.
    void SetPosition(QWidget* window, const QPoint* point);
    bool IsShown() const { return m_shown; }
    // The bar's client rectangle.
    QRect GetRect() const;
    // Draws the bar while it is shown.
    void Paint(QPainter& painter) const;

private:
    int m_line = 0;
    int m_column = 0;
    int m_colourClass = 0;
    QPoint m_position{0, 0};
    bool m_shown = false;
    bool m_active = false;
    QSize m_size{2, 20};
    QSize m_offset{0, 0};
};
