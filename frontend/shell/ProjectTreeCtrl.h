#pragma once
// The Project page of the workspace bar: the open project with its
// processor, its linker command file and its source files, or "No project".
// A double-click asks the main frame to open a source file or to edit the
// project; the tree's own expand-on-double-click is not used.
#include <QTreeWidget>

#include <cstdint>

class CProjectMSP430;

class CProjectTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // Item kinds: the low word of an item's data; a source file carries its
    // index in the project in the high word.
    enum ItemKind : uint16_t {
        kProject = 0,
        kProcessor = 1,
        kCommandFile = 3,
        kFolder = 5,
        kSourceFile = 6,
    };

    explicit CProjectTreeCtrl(QWidget* parent = nullptr);

    // Shows the project (not owned), or "No project" for none.
    void SetProject(CProjectMSP430* project);
    CProjectMSP430* GetProject() const { return m_pProject; }

    // The item's data: kind in the low word, source-file index in the high word.
    static uint32_t ItemData(const QTreeWidgetItem& item);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, uint16_t kind,
                             uint16_t index, int image);
    void OnFolderExpanded(QTreeWidgetItem* item, bool expanded);

    CProjectMSP430* m_pProject = nullptr;
};
