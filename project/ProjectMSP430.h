#pragma once
// The open project: its settings, its source files, the debug information of
// its last build, the labels the user watches, and the project file (".prj")
// that holds them.
#include "engine/ArrayProjectSourceFile.h"
#include "engine/ArrayTypedLabel.h"
#include "engine/DebugInfo.h"
#include "platform/ManualResetEvent.h"
#include "platform/PostTarget.h"
#include "platform/WorkerThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppEnvironment;
class CBuildQueue;
class CProjectDialogs;

class CProjectMSP430 {
public:
    // The defaults of a new project and of a newly added source file.
    static constexpr const char* kDefaultProcessor = "MSP430F149";
    static constexpr const char* kDefaultLinkerArgs = "-g -m -t -x -e93";
    static constexpr const char* kDefaultAssemblerArgs = "-l -e93";

    struct MemorySegment {
        std::string name;
        std::uint32_t origin = 0;
        std::uint32_t length = 0;
    };

    CProjectMSP430();
    ~CProjectMSP430();
    CProjectMSP430(const CProjectMSP430&) = delete;
    CProjectMSP430& operator=(const CProjectMSP430&) = delete;

    // Asks for the new project's title and processor, writes its project and
    // command files, opens it and shows its settings. Null with the class
    // error set when anything fails or the user cancels.
    [[nodiscard]] static std::unique_ptr<CProjectMSP430> NewProject(const std::string& path,
                                                                    CProjectDialogs& dialogs);
    // Null with the class error set when the project cannot be loaded.
    [[nodiscard]] static std::unique_ptr<CProjectMSP430> OpenProject(const std::string& path);
    // The error of the last failure of any project object; not emptied.
    [[nodiscard]] static std::string GetError();

    [[nodiscard]] bool Load(const std::string& path);
    [[nodiscard]] bool Save();
    // Ends a running build, then drops the watch labels, the debug
    // information and the source files.
    void Close();
    // The Project Settings dialog; changes are written to the command file
    // and the project file. A command file that cannot be written leaves the
    // project as it was (changed stays false).
    [[nodiscard]] bool EditSettings(CProjectDialogs& dialogs, bool& changed);
    // Names the command file after the project and writes the processor's default.
    [[nodiscard]] bool CreateCmdFile();
    // The MEMORY ranges of the command file, at most max of them; -1 on failure.
    [[nodiscard]] int GetMemorySegments(std::vector<MemorySegment>& segments, int max);

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetProcessor() const { return m_processor; }
    const std::string& GetCmdFile() const { return m_cmdFile; }
    const std::string& GetDebugFile() const { return m_debugFile; }
    const std::string& GetLinkerArgs() const { return m_linkerArgs; }
    const std::string& GetInterruptFile() const { return m_interruptFile; }
    // The project folder, ending in "/".
    const std::string& GetDirectory() const { return m_projectFolder; }
    const std::string& GetProjectFile() const { return m_projectFile; }
    // The project file's name up to its first ".": the base of the names the build derives.
    const std::string& GetName() const { return m_name; }

    int GetSourceFileCount() const;
    // The stored name; empty outside 0 to count - 1.
    std::string GetSourceFileName(int index) const;
    bool HasSourceFile(const std::string& fullPath) const;
    // The source files in project order; null while the project is closed.
    CArrayProjectSourceFile* GetSourceFiles() const { return m_sourceFiles.get(); }

    bool IsRebuildRequired() const { return m_rebuildRequired; }
    void SetRebuildRequired(bool required) { m_rebuildRequired = required; }
    // The interrupt-title file in the installation's interrupt-file folder.
    [[nodiscard]] bool GetInterruptFilePath(std::string& out);

    CDebugInfo* GetDebugInfo() const { return m_debugInfo.get(); }
    [[nodiscard]] bool LoadDebugInfo();
    // The source file and line of an address; no file when no line starts there.
    [[nodiscard]] bool FindSourceLine(std::uint32_t address, CProjectSourceFile*& file, int& line);
    CArrayTypedLabel* GetWatchLabels() const { return m_watchLabels.get(); }
    // The Edit Watch Items dialog over the debug information's labels.
    [[nodiscard]] bool SelectWatchLabels(CProjectDialogs& dialogs, bool& changed);

    // Assembles one source file of the project on the build thread, which
    // reports to window with cookie as every post's lParam.
    [[nodiscard]] bool Assemble(const std::string& fullPath, platform::PostTarget window,
                                uint64_t cookie);
    // Writes the object list, assembles every source file and links.
    [[nodiscard]] bool RebuildAll(platform::PostTarget window, uint64_t cookie);
    // The object list: one quoted object name per source file, in project order.
    [[nodiscard]] bool WriteFilesCmd(const std::string& path);
    // <project folder><name>Files.cmd
    std::string GetFilesCmdPath() const;

    // A running build: stops it (ending its running tool) and waits for its thread.
    bool IsBuilding();
    bool StopBuild();
    bool EndBuild();

private:
    static void SetError(std::string text);
    // False, with the reason, when the processor's definitions give no MEMORY block.
    [[nodiscard]] static bool HasProcessorMemory(const std::string& processor);
    // Takes over another object's error as the class error; false.
    template <class Source> static bool RelayError(Source& source) {
        SetError(source.GetError());
        return false;
    }
    [[nodiscard]] std::unique_ptr<CBuildQueue> StartBuildQueue(platform::PostTarget window,
                                                               uint64_t cookie);
    void AddAssemblerRun(CBuildQueue& queue, const CProjectSourceFile& file,
                         const CAppEnvironment& environment);
    [[nodiscard]] bool ResolveProjectPath(const std::string& path);
    [[nodiscard]] bool ReadProjectFile(const std::vector<std::string>& lines);
    std::string ProjectFileText() const;
    int SourceFileNumberOf(const CTypedLabel& label) const;
    void MarkWatchedLabels();
    void CollectWatchedLabels();
    std::string InProjectFolder(const std::string& name) const;

    std::unique_ptr<CDebugInfo> m_debugInfo;
    std::string m_cmdFile;
    std::string m_title;
    std::string m_processor;
    std::string m_debugFile;
    std::string m_projectFolder;
    std::string m_projectFile;
    std::string m_name;
    std::string m_linkerArgs;
    std::string m_interruptFile;

    // The build that is running or has ended without being collected yet:
    // the events it shares with the build thread, and the thread itself.
    std::shared_ptr<platform::ManualResetEvent> m_stopEvent;
    std::shared_ptr<platform::ManualResetEvent> m_doneEvent;
    platform::WorkerThread m_buildThread;

    bool m_rebuildRequired = false;
    std::unique_ptr<CArrayProjectSourceFile> m_sourceFiles;
    std::unique_ptr<CArrayTypedLabel> m_watchLabels;
};
