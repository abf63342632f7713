#pragma once
// The processors a project can be made for: the installation's
// "ProcessorList.cfg", one name per line. White space around a name is
// removed, empty lines are skipped and every other line is a name, taken
// whole; at least one name is required. The dialogs show the names sorted.
#include "platform/ErrorText.h"

#include <string>
#include <vector>

class QComboBox;

class CProcessorList {
public:
    // The names of the file in file order; false with the message to show.
    bool Read(const std::string& path, std::vector<std::string>& names);
    // Fills the list with the names of the settings' processor list, sorted,
    // and selects the entry that equals preset ignoring case, else the first.
    // A failure is shown in a message box.
    bool Fill(QComboBox& list, const std::string& preset);
    // The entry whose text equals the list's edit text exactly: a typed name
    // counts as chosen only when it is one of the list's. -1 when none does.
    static int SelectedIndex(const QComboBox& list);

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
