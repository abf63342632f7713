#pragma once
// The settings profile as an INI file: "[section]" lines and "entry=value"
// lines. Section and entry names match without regard to ASCII case, as the
// profile's names always have; lines this class does not understand (comments,
// foreign entries) are kept as they are when the file is rewritten.
#include "platform/ErrorText.h"

#include <string>
#include <vector>

class CIniProfile {
public:
    // A missing file is an empty profile; false only when the file exists and
    // cannot be read.
    [[nodiscard]] bool Load(const std::string& path);
    // Through an unnamed file named over the target when complete
    // (AtomicFileWriter); the folder is created when it does not exist yet.
    [[nodiscard]] bool Save(const std::string& path);

    [[nodiscard]] bool GetValue(const std::string& section, const std::string& entry,
                                std::string& value) const;
    // False when the names or the value cannot be stored in a line of their own.
    [[nodiscard]] bool SetValue(const std::string& section, const std::string& entry,
                                const std::string& value);

    // Copies the last error out; it is not emptied.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    struct EntryLocation {
        int sectionLine = -1; // header line of the section, -1 when absent
        int entryLine = -1;   // line of the entry, -1 when absent
        int insertAt = -1;    // where a new entry of the section goes
    };
    EntryLocation Locate(const std::string& section, const std::string& entry) const;

    std::vector<std::string> m_lines;
    platform::ErrorText m_error;
};
