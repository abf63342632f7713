/*
 * Maps numeric ids to section and entry names and keeps settings as strings in a single INI
 * profile file, whose path comes from the environment. Every read and write loads the whole file
 * again, with nothing cached between calls. Integers and doubles are stored as text and parsed on
 * read, and a missing or unparsable value gives the caller's default.
 */
#include "project/Registry.h"

#include "platform/Format.h"
#include "project/IniProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char kProfileName[] = "VALDIREK";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

// An id with no case here gives an empty string, which is then passed on as a section or entry
// name.
std::string CRegistry::LoadText(unsigned id) {
    switch (id) {
    case IDS_REGISTRY_KEY:
        return "Quennimar";
    case IDS_SECTION_PROJECTS:
        return "Projects";
    case IDS_ENTRY_LAST_PROJECT:
        return "LastProject";
    case IDS_SECTION_FOLDERS:
        return "Folders";
    case IDS_ENTRY_INITIAL_DIRECTORY:
        return "InitialDirectory";
    case IDS_ENTRY_BINARIES:
        return "Binaries";
    case IDS_ENTRY_ASSEMBLER:
        return "Assembler";
    case IDS_ENTRY_LINKER:
        return "Linker";
    case IDS_SECTION_TOOLS:
        return "Tools";
    case IDS_ENTRY_INSTALL:
        return "Install";
    case IDS_ENTRY_INT_FILES:
        return "IntFiles";
    case IDS_ENTRY_INCLUDE:
        return "Include";
    default:
        return std::string();
    }
}

// With VALDIREK_PROFILE unset, XDG_CONFIG_HOME unset and HOME=/home/u, the path is
// /home/u/.config/<registry key>/VALDIREK.ini. If HOME is also unset, it becomes
// /.config/<registry key>/VALDIREK.ini.
std::string CRegistry::GetProfilePath() {
    const std::string overridden = Environment("VALDIREK_PROFILE");
    if (!overridden.empty())
        return overridden;
    std::string config = Environment("XDG_CONFIG_HOME");
    // Relative values are to be ignored by the base-directory convention.
    if (config.empty() || config.front() != '/') {
        const std::string home = Environment("HOME");
        config = (home.empty() ? std::string() : home) + "/.config";
    }
    return config + "/" + LoadText(IDS_REGISTRY_KEY) + "/" + kProfileName + ".ini";
}

// Returns false both when the profile cannot be loaded and when the entry is absent.
bool CRegistry::ReadProfileString(const std::string& section, const std::string& entry,
                                  std::string& value) {
    CIniProfile profile;
    if (!profile.Load(GetProfilePath()))
        return false;
    return profile.GetValue(section, entry, value);
}

bool CRegistry::WriteProfileString(const std::string& section, const std::string& entry,
                                   const std::string& value) {
    const std::string path = GetProfilePath();
    CIniProfile profile;
    // An unreadable profile is not overwritten: what it holds may be the user's.
    if (!profile.Load(path))
        return false;
    // The file is saved only if SetValue succeeds.
    return profile.SetValue(section, entry, value) && profile.Save(path);
}

void CRegistry::GetString(std::string& out, unsigned sectionId, unsigned entryId,
                          const std::string& defaultValue) {
    if (!ReadProfileString(LoadText(sectionId), LoadText(entryId), out))
        out = defaultValue;
}

bool CRegistry::SetString(const std::string& value, unsigned sectionId, unsigned entryId) {
    return WriteProfileString(LoadText(sectionId), LoadText(entryId), value);
}

int CRegistry::GetInt(unsigned sectionId, unsigned entryId, int defaultValue) {
    std::string text;
    if (!ReadProfileString(LoadText(sectionId), LoadText(entryId), text))
        return defaultValue;
    // Resetting errno means ERANGE can only come from this strtol call.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing text is accepted, so "12abc" gives 12 while "abc" gives the default. A value that
    // fits in a long but not in an int, such as 3000000000 where long is 64-bit, also gives the
    // default.
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

bool CRegistry::SetInt(int value, unsigned sectionId, unsigned entryId) {
    return SetString(platform::Format("%d", value), sectionId, entryId);
}

double CRegistry::GetDouble(unsigned sectionId, unsigned entryId, double defaultValue) {
    std::string text;
    if (!ReadProfileString(LoadText(sectionId), LoadText(entryId), text))
        return defaultValue;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // As with GetInt, trailing text is ignored: "1.5x" reads as 1.5.
    return end == text.c_str() ? defaultValue : value;
}

bool CRegistry::SetDouble(double value, unsigned sectionId, unsigned entryId) {
    return SetString(platform::Format("%lf", value), sectionId, entryId);
}
