/*
 * Makes a dock bar holding a tab control, with the tabs along its bottom edge. A tab given no page
 * shows an empty placeholder that the bar creates and later deletes. Pages that callers supply
 * remain theirs. Every page removed from a tab goes through ReleasePage, which tells the two kinds
 * apart. GetTabWindow answers null for a placeholder.
 */
#include "frontend/shell/TabbedControlBar.h"

#include "frontend/shell/ShellImages.h"

#include <algorithm>

CTabbedControlBar::CTabbedControlBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent) {
    // QMainWindow's saved layout identifies dock widgets by object name, so the title doubles as
    // that name.
    setObjectName(title);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_wndTab.setObjectName(QStringLiteral("TabControl"));
    m_wndTab.setTabPosition(QTabWidget::South);
    m_wndTab.setFocusPolicy(Qt::NoFocus);
    m_wndTab.setDocumentMode(false);
    setWidget(&m_wndTab);
}

QWidget* CTabbedControlBar::Placeholder(int position) {
    auto* placeholder = new QWidget(&m_wndTab); // the tab control owns it
    placeholder->setObjectName(QStringLiteral("EmptyPage%1").arg(position));
    m_placeholders.push_back(placeholder);
    return placeholder;
}

bool CTabbedControlBar::IsPlaceholder(const QWidget* page) const {
    return std::find(m_placeholders.begin(), m_placeholders.end(), page) != m_placeholders.end();
}

void CTabbedControlBar::ReleasePage(QWidget* page) {
    if (page == nullptr)
        return;
    const auto found = std::find(m_placeholders.begin(), m_placeholders.end(), page);
    if (found != m_placeholders.end()) {
        m_placeholders.erase(found);
        // Placeholders belong to the bar and are deleted once control returns to the event loop.
        page->deleteLater();
        return;
    }
    // The owner's page leaves the bar; its owner deletes it.
    page->hide();
    // Unparented so that destroying the tab control cannot delete a page its owner still holds.
    page->setParent(nullptr);
}

int CTabbedControlBar::AddTab(const QString& label, int position, QWidget* page, int image) {
    // An out-of-range position is pulled into range: with two tabs, 7 becomes 2 (an append) and -1
    // becomes 0.
    position = std::clamp(position, 0, m_wndTab.count());
    QWidget* shown = page != nullptr ? page : Placeholder(position);
    m_wndTab.insertTab(position, shown, TabImage(image), label);
    // A new first tab is made the selected one.
    if (position == 0)
        m_wndTab.setCurrentIndex(0);
    return position;
}

bool CTabbedControlBar::SetTabWindow(int position, QWidget* page) {
    if (position < 0 || position >= m_wndTab.count())
        return false;
    QWidget* old = m_wndTab.widget(position);
    if (old == page && page != nullptr)
        return true;
    const QString label = m_wndTab.tabText(position);
    const QIcon icon = m_wndTab.tabIcon(position);
    const bool selected = m_wndTab.currentIndex() == position;
    const int current = m_wndTab.currentIndex();
    // Signals stay blocked so that the removal and reinsertion are not reported as selection
    // changes; the old page is released only after its replacement is in place.
    m_wndTab.blockSignals(true);
    m_wndTab.removeTab(position);
    m_wndTab.insertTab(position, page != nullptr ? page : Placeholder(position), icon, label);
    m_wndTab.setCurrentIndex(selected ? position : current);
    m_wndTab.blockSignals(false);
    ReleasePage(old);
    return true;
}

QWidget* CTabbedControlBar::GetTabWindow(int position) const {
    if (position < 0 || position >= m_wndTab.count())
        return nullptr;
    QWidget* page = m_wndTab.widget(position);
    return IsPlaceholder(page) ? nullptr : page;
}

void CTabbedControlBar::SelectTab(int position) {
    if (position >= 0 && position < m_wndTab.count())
        m_wndTab.setCurrentIndex(position);
}

bool CTabbedControlBar::DestroyTabWindows() {
    while (m_wndTab.count() > 0) {
        QWidget* page = m_wndTab.widget(0);
        m_wndTab.removeTab(0);
        ReleasePage(page);
    }
    return true;
}
