/*
 * Keeps an INI profile as its raw lines, so comments and entries it cannot parse survive a
 * rewrite. Load fills the lines and Save writes them back. GetValue and SetValue both go through
 * Locate, which scans every line for the section header, the entry and the place where a new entry
 * belongs. SetValue only accepts names and values that will read back as the same section and
 * entry.
 */
#include "project/IniProfile.h"

#include "platform/AsciiCase.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/SystemError.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"
#include "platform/Trim.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

using platform::Trim;

// The section name of a header line, or false when the line is none.
bool ParseSectionHeader(std::string_view line, std::string_view& name) {
    // A "[" with no "]" later on the line is no header. Anything after the "]" is ignored, so
    // "[Main] ; note" names Main, and "[]" gives an empty name.
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

// Lines that begin with ";" or "#" are comments and never match an entry. The split is at the
// first "=", so in "a=b=c" the name is "a" and the value is "b=c". Both parts are trimmed.
bool ParseEntry(std::string_view line, std::string_view& name, std::string_view& value) {
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return false;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    name = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}

bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Makes each missing ancestor first, by recursion, and stops at a folder that already exists or at
// a path whose parent is itself. EEXIST is accepted, so a folder that appears between the check
// and mkdir is not an error.
bool MakeFolders(const std::string& folder, std::string& error) {
    if (folder.empty() || platform::GetFileStatus(folder).directory)
        return true;
    const std::string parent = platform::PathDirectory(folder, platform::Backslash::Character);
    if (!parent.empty() && parent != folder && !MakeFolders(parent, error))
        return false;
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        error = platform::SystemErrorText(errno);
        return false;
    }
    return true;
}

} // namespace

// The lines are emptied first, so a missing file and a failed read both leave an empty profile.
bool CIniProfile::Load(const std::string& path) {
    m_lines.clear();
    if (!platform::GetFileStatus(path).exists)
        return true;
    std::string error;
    if (!platform::ReadTextFileLines(path, m_lines, error)) {
        m_lines.clear();
        m_error.Set(platform::InsertedText(path) + ": " + error);
        return false;
    }
    return true;
}

bool CIniProfile::Save(const std::string& path) {
    std::string error;
    // The folder chain is made before the write, and the error text of whichever step failed is
    // reported with the path in front of it.
    if (!MakeFolders(platform::PathDirectory(path, platform::Backslash::Character), error) ||
        !platform::WriteTextFileLines(path, m_lines, platform::LineEnd::LF, error)) {
        m_error.Set(platform::InsertedText(path) + ": " + error);
        return false;
    }
    return true;
}

// Example: with lines "[A]", "x=1", "", "[B]" and section A, sectionLine is 0 and insertAt is 2,
// which is just after the last non-blank line of the section. Comment lines in the section count
// as non-blank. When a section appears twice, insertAt follows the later copy.
CIniProfile::EntryLocation CIniProfile::Locate(const std::string& section,
                                               const std::string& entry) const {
    EntryLocation location;
    bool inSection = false;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        std::string_view name, value;
        if (ParseSectionHeader(m_lines[i], name)) {
            // A section given twice is read as one, the first entry winning.
            inSection = platform::AsciiEqualNoCase(name, section);
            if (inSection && location.sectionLine < 0)
                location.sectionLine = i;
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move insertAt, so a new entry goes before the blank lines that
        // separate sections.
        if (!Trim(m_lines[i]).empty())
            location.insertAt = i + 1;
        if (location.entryLine < 0 && ParseEntry(m_lines[i], name, value) &&
            platform::AsciiEqualNoCase(name, entry))
            location.entryLine = i;
    }
    // A section that has only its header line takes a new entry directly under that header.
    if (location.sectionLine >= 0 && location.insertAt < 0)
        location.insertAt = location.sectionLine + 1;
    return location;
}

bool CIniProfile::GetValue(const std::string& section, const std::string& entry,
                           std::string& value) const {
    const EntryLocation location = Locate(section, entry);
    if (location.entryLine < 0)
        return false;
    std::string_view name, text;
    // Locate found this line with ParseEntry, so the call succeeds again here. The value comes
    // back trimmed.
    ParseEntry(m_lines[location.entryLine], name, text);
    value.assign(text);
    return true;
}

bool CIniProfile::SetValue(const std::string& section, const std::string& entry,
                           const std::string& value) {
    // A "]" in the section or an "=" in the entry would make the written line parse back as a
    // different name, because the header parser stops at the first "]" and the entry parser splits
    // at the first "=".
    if (HoldsLineBreak(section) || HoldsLineBreak(entry) || HoldsLineBreak(value) ||
        section.find(']') != std::string::npos || entry.find('=') != std::string::npos ||
        Trim(entry).empty()) {
        m_error.Set("Profile names and values must fit on one line");
        return false;
    }
    const std::string line = entry + "=" + value;
    const EntryLocation location = Locate(section, entry);
    if (location.entryLine >= 0) {
        // The entry keeps the spelling the file gave it.
        std::string_view name, oldValue;
        ParseEntry(m_lines[location.entryLine], name, oldValue);
        // The spacing around the old "=" is dropped: " Size = 4" becomes "Size=8".
        m_lines[location.entryLine] = std::string(name) + "=" + value;
    } else if (location.sectionLine >= 0) {
        m_lines.insert(m_lines.begin() + location.insertAt, line);
    } else {
        // A new section is set off by one blank line, unless the file is empty or already ends in
        // a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(line);
    }
    return true;
}
