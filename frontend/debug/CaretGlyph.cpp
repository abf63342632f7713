/*
 * Tracks a caret's logical cell (line, column, colour class) apart from the pixel bar drawn for
 * it. SetPosition with a point moves the bar and repaints its old and new areas, Hide repaints its
 * area so it disappears, and Paint fills it in black while shown. Show, Hide and SetPosition do
 * nothing until SetActive(true) has been called.
 */
#include "frontend/debug/CaretGlyph.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

int CCaretGlyph::Compare(int line, int column) const {
    // The line decides first and the column only breaks ties, so (2, 9) sorts before (3, 0).
    if (m_line != line)
        return m_line < line ? -1 : 1;
    if (m_column != column)
        return m_column < column ? -1 : 1;
    return 0;
}

void CCaretGlyph::SetMetrics(int cx, int cy, int dx, int dy) {
    m_size = QSize(cx, cy);
    m_offset = QSize(dx, dy);
}

void CCaretGlyph::Show(QWidget* window) {
    if (!m_active || m_shown)
        return;
    m_shown = true;
    SetPosition(window, nullptr);
}

void CCaretGlyph::Hide(QWidget* window) {
    if (!m_active || !m_shown)
        return;
    m_shown = false;
    if (window != nullptr)
        window->update(GetRect());
}

void CCaretGlyph::SetPosition(QWidget* window, const QPoint* point) {
    if (!m_active)
        return;
    const QRect old = GetRect();
    if (point != nullptr)
        m_position = *point;
    if (m_shown && window != nullptr && old != GetRect()) {
        window->update(old);
        window->update(GetRect());
    }
}

QRect CCaretGlyph::GetRect() const {
    return QRect(m_position + QPoint(m_offset.width(), m_offset.height()), m_size);
}

void CCaretGlyph::Paint(QPainter& painter) const {
    if (m_shown)
        painter.fillRect(GetRect(), Qt::black);
}
