#include "project/AppEnvironment.h"

#include "platform/Path.h"
#include "project/ProjectDialogs.h"
#include "project/Registry.h"

#include <atomic>
#include <unistd.h>
#include <vector>

namespace {

// The built-in tool names: whatever the profile says, these are started.
const char kAssemblerName[] = "tormexal";
const char kLinkerName[] = "grisovan";
const char kProcessorListName[] = "ProcessorList.cfg";
const char kProcessorDefinitionsName[] = "ProcessorDefinitions.cfg";

std::atomic<CAppEnvironment*> g_appEnvironment{nullptr};

// The profile's folders and the program's own path are the system's: a "\\"
// in them is part of a name.
constexpr platform::Backslash kSystem = platform::Backslash::Character;

} // namespace

CAppEnvironment* GetAppEnvironment() {
    return g_appEnvironment.load();
}

CAppEnvironment* SetAppEnvironment(CAppEnvironment* environment) {
    return g_appEnvironment.exchange(environment);
}

std::string CAppEnvironment::GetExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string CAppEnvironment::BelowInstallation(const std::string& name) const {
    // Entries are folder names below the installation, even when they look
    // like full paths: the installation folder always stands in front.
    return platform::NormalizePath(m_installFolder + "/" + name, kSystem);
}

std::string CAppEnvironment::FolderEntryOrDefault(unsigned entryId, const char* defaultName) {
    std::string name;
    CRegistry::GetString(name, IDS_SECTION_FOLDERS, entryId, std::string());
    if (name.empty()) {
        name = defaultName;
        CRegistry::SetString(name, IDS_SECTION_FOLDERS, entryId);
    }
    return name;
}

void CAppEnvironment::LoadSettings() {
    LoadSettings(GetExecutablePath());
}

void CAppEnvironment::LoadSettings(const std::string& executablePath) {
    CRegistry::GetString(m_installFolder, IDS_SECTION_FOLDERS, IDS_ENTRY_INSTALL, std::string());
    if (m_installFolder.empty() && !executablePath.empty())
        m_installFolder =
            platform::PathDirectory(platform::PathDirectory(executablePath, kSystem), kSystem);
    // A relative installation or initial folder means one below the folder
    // current at start: taken as a full path now, before the initial folder
    // is made current and before any path is composed from it.
    if (!m_installFolder.empty())
        m_installFolder = platform::AbsolutePath(m_installFolder, kSystem);

    CRegistry::GetString(m_initialDirectory, IDS_SECTION_FOLDERS, IDS_ENTRY_INITIAL_DIRECTORY,
                         std::string());
    if (!m_initialDirectory.empty())
        m_initialDirectory = platform::AbsolutePath(m_initialDirectory, kSystem);
    if (m_initialDirectory.empty())
        m_initialDirectory = m_installFolder;
    if (!m_initialDirectory.empty()) {
        // A folder that cannot be made current is ignored: the start goes on where it is.
        std::string ignored;
        (void)platform::ChangeDirectory(m_initialDirectory, ignored);
    }

    CRegistry::GetString(m_lastProject, IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT,
                         std::string());

    m_binariesFolder = BelowInstallation(FolderEntryOrDefault(IDS_ENTRY_BINARIES, "BIN"));
    m_interruptFilesFolder =
        BelowInstallation(FolderEntryOrDefault(IDS_ENTRY_INT_FILES, "IntFiles"));
    m_includeFolder = BelowInstallation(FolderEntryOrDefault(IDS_ENTRY_INCLUDE, "Include"));

    std::string toolName;
    CRegistry::GetString(toolName, IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER, std::string());
    toolName = kAssemblerName;
    CRegistry::SetString(toolName, IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER);
    m_assemblerPath = m_binariesFolder + "/" + toolName;

    CRegistry::GetString(toolName, IDS_SECTION_TOOLS, IDS_ENTRY_LINKER, std::string());
    toolName = kLinkerName;
    CRegistry::SetString(toolName, IDS_SECTION_TOOLS, IDS_ENTRY_LINKER);
    m_linkerPath = m_binariesFolder + "/" + toolName;

    m_processorListPath = m_binariesFolder + "/" + kProcessorListName;
    m_processorDefinitionsPath = m_binariesFolder + "/" + kProcessorDefinitionsName;
}

void CAppEnvironment::SaveSettings() {
    CRegistry::SetString(platform::CurrentDirectory(), IDS_SECTION_FOLDERS,
                         IDS_ENTRY_INITIAL_DIRECTORY);
    CRegistry::SetString(m_lastProject, IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT);
}

bool CAppEnvironment::BrowseForFile(std::string& path, const std::string& title,
                                    const std::string& filter, std::uint32_t flags,
                                    CProjectDialogs& dialogs) {
    std::string chosen = path;
    if (!dialogs.ChooseFile(chosen, title, filter, flags, m_initialDirectory))
        return false;
    path = chosen;
    const auto slash = chosen.find_last_of('/');
    if (slash != std::string::npos)
        m_initialDirectory = slash == 0 ? std::string("/") : chosen.substr(0, slash);
    return true;
}
