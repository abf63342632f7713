#pragma once
// The file dialog of the environment: Qt's own dialog (not the desktop's,
// so it looks the same everywhere and tests can drive it) with the checks
// that the callers' flags ask for: the file must exist, its folder must
// exist, a prompt before an existing file is replaced, a prompt before a
// missing file is created. A dialog that may replace a file chooses a file
// to write, and its button says Save. A name typed without a suffix gets
// the suffix of the chosen filter's first pattern ("calc" becomes calc.prj;
// with "All Files" it stays calc), in a dialog that reads a file only when
// no file has the name as typed.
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
    // The suffix of the first pattern of the filter at index ("prj" for
    // "*.prj"); empty when that pattern matches more than one suffix ("*",
    // "*.*", "*.a?m") or there is no such filter.
    static QString DefaultSuffix(const std::string& filter, int index = 0);

    void accept() override;

private:
    bool ChoosesFileToWrite() const;
    // The suffix of the filter the user has chosen.
    QString ChosenSuffix() const;
    // A reading dialog takes a typed name that names a file as it stands.
    void SuffixNameOfNoFile();

    std::uint32_t m_flags;
    std::string m_filter;
};
