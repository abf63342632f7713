#pragma once
// The dialogs that settings and projects open, as the environment's windows
// over a parent widget (the main frame): Qt's own file dialog, New Project
// Properties, MSP430 Project Settings (with its assembler- and
// linker-options dialogs) and Edit Watch Items.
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
    // filters of a Qt file dialog: "Project files (*.prj)", "All Files (*)".
    static QStringList NameFilters(const std::string& filter);

private:
    QWidget* m_parent;
};
