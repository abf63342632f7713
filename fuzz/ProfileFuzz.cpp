// The settings-profile reader on arbitrary text: it must never crash or
// hang, and setting one entry and saving must leave every other entry the
// environment reads as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "project/IniProfile.h"
#include "project/Registry.h"

namespace {

struct Name {
    unsigned section;
    unsigned entry;
};

const Name kNames[] = {
    {IDS_SECTION_FOLDERS, IDS_ENTRY_INSTALL},
    {IDS_SECTION_FOLDERS, IDS_ENTRY_INITIAL_DIRECTORY},
    {IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT},
    {IDS_SECTION_FOLDERS, IDS_ENTRY_BINARIES},
    {IDS_SECTION_FOLDERS, IDS_ENTRY_INT_FILES},
    {IDS_SECTION_FOLDERS, IDS_ENTRY_INCLUDE},
    {IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER},
    {IDS_SECTION_TOOLS, IDS_ENTRY_LINKER},
};

std::vector<std::string> Values(const CIniProfile& profile) {
    std::vector<std::string> values;
    for (const Name& name : kNames) {
        std::string value = "<missing>";
        if (!profile.GetValue(CRegistry::LoadText(name.section), CRegistry::LoadText(name.entry),
                              value))
            value = "<missing>";
        values.push_back(value);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static const std::string path = fuzzsupport::ScratchFile("VALDIREK.ini");
    fuzzsupport::WriteFile(path, data, size);

    CIniProfile profile;
    if (!profile.Load(path))
        std::abort(); // a regular file is always readable here
    std::vector<std::string> expected = Values(profile);
    // The entry the environment writes at every exit.
    if (!profile.SetValue("Projects", "LastProject", "/home/user/blink/blink.prj") ||
        !profile.Save(path))
        std::abort();
    expected[2] = "/home/user/blink/blink.prj";
    CIniProfile again;
    if (!again.Load(path) || Values(again) != expected)
        std::abort();
    return 0;
}
