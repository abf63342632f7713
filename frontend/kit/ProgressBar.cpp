/*
 * Puts a QProgressBar as a direct child of the main frame's status bar, over the message pane and
 * after the message text; destruction hides it and shows "Ready" again. Every position call goes
 * through Prepare, so nothing moves or shows until Create has found a status bar. The place is
 * worked out again on each paint, as the pane may have changed since Create.
 */
#include "frontend/kit/ProgressBar.h"

#include "frontend/kit/ShellFrameWindow.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace {
const QString kReady = QStringLiteral("Ready");
// The left part of the status bar that the panes on the right leave free.
QRect MessagePaneRect(QStatusBar& bar) {
    QRect pane = bar.contentsRect();
    // Only visible direct children that carry a statusPane property and lie right of the pane's
    // left edge cut it. The pane then stops 4 pixels before the leftmost of them.
    for (QWidget* child : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !qobject_cast<QProgressBar*>(child) && child->x() > pane.left() &&
            child->property("statusPane").isValid())
            pane.setRight(std::min(pane.right(), child->x() - 4));
    }
    return pane;
}
} // namespace

CProgressBar::CProgressBar() {
    setObjectName(QStringLiteral("ProgressBar"));
    setTextVisible(false);
}

CProgressBar::CProgressBar(const QString& message, int sizePercent, int highest) : CProgressBar() {
    Create(message, sizePercent, highest);
}

CProgressBar::~CProgressBar() {
    hide();
    if (QStatusBar* bar = FindStatusBar())
        bar->showMessage(kReady);
}

QStatusBar* CProgressBar::FindStatusBar() {
    QMainWindow* frame = ShellFrameWindow();
    return frame != nullptr ? frame->findChild<QStatusBar*>() : nullptr;
}

bool CProgressBar::Create(const QString& message, int sizePercent, int highest) {
    QStatusBar* bar = FindStatusBar();
    if (bar == nullptr)
        return false;
    setParent(bar); // a child of the status bar, placed by hand over the message pane
    setRange(0, highest);
    setValue(0);
    // Create starts the step at 1, replacing the default of 10.
    m_step = 1;
    m_strMessage = message;
    m_nSize = sizePercent;
    m_bCreated = true;
    // The control is shown before Resize, because Resize writes the message into the status bar
    // only while the control is visible.
    show();
    Resize();
    return true;
}

bool CProgressBar::Prepare() {
    if (m_bCreated)
        show();
    return m_bCreated;
}

int CProgressBar::SetPos(int position) {
    if (!Prepare())
        return 0;
    const int previous = value();
    setValue(std::clamp(position, minimum(), maximum()));
    return previous;
}

int CProgressBar::OffsetPos(int offset) {
    if (!Prepare())
        return 0;
    const int previous = value();
    setValue(std::clamp(previous + offset, minimum(), maximum()));
    return previous;
}

int CProgressBar::SetStep(int step) {
    if (!Prepare())
        return 0;
    return std::exchange(m_step, step);
}

int CProgressBar::StepIt() {
    if (!Prepare())
        return 0;
    const int previous = value();
    int next = previous + m_step;
    // This wraps around past the top. With a range of 0 to 100, a value of 95 and a step of 10
    // gives 105, which becomes 0 + 5 = 5.
    if (next > maximum())
        next = minimum() + (next - maximum());
    setValue(std::clamp(next, minimum(), maximum()));
    return previous;
}

QRect CProgressBar::PlaceInPane(const QRect& pane, int messageWidth, int twoSpacesWidth,
                                int sizePercent) {
    QRect place = pane;
    place.setLeft(messageWidth + twoSpacesWidth);
    const int width = pane.right() - place.left();
    // The width never goes negative: with no room after the message, the control is zero wide. For
    // example, a pane of 0 to 500, a message of 100 and spaces of 8 give left 108 and width 392,
    // so 50% gives right 304.
    place.setRight(std::max(place.left(), place.left() + width * sizePercent / 100));
    // A 20-pixel pane gives an inset of 2 at the top and at the bottom.
    const int inset = pane.height() / 10;
    place.setTop(pane.top() + inset);
    place.setBottom(pane.bottom() - inset);
    return place;
}

void CProgressBar::Resize() {
    QStatusBar* bar = FindStatusBar();
    if (bar == nullptr)
        return;
    if (m_bCreated && isVisible()) {
        bar->showMessage(m_strMessage);
        bar->repaint();
    }
    Place(*bar);
}

void CProgressBar::Place(QStatusBar& bar) {
    const QFontMetrics metrics(bar.font());
    const QRect place = PlaceInPane(MessagePaneRect(bar), metrics.horizontalAdvance(m_strMessage),
                                    2 * metrics.horizontalAdvance(QLatin1Char(' ')), m_nSize);
    if (m_bCreated && geometry() != place)
        setGeometry(place);
}

void CProgressBar::paintEvent(QPaintEvent* event) {
    // The status bar may have been resized since: keep the place.
    if (QStatusBar* bar = FindStatusBar())
        Place(*bar);
    QProgressBar::paintEvent(event);
}
