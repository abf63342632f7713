// The project's builds: Assemble of one source file and Rebuild All, run by
// a build queue on the project's build thread.
#include "project/ProjectMSP430.h"

#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/Process.h"
#include "platform/TextFileWriter.h"
#include "project/AppEnvironment.h"
#include "project/AsmTool.h"
#include "project/BuildQueue.h"
#include "project/LinkTool.h"

namespace {

// What the system's open-failure message is cut to.
constexpr std::size_t kMaxOpenFailureText = 1024;

// Names and folders go on the command line quoted so that the tool gets
// them back exactly, whatever they hold; the options the user typed are
// split as they stand.
std::string Quoted(std::string_view text) {
    return platform::QuoteCommandLineArgument(text);
}

// "\"<name>\" <args> -i\"<include folder>\"": the assembler's arguments for one file.
std::string AssemblerArguments(const CProjectSourceFile& file, const CAppEnvironment& environment) {
    return Quoted(file.GetName()) + " " + file.GetArgs() + " -i" +
           Quoted(environment.GetIncludeFolder());
}

// Why the linker could not read the object name back from the list, or null.
// It reads each line as one name in double quotes, without escapes, after
// taking out comments.
const char* UnlistableReason(const std::string& name) {
    if (name.find('"') != std::string::npos)
        return "a double quote";
    if (name.find("/*") != std::string::npos || name.find("*/") != std::string::npos)
        return "a comment mark";
    if (name.find_first_of("\r\n") != std::string::npos)
        return "a line break";
    return nullptr;
}

} // namespace

std::string CProjectMSP430::GetFilesCmdPath() const {
    return InProjectFolder(m_name + "Files.cmd");
}

bool CProjectMSP430::WriteFilesCmd(const std::string& path) {
    for (int i = 0; m_sourceFiles && i < m_sourceFiles->GetSize(); ++i) {
        const std::string object = m_sourceFiles->GetAt(i)->GetObjName();
        if (const char* reason = UnlistableReason(object)) {
            SetError(platform::Format(
                "Unable to list %s in %s: the linker cannot read a name holding %s",
                platform::InsertedText(object).c_str(), platform::InsertedText(path).c_str(),
                reason));
            return false;
        }
    }
    platform::TextFileWriter writer;
    bool ok = writer.Open(path, platform::LineEnd::LF, platform::Durability::Rebuilt);
    const int count = m_sourceFiles ? m_sourceFiles->GetSize() : 0;
    for (int i = 0; ok && i < count; ++i)
        ok = writer.WriteLine("\"" + m_sourceFiles->GetAt(i)->GetObjName() + "\"");
    ok = ok && writer.Commit();
    if (!ok)
        SetError(platform::InsertedText(path) + ": " +
                 writer.Error().substr(0, kMaxOpenFailureText));
    return ok;
}

std::unique_ptr<CBuildQueue> CProjectMSP430::StartBuildQueue(platform::PostTarget window,
                                                             uint64_t cookie) {
    if (IsBuilding()) {
        SetError("Already building, cannot start a new build thread");
        return nullptr;
    }
    if (!window.IsSet()) {
        SetError("Unable to get main application window");
        return nullptr;
    }
    if (!window.IsAlive()) {
        SetError("Unable to use main application window");
        return nullptr;
    }
    m_stopEvent = std::make_shared<platform::ManualResetEvent>();
    m_doneEvent = std::make_shared<platform::ManualResetEvent>();
    return std::make_unique<CBuildQueue>(std::move(window), cookie, m_stopEvent, m_doneEvent);
}

void CProjectMSP430::AddAssemblerRun(CBuildQueue& queue, const CProjectSourceFile& file,
                                     const CAppEnvironment& environment) {
    auto tool = std::make_unique<CAsmTool>(&queue);
    tool->SetExecutable(environment.GetAssemblerPath());
    tool->SetArguments(AssemblerArguments(file, environment));
    tool->SetSourceName(file.GetName());
    queue.AddTool(std::move(tool));
}

bool CProjectMSP430::Assemble(const std::string& fullPath, platform::PostTarget window,
                              uint64_t cookie) {
    CProjectSourceFile* file =
        m_sourceFiles ? m_sourceFiles->FindByFullPath(platform::NormalizePath(fullPath)) : nullptr;
    if (file == nullptr) {
        SetError(platform::Format("%s not part of project %s",
                                  platform::InsertedText(fullPath).c_str(),
                                  platform::InsertedText(m_title).c_str()));
        return false;
    }
    m_rebuildRequired = true;
    const CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        SetError(platform::ReportCriticalError("CProjectMSP430", "Assemble",
                                               "Could not get application environment"));
        return false;
    }
    std::unique_ptr<CBuildQueue> queue = StartBuildQueue(std::move(window), cookie);
    if (!queue)
        return false;
    AddAssemblerRun(*queue, *file, *environment);
    return CBuildQueue::Start(std::move(queue), m_projectFolder, m_buildThread);
}

bool CProjectMSP430::RebuildAll(platform::PostTarget window, uint64_t cookie) {
    m_rebuildRequired = true;
    // Checked before the object list is written, so a running link never
    // sees its list change under it.
    if (IsBuilding()) {
        SetError("Already building, cannot start a new build thread");
        return false;
    }
    const std::string filesCmd = GetFilesCmdPath();
    if (!WriteFilesCmd(filesCmd))
        return false;
    if (GetSourceFileCount() == 0) {
        SetError("No files in project, rebuild cancelled");
        return false;
    }
    const CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        SetError(platform::ReportCriticalError("CProjectMSP430", "RebuildAll",
                                               "Could not get application environment"));
        return false;
    }
    std::unique_ptr<CBuildQueue> queue = StartBuildQueue(std::move(window), cookie);
    if (!queue)
        return false;
    for (int i = 0; i < m_sourceFiles->GetSize(); ++i)
        AddAssemblerRun(*queue, *m_sourceFiles->GetAt(i), *environment);
    auto linker = std::make_unique<CLinkTool>(queue.get());
    linker->SetExecutable(environment->GetLinkerPath());
    linker->SetArguments(m_linkerArgs + " " + Quoted(m_cmdFile) + " " + Quoted(filesCmd) + " -o" +
                         Quoted(m_name + ".obj"));
    queue->AddTool(std::move(linker));
    return CBuildQueue::Start(std::move(queue), m_projectFolder, m_buildThread);
}
