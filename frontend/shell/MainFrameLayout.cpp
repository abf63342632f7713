// The main frame's first size: the system's own choice, grown where that
// would hide part of the register panel or leave the output pane fewer
// than eight lines, within the screen.
#include "frontend/shell/MainFrame.h"

#include "frontend/shell/OutputCtrl.h"

#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace {
// The output lines a failed build should show without scrolling.
constexpr int kFirstOutputLines = 8;
// What a window manager's frame and title take beyond the client area.
const QSize kDecorations(16, 48);
// Room kept around the register panel's fields.
constexpr int kPanelMargin = 4;
// The least width left to the source windows beside a wide register panel.
constexpr int kFirstMdiWidth = 320;
} // namespace

QSize CMainFrame::AvailableRoom() const {
    const QScreen* shown = screen();
    return shown != nullptr ? shown->availableSize() - kDecorations : QSize(1024, 720);
}

void CMainFrame::ApplyFirstSize() {
    // What the system gives a window of its own: its size hint, within two
    // thirds of the screen. The first show grows it where it must.
    const QScreen* shown = screen();
    const QSize screenSize = shown != nullptr ? shown->availableSize() : QSize(1536, 1080);
    m_firstSize = sizeHint()
                      .boundedTo(QSize(screenSize.width() * 2 / 3, screenSize.height() * 2 / 3))
                      .expandedTo(minimumSizeHint());
    resize(m_firstSize);
}

void CMainFrame::GrowToFirstSize() {
    // Once the bars are laid out: what the pane and the panel lack.
    const int lineHeight = QFontMetrics(m_pOutput->font()).lineSpacing();
    const int paneShort =
        std::max(0, kFirstOutputLines * lineHeight +
                        2 * int(m_pOutput->document()->documentMargin()) -
                        m_pOutput->viewport()->height());
    const QRect fields = m_pRegisterPanel->childrenRect();
    const int panelShortHigh =
        std::max(0, fields.bottom() + 1 + kPanelMargin - m_pRegisterPanel->height());
    const int panelShortWide =
        std::max(0, fields.right() + 1 + kPanelMargin - m_pRegisterPanel->width());
    const int mdiShort =
        std::max(0, kFirstMdiWidth - (m_mdiArea->viewport()->width() - panelShortWide));
    if (paneShort == 0 && panelShortHigh == 0 && panelShortWide == 0 && mdiShort == 0)
        return;
    const int outputHeight = m_wndOutputBar.height();
    const int workspaceWidth = m_wndWorkspaceBar.width();
    resize((size() + QSize(panelShortWide + mdiShort, paneShort + panelShortHigh))
               .boundedTo(AvailableRoom()));
    if (paneShort > 0)
        resizeDocks({&m_wndOutputBar}, {outputHeight + paneShort}, Qt::Vertical);
    if (panelShortWide > 0)
        resizeDocks({&m_wndWorkspaceBar}, {workspaceWidth + panelShortWide}, Qt::Horizontal);
    if (layout() != nullptr)
        layout()->activate();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the size the frame chose for itself grows; one that its owner
    // set before showing it stands.
    if (event->spontaneous() || m_firstSize.isEmpty())
        return;
    const bool ownSize = size() == m_firstSize;
    m_firstSize = QSize();
    if (ownSize && m_pOutput && m_pRegisterPanel)
        GrowToFirstSize();
}
