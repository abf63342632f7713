#pragma once
// The dialogs a project opens, over the main frame. The file dialog is Qt's
// own (not the desktop's), so it looks the same everywhere and tests can
// drive it. The New Project, Project Settings and Edit Watch Items dialogs
// come with their own windows; until they are built here, they answer as if
// cancelled, and the frame keeps Project New and Project Edit disabled.
#include "project/ProjectDialogs.h"

#include <QStringList>

class QWidget;

class CQtProjectDialogs final : public CProjectDialogs {
public:
    explicit CQtProjectDialogs(QWidget* parent) : m_parent(parent) {}

    bool ChooseFile(std::string& path, const std::string& title, const std::string& filter,
                    std::uint32_t flags, const std::string& initialFolder) override;
    bool RunNewProject(NewProjectFields& fields) override;
    void RunProjectSettings(ProjectSettingsFields& fields) override;
    bool RunEditWatchItems(CArrayTypedLabel& labels) override;

    // "Project files (*.prj)|*.prj|All Files (*.*)|*.*||" as the name
    // filters of a Qt file dialog, shown as described, matching as given
    // ("*.*" matches every name, as it always has).
    static QStringList NameFilters(const std::string& filter);

private:
    QWidget* m_parent;
};
