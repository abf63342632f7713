#pragma once
// Where a new MDI window opens: at the size asked for (never larger than
// the area), cascaded from the top left one title bar below and right of the
// window opened before it, and back at the top left when the next step would
// cross the area's right or bottom edge. So a new window is always wholly
// inside the area, its title bar and buttons in sight.
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

void PlaceNewMdiWindow(QMdiArea& area, QMdiSubWindow& window, QSize size);
