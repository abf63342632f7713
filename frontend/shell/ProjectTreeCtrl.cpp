/*
 * Shows the open project as a tree and turns double-clicks on its items into requests to the main
 * frame. SetProject rebuilds every item from the project. AddItem packs each item's kind and
 * source-file index into one number stored on the item. The double-click handler and the
 * folder-image switch read that number back through ItemData. A double-clicked source file's index
 * is looked up in the project pointer that SetProject kept.
 */
#include "frontend/shell/ProjectTreeCtrl.h"

#include "frontend/kit/FrameMessages.h"
#include "frontend/kit/ShellFrameWindow.h"
#include "frontend/shell/ShellImages.h"
#include "platform/WindowMessages.h"
#include "project/ProjectMSP430.h"

#include <QMainWindow>
#include <QMouseEvent>

#include <string>

namespace {
// Item data sits under the first role Qt leaves free for applications, so it never collides with
// the text or icon roles.
constexpr int kDataRole = Qt::UserRole;
}

CProjectTreeCtrl::CProjectTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("ProjectTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // A double-click is handled by mouseDoubleClickEvent, so it must not also open or close a
    // folder.
    setExpandsOnDoubleClick(false);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnFolderExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnFolderExpanded(item, false); });
    // Starts with the single "No project" item; the expand and collapse connections are made
    // before it, so later folders get their images switched.
    SetProject(nullptr);
}

uint32_t CProjectTreeCtrl::ItemData(const QTreeWidgetItem& item) {
    return item.data(0, kDataRole).toUInt();
}

QTreeWidgetItem* CProjectTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& text,
                                           uint16_t kind, uint16_t index, int image) {
    // The tree (or the parent item) takes the item over.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kDataRole, QVariant::fromValue<uint32_t>(msg::MakeLong(kind, index)));
    if (image >= 0)
        item->setIcon(0, TreeImage(image));
    return item;
}

void CProjectTreeCtrl::SetProject(CProjectMSP430* project) {
    m_pProject = project;
    // Every item of the previous project is deleted before the new ones are added.
    clear();
    if (project == nullptr) {
        // Image -1 leaves the item without an icon.
        AddItem(nullptr, QStringLiteral("No project"), kProject, 0, -1);
        return;
    }
    QTreeWidgetItem* root = AddItem(
        nullptr, QStringLiteral("Project '%1'").arg(QString::fromStdString(project->GetTitle())),
        kProject, 0, 0);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    AddItem(root, QString::fromStdString(project->GetProcessor()), kProcessor, 0, 4);
    AddItem(root, QString::fromStdString(project->GetCmdFile()), kCommandFile, 0, 1);
    QTreeWidgetItem* folder = AddItem(root, QStringLiteral("Source Files"), kFolder, 0, 2);
    for (int i = 0; i < project->GetSourceFileCount(); ++i)
        AddItem(folder, QString::fromStdString(project->GetSourceFileName(i)), kSourceFile,
                uint16_t(i), 1);
    root->setExpanded(true);
    folder->setExpanded(true);
}

void CProjectTreeCtrl::OnFolderExpanded(QTreeWidgetItem* item, bool expanded) {
    // Only the Source Files folder changes image: 3 while open, 2 while closed.
    if (item != nullptr && msg::LowWord(ItemData(*item)) == kFolder)
        item->setIcon(0, TreeImage(expanded ? 3 : 2));
}

void CProjectTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item == nullptr)
        return;
    const uint32_t data = ItemData(*item);
    const uint16_t kind = msg::LowWord(data);
    // Kinds 1 to 4 take in the processor and command-file items; the project item and the folder
    // do nothing on a double-click.
    if (kind >= kProcessor && kind <= 4) {
        frame::SendEditProjectRequest(ShellFrameWindow(this));
    } else if (kind == kSourceFile && m_pProject != nullptr) {
        // The high word is the file's index in the project, packed by AddItem in SetProject.
        const std::string name = m_pProject->GetSourceFileName(msg::HighWord(data));
        frame::SendOpenSourceRequest(ShellFrameWindow(this), name);
        viewport()->update();
    }
}
