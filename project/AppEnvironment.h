#pragma once
// The installation's folders and the paths derived from them, read from the
// settings profile at start-up and written back at exit.
#include "platform/ErrorText.h"

#include <cstdint>
#include <string>

class CProjectDialogs;

class CAppEnvironment {
public:
    CAppEnvironment() = default;
    CAppEnvironment(const CAppEnvironment&) = delete;
    CAppEnvironment& operator=(const CAppEnvironment&) = delete;

    // Reads the profile; a missing "Install" entry means the folder above
    // the folder of the running program.
    void LoadSettings();
    // The same with the program's path given, so that the fallback can be
    // seen from elsewhere than the environment's own folder.
    void LoadSettings(const std::string& executablePath);
    // The current folder as the next start's initial folder, and the last project.
    void SaveSettings();

    // Asks for a file, starting in the initial folder; on OK path is the
    // chosen full path and the next dialog starts in its folder.
    [[nodiscard]] bool BrowseForFile(std::string& path, const std::string& title,
                                     const std::string& filter, std::uint32_t flags,
                                     CProjectDialogs& dialogs);

    const std::string& GetLastProject() const { return m_lastProject; }
    void SetLastProject(const std::string& path) { m_lastProject = path; }

    const std::string& GetInitialDirectory() const { return m_initialDirectory; }
    const std::string& GetInstallFolder() const { return m_installFolder; }
    const std::string& GetProcessorListPath() const { return m_processorListPath; }
    const std::string& GetProcessorDefinitionsPath() const { return m_processorDefinitionsPath; }
    const std::string& GetAssemblerPath() const { return m_assemblerPath; }
    const std::string& GetLinkerPath() const { return m_linkerPath; }
    const std::string& GetBinariesFolder() const { return m_binariesFolder; }
    const std::string& GetInterruptFilesFolder() const { return m_interruptFilesFolder; }
    const std::string& GetIncludeFolder() const { return m_includeFolder; }

    // The running program's path, from the system.
    static std::string GetExecutablePath();

private:
    // "<installation>/<name>", normalised.
    std::string BelowInstallation(const std::string& name) const;
    static std::string FolderEntryOrDefault(unsigned entryId, const char* defaultName);

    platform::ErrorText m_error;
    std::string m_initialDirectory;
    std::string m_lastProject;
    std::string m_binariesFolder;
    std::string m_interruptFilesFolder;
    std::string m_assemblerPath;
    std::string m_linkerPath;
    std::string m_processorListPath;
    std::string m_processorDefinitionsPath;
    std::string m_installFolder;
    std::string m_includeFolder;
};

// The environment's one settings object, owned by the application; null
// while none is registered.
CAppEnvironment* GetAppEnvironment();
// Registers the application's settings object (null to withdraw it) and
// returns the one registered before.
CAppEnvironment* SetAppEnvironment(CAppEnvironment* environment);
