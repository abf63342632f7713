/*
 * A Qt file dialog whose acceptance is checked against the caller's flags. The constructor picks
 * open or save mode and turns the pipe-separated filter string into Qt name filters. accept()
 * first sets the default suffix from the selected filter, lets Qt handle an empty choice, a folder
 * or a required file that is missing, and otherwise checks the folder and asks the overwrite or
 * create question. DefaultSuffix walks the filter string the same way NameFilters does, so a
 * filter's index in nameFilters() is its pair's index in the string.
 */
#include "frontend/dialogs/DlgChooseFile.h"

#include "frontend/dialogs/DialogMessages.h"
#include "platform/PrintableText.h"
#include "project/ProjectDialogs.h"

#include <QFileInfo>

CDlgChooseFile::CDlgChooseFile(QWidget* parent, const std::string& title,
                               const std::string& initialFolder, const std::string& filter,
                               std::uint32_t flags)
    : QFileDialog(parent, QString::fromStdString(title), QString::fromStdString(initialFolder)),
      m_flags(flags), m_filter(filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode((flags & CProjectDialogs::kFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    if (ChoosesFileToWrite()) {
        setAcceptMode(QFileDialog::AcceptSave);
        // accept() asks before a file is replaced, once.
        setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
    }
    setNameFilters(NameFilters(filter));
}

bool CDlgChooseFile::ChoosesFileToWrite() const {
    return (m_flags & CProjectDialogs::kOverwritePrompt) != 0;
}

CDlgChooseFile::~CDlgChooseFile() = default;

QStringList CDlgChooseFile::NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The string alternates description and patterns. Reading stops at the first empty
    // description, which is where the trailing "||" ends the list, and a last description with no
    // patterns after it is dropped: with "A|*.a|B" only A is read.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        // Patterns are separated by ';'. Empty pieces, such as one after a trailing ';', are
        // skipped.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // "*.*" has always meant every file, with an extension or without.
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt takes the patterns from the parentheses that end the text.
        const QString& description = parts[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // "All Files (*.*)" ends with ')', so everything up to and including its last '(' is kept
        // and the converted patterns replace the old ones, giving "All Files (*)". A bare "Source"
        // with "*.asm;*.s43" becomes "Source (*.asm *.s43)".
        if (description.endsWith(QLatin1Char(')')) && open >= 0)
            filters << description.left(open + 1) + joined + QLatin1Char(')');
        else
            filters << description + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    return filters;
}

QString CDlgChooseFile::DefaultSuffix(const std::string& filter, int index) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    // The filters end at the first empty description, as NameFilters reads them.
    if (index < 0)
        return QString();
    // Every filter up to index must have its pattern part and a non-empty description. For "A
    // (*.a)|*.a||", index 1 fails because parts[2] is empty.
    for (qsizetype i = 0; i <= index; ++i)
        if (2 * i + 1 >= parts.size() || parts[2 * i].isEmpty())
            return QString();
    // Only the first pattern counts, so "*.asm;*.s43" gives "asm".
    const QString pattern = parts[2 * index + 1].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!pattern.startsWith(QStringLiteral("*.")))
        return QString();
    const QString suffix = pattern.mid(2);
    static const QString kWildcards = QStringLiteral("*?[");
    // A suffix that still holds a wildcard names no single suffix. For "*.*" the suffix is "*", so
    // the result is empty.
    for (const QChar c : suffix)
        if (kWildcards.contains(c))
            return QString();
    return suffix;
}

QString CDlgChooseFile::ChosenSuffix() const {
    // If the selected filter is not found in nameFilters(), indexOf gives -1 and DefaultSuffix
    // returns empty.
    return DefaultSuffix(m_filter, int(nameFilters().indexOf(selectedNameFilter())));
}

void CDlgChooseFile::SuffixNameOfNoFile() {
    // The old suffix is cleared first, so the existence test below looks at the name as typed and
    // not at one with a suffix already added.
    setDefaultSuffix(QString());
    const QStringList typed = selectedFiles();
    // With "*.prj" chosen, typing calc when no file calc exists gives calc.prj. If calc exists, it
    // is taken as it stands.
    setDefaultSuffix(!typed.isEmpty() && !QFileInfo::exists(typed.constFirst()) ? ChosenSuffix()
                                                                                : QString());
}

void CDlgChooseFile::accept() {
    // The filter chosen last decides.
    if (ChoosesFileToWrite())
        setDefaultSuffix(ChosenSuffix());
    else
        SuffixNameOfNoFile();
    // This is read after the default suffix is set, so every check below sees the path with any
    // added suffix.
    const QStringList files = selectedFiles();
    const QFileInfo info(files.isEmpty() ? QString() : files.constFirst());
    // A folder is opened and a missing file refused by the dialog itself.
    if (files.isEmpty() || info.isDir() ||
        ((m_flags & CProjectDialogs::kFileMustExist) != 0 && !info.exists())) {
        QFileDialog::accept();
        return;
    }
    const std::string path = platform::InsertedText(info.filePath().toStdString());
    const std::string title = windowTitle().toStdString();
    // Each refusal returns without calling QFileDialog::accept, which leaves the dialog open for
    // another choice.
    if ((m_flags & CProjectDialogs::kPathMustExist) != 0 && !info.absoluteDir().exists()) {
        dialogmessages::Show(path + "\nThe folder does not exist.");
        return;
    }
    // Whether the file exists decides which prompt can apply, so at most one of the two is asked,
    // and answering No keeps the dialog open.
    if ((m_flags & CProjectDialogs::kOverwritePrompt) != 0 && info.exists() &&
        !dialogmessages::AskYesNo(title, path + " already exists.\nDo you want to replace it?"))
        return;
    if ((m_flags & CProjectDialogs::kCreatePrompt) != 0 && !info.exists() &&
        !dialogmessages::AskYesNo(title,
                                  path + "\nThis file does not exist.\nDo you want to create it?"))
        return;
    QFileDialog::accept();
}
