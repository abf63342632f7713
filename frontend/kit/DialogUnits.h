#pragma once
// Dialog layouts given in dialog units: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its
// height, so a layout keeps its proportions with any font.
#include <QFont>
#include <QRect>

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

private:
    int m_baseX;
    int m_baseY;
};
