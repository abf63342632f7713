/*
 * Sizes a new subwindow to fit the area's viewport. It places the window one title-bar height
 * below and right of the most recently created other subwindow that is visible, not minimized and
 * not maximized, or at the origin when there is none.
 */
#include "frontend/kit/MdiPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// The window opened last before window that still stands in the cascade.
const QMdiSubWindow* PreviousWindow(const QMdiArea& area, const QMdiSubWindow& window) {
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QMdiSubWindow* other = *it;
        if (other != &window && other->isVisible() && !other->isMinimized() &&
            !other->isMaximized())
            return other;
    }
    return nullptr;
}

} // namespace

void PlaceNewMdiWindow(QMdiArea& area, QMdiSubWindow& window, QSize size) {
    const QSize client = area.viewport()->size();
    // The size is first cut to the viewport, then raised to the window's minimum hint, which is
    // itself cut to the viewport, so the result never exceeds the viewport.
    size = size.boundedTo(client).expandedTo(window.minimumSizeHint().boundedTo(client));
    const int step = std::max(1, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                             &window));
    QPoint place(0, 0);
    if (const QMdiSubWindow* previous = PreviousWindow(area, window)) {
        // For example, a previous window at (20,20) with a 22-pixel title bar gives (42,42). But a
        // 400-high window there would pass a 420-high viewport, so it goes to (0,0).
        const QPoint next = previous->pos() + QPoint(step, step);
        if (next.x() >= 0 && next.y() >= 0 && next.x() + size.width() <= client.width() &&
            next.y() + size.height() <= client.height())
            place = next;
    }
    window.resize(size);
    window.move(place);
}
