/*
 * Serves a project's file requests with a non-native Qt open dialog, translating
 * description|pattern filter strings into Qt name filters. The New Project, Project Settings and
 * Edit Watch Items dialogs return as if cancelled.
 */
#include "frontend/QtProjectDialogs.h"

#include <QFileDialog>
#include <QStringList>

// Example: "Project files (*.prj)|*.prj|All Files (*.*)|*.*||" gives "Project files (*.prj)
// (*.prj)" and "All Files (*.*) (*)". HideNameFilterDetails then shows only the descriptions.
QStringList CQtProjectDialogs::NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The empty piece produced by the closing "||" ends the list. A description with no
        // pattern after it falls outside the loop bound.
        if (parts[i].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            // Qt's "*.*" matches only names that contain a dot, so it is widened to "*".
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        // The dialog hides the pattern in parentheses after the description.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

bool CQtProjectDialogs::ChooseFile(std::string& path, const std::string& title,
                                   const std::string& filter, std::uint32_t flags,
                                   const std::string& initialFolder) {
    QFileDialog dialog(m_parent, QString::fromStdString(title),
                       QString::fromStdString(initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // With kCreatePrompt a name that does not exist yet may be returned; otherwise only an
    // existing file is accepted.
    const bool mayCreate = (flags & kCreatePrompt) != 0;
    dialog.setFileMode(mayCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(filter));
    if (!path.empty())
        dialog.selectFile(QString::fromStdString(path));
    // On cancel, or when no file is selected, path keeps its old value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().constFirst().toStdString();
    return true;
}

bool CQtProjectDialogs::RunNewProject(NewProjectFields&) {
    return false;
}

void CQtProjectDialogs::RunProjectSettings(ProjectSettingsFields&) {}

bool CQtProjectDialogs::RunEditWatchItems(CArrayTypedLabel&) {
    return false;
}
