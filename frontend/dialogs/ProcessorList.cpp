/*
 * Loads the processor names from the configuration file and puts them into a combo box. Fill finds
 * the file through the application environment, Read checks and collects its lines, and the sorted
 * names then fill the list with the preset selected. Every failure is kept as the object's error
 * text. Fill shows a read failure in a message box; when the environment is missing, it keeps the
 * text of the critical-error report instead.
 */
#include "frontend/dialogs/ProcessorList.h"

#include "frontend/dialogs/DialogMessages.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/PrintableText.h"
#include "platform/TextFile.h"
#include "platform/Trim.h"
#include "project/AppEnvironment.h"

#include <QComboBox>

#include <algorithm>

namespace {

// Text that a message shows unchanged: valid UTF-8 without control bytes.
bool IsPrintableName(std::string_view text) {
    // A name passes only when PrintableText gives it back unchanged, so any byte it would alter or
    // drop rejects the whole line.
    return platform::PrintableText(text) == text;
}

} // namespace

bool CProcessorList::Read(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    platform::TextFileReader file;
    if (!file.Open(path)) {
        m_error.Set(platform::Format("%s could not be opened:  %s",
                                     platform::InsertedText(path).c_str(), file.Error().c_str()));
        return false;
    }
    std::string line;
    // Lines are counted from 1, so the message names the line as a text editor numbers it.
    for (int number = 1; file.ReadLine(line); ++number) {
        // A name goes into the project file and names the processor's
        // section of its definitions: a NUL or control byte or a broken
        // UTF-8 sequence would make a project that does not load again.
        if (!IsPrintableName(platform::Trim(line))) {
            m_error.Set(platform::Format(
                "Unable to load processors from configuration file %s: line %d is not "
                "printable text",
                platform::InsertedText(path).c_str(), number));
            return false;
        }
        // The check above uses the platform trim, while the stored name is trimmed by Qt. A line
        // of white space alone trims to empty and is skipped, not counted as a name.
        const QString name = QString::fromStdString(line).trimmed();
        if (!name.isEmpty())
            names.push_back(name.toStdString());
    }
    // A read error after some lines still fails the whole read, so a partly read file never gives
    // a shorter list.
    if (file.Failed()) {
        m_error.Set(platform::Format("%s could not be read:  %s",
                                     platform::InsertedText(path).c_str(), file.Error().c_str()));
        return false;
    }
    if (names.empty()) {
        m_error.Set("Unable to load processors from configuration file");
        return false;
    }
    return true;
}

bool CProcessorList::Fill(QComboBox& list, const std::string& preset) {
    const CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        m_error.Set(platform::ReportCriticalError("CProcessorList", "Fill",
                                                  "Could not get application environment"));
        return false;
    }
    std::vector<std::string> names;
    if (!Read(environment->GetProcessorListPath(), names)) {
        dialogmessages::Show(m_error.Get());
        return false;
    }
    QStringList sorted;
    for (const std::string& name : names)
        sorted.push_back(QString::fromStdString(name));
    // A sorted list orders its names without regard to case.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.clear();
    list.addItems(sorted);
    // MatchFixedString compares without case, so a preset "msp430f149" selects "MSP430F149".
    // Without a match, the first sorted name is chosen.
    const int preselected = list.findText(QString::fromStdString(preset), Qt::MatchFixedString);
    list.setCurrentIndex(preselected >= 0 ? preselected : 0);
    return true;
}

int CProcessorList::SelectedIndex(const QComboBox& list) {
    // The edit text is compared, not the current index, so a typed "msp430f149" gives -1 when the
    // list holds only "MSP430F149".
    return list.findText(list.currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}
