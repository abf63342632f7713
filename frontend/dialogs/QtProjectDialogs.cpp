/*
 * Carries out the project layer's dialog requests with Qt dialogs over the stored parent widget.
 * Each method copies its fields into a dialog, runs it modally and copies the edited values back
 * only when the dialog succeeded. For project settings, success is the modified flag rather than
 * the dialog's result.
 */
#include "frontend/dialogs/QtProjectDialogs.h"

#include "frontend/dialogs/DlgChooseFile.h"
#include "frontend/dialogs/DlgEditWatchItems.h"
#include "frontend/dialogs/DlgNewProject.h"
#include "frontend/dialogs/DlgProjectSettings.h"

QStringList CQtProjectDialogs::NameFilters(const std::string& filter) {
    return CDlgChooseFile::NameFilters(filter);
}

bool CQtProjectDialogs::ChooseFile(std::string& path, const std::string& title,
                                   const std::string& filter, std::uint32_t flags,
                                   const std::string& initialFolder) {
    CDlgChooseFile dialog(m_parent, title, initialFolder, filter, flags);
    // A path already given preselects that file in the dialog.
    if (!path.empty())
        dialog.selectFile(QString::fromStdString(path));
    // An accepted dialog with no selection counts as cancelled; only the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().constFirst().toStdString();
    return true;
}

bool CQtProjectDialogs::RunNewProject(NewProjectFields& fields) {
    CDlgNewProject dialog(m_parent);
    dialog.SetTitle(fields.title);
    dialog.SetProcessor(fields.processor);
    // Cancel, or a failed preparation, leaves the caller's fields as they were.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    fields.title = dialog.GetTitle();
    fields.processor = dialog.GetProcessor();
    return true;
}

void CQtProjectDialogs::RunProjectSettings(ProjectSettingsFields& fields) {
    CDlgProjectSettings dialog(*this, m_parent);
    dialog.SetCommandFile(fields.commandFile);
    if (fields.sourceFiles != nullptr)
        dialog.SetSourceFiles(*fields.sourceFiles);
    dialog.SetDefaultAssemblerArgs(fields.defaultAssemblerArgs);
    dialog.SetProjectFolder(fields.projectFolder);
    dialog.SetLinkerArgs(fields.linkerArgs);
    dialog.SetProcessor(fields.processor);
    dialog.SetTitle(fields.title);
    dialog.SetInterruptFile(fields.interruptFile);
    // The modified flag decides, not how the dialog ended.
    dialog.DoModal();
    // Cancel clears the modified flag, so a cancelled dialog changes no field. The command file,
    // assembler arguments and project folder are only inputs and are never read back. A null
    // source-file list is neither passed in nor filled.
    fields.modified = dialog.IsModified();
    if (!fields.modified)
        return;
    fields.linkerArgs = dialog.GetLinkerArgs();
    fields.title = dialog.GetTitle();
    fields.processor = dialog.GetProcessor();
    fields.interruptFile = dialog.GetInterruptFile();
    if (fields.sourceFiles != nullptr)
        dialog.GetSourceFiles(*fields.sourceFiles);
}

bool CQtProjectDialogs::RunEditWatchItems(CArrayTypedLabel& labels) {
    CDlgEditWatchItems dialog(m_parent);
    dialog.SetLabels(&labels);
    // Only whether the dialog ended with Save is reported; the labels are handed over by address.
    return dialog.DoModal() == QDialog::Accepted;
}
