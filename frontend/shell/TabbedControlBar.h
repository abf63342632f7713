#pragma once
// A resizable docking bar whose client is a tab control with one page
// window per tab, tabs at the bottom. The bar does not own its pages: their
// owner removes a page (SetTabWindow with null, or DestroyTabWindows) before
// it deletes it. A tab may have no page yet; it shows an empty area until
// SetTabWindow gives it one.
#include <QDockWidget>
#include <QIcon>
#include <QTabWidget>

#include <vector>

class CTabbedControlBar : public QDockWidget {
    Q_OBJECT
public:
    // The size a new bar asks for: 220 wide when docked at a side, 200 high
    // when docked at the top or bottom.
    static constexpr int kDefaultWidth = 220;
    static constexpr int kDefaultHeight = 200;

    CTabbedControlBar(const QString& title, QWidget* parent);

    // Inserts a tab at position (clamped to the tab count) with the label,
    // the picture of the bar's image list and the page or none; the tab at
    // position 0 becomes the selected one. Returns the position.
    int AddTab(const QString& label, int position, QWidget* page, int image);
    // Gives the tab a page (or none); the page it had leaves the bar.
    // False when position is not a tab.
    bool SetTabWindow(int position, QWidget* page);
    // The tab's page; null for none or a position that is not a tab.
    QWidget* GetTabWindow(int position) const;
    QTabWidget& GetTabCtrl() { return m_wndTab; }
    // Positions that are not a tab do nothing.
    void SelectTab(int position);
    // Every page leaves the bar (its owner deletes it), then every tab goes.
    bool DestroyTabWindows();

private:
    QWidget* Placeholder(int position);
    bool IsPlaceholder(const QWidget* page) const;
    // A page that left its tab: a placeholder goes, a page goes back to its owner.
    void ReleasePage(QWidget* page);

    QTabWidget m_wndTab;
    std::vector<QWidget*> m_placeholders; // children of the tab control
};
