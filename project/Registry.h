#pragma once
// The environment's settings profile, addressed by the string-table
// identifiers of its section and entry names.
#include <string>

// String-table identifiers of the profile's key, sections and entries.
enum : unsigned {
    IDS_REGISTRY_KEY = 132,
    IDS_SECTION_PROJECTS = 133,
    IDS_ENTRY_LAST_PROJECT = 134,
    IDS_SECTION_FOLDERS = 135,
    IDS_ENTRY_INITIAL_DIRECTORY = 136,
    IDS_ENTRY_BINARIES = 137,
    IDS_ENTRY_ASSEMBLER = 138,
    IDS_ENTRY_LINKER = 139,
    IDS_SECTION_TOOLS = 140,
    IDS_ENTRY_INSTALL = 141,
    IDS_ENTRY_INT_FILES = 142,
    IDS_ENTRY_INCLUDE = 144,
};

class CRegistry {
public:
    CRegistry() = delete;

    // The text of a string-table identifier above; empty for any other.
    static std::string LoadText(unsigned id);

    // The profile file: VALDIREK_PROFILE when set, otherwise
    // $XDG_CONFIG_HOME (default ~/.config) / <registry key> / VALDIREK.ini.
    static std::string GetProfilePath();

    // out is the entry's value, or the default when the entry is missing.
    static void GetString(std::string& out, unsigned sectionId, unsigned entryId,
                          const std::string& defaultValue);
    static bool SetString(const std::string& value, unsigned sectionId, unsigned entryId);

    static int GetInt(unsigned sectionId, unsigned entryId, int defaultValue);
    static bool SetInt(int value, unsigned sectionId, unsigned entryId);
    // Stored as text; the default applies when the text does not scan as a number.
    static double GetDouble(unsigned sectionId, unsigned entryId, double defaultValue);
    static bool SetDouble(double value, unsigned sectionId, unsigned entryId);

    // The same by names, for the few callers that have no identifiers.
    [[nodiscard]] static bool ReadProfileString(const std::string& section,
                                                const std::string& entry, std::string& value);
    static bool WriteProfileString(const std::string& section, const std::string& entry,
                                   const std::string& value);
};
