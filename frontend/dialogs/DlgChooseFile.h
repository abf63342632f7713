#pragma once
// The file dialog of the environment: Qt's own dialog (not the desktop's,
// so it looks the same everywhere and tests can drive it) with the checks
// that the callers' flags ask for: the file must exist, its folder must
// exist, a prompt before an existing file is replaced, a prompt before a
// missing file is created.
#include <QFileDialog>

#include <cstdint>
#include <string>

class CDlgChooseFile final : public QFileDialog {
    Q_OBJECT
public:
    // flags: the CProjectDialogs file-dialog flags.
    CDlgChooseFile(QWidget* parent, const std::string& title, const std::string& initialFolder,
                   const std::string& filter, std::uint32_t flags);
    ~CDlgChooseFile() override;

    // "Project files (*.prj)|*.prj|All Files (*.*)|*.*||" as Qt's name
    // filters: "Project files (*.prj)", "All Files (*)".
    static QStringList NameFilters(const std::string& filter);

    void accept() override;

private:
    std::uint32_t m_flags;
};
