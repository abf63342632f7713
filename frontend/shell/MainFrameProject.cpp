// The main frame's project and build commands, the build's messages and the
// memory and watch pages that follow the project.
#include "frontend/shell/MainFrame.h"

#include "frontend/shell/OutputCtrl.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "frontend/kit/SourceWindow.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/WindowMessages.h"
#include "project/AppEnvironment.h"
#include "project/ProjectDialogs.h"

namespace {
const char kProjectFilter[] = "Project files (*.prj)|*.prj|All Files (*.*)|*.*||";

CAppEnvironment& Environment() {
    // The application registers its settings before any window exists.
    return *GetAppEnvironment();
}
} // namespace

// ---------------------------------------------------------------- projects

bool CMainFrame::BrowseForFile(std::string& path, const std::string& title,
                               const std::string& filter, std::uint32_t flags) {
    return Environment().BrowseForFile(path, title, filter, flags, *m_pDialogs);
}

void CMainFrame::CloseProject() {
    if (!m_pProject)
        return;
    SetModuleWatchLabels(nullptr);
    // Whatever the close does next, the user learns that the project file
    // was not written.
    if (!m_pProject->Save()) {
        m_error.Set(CProjectMSP430::GetError());
        ShowError();
    }
    UpdateProjectViews(nullptr);
    (void)m_Simulator.LoadImage(nullptr);
    // The marks of its program and its build go with the project; source
    // windows left open show none.
    RefreshSourceViews();
    // A build still running ends here; its last posts count for nothing.
    m_activeBuild = 0;
    m_pProject->Close();
    m_pProject.reset();
    UpdateTitle();
}

bool CMainFrame::OpenProject(const std::string& path) {
    CloseProject();
    if (!TakeProject(CProjectMSP430::OpenProject(path), path))
        return false;
    ReportUnreadableDebugFile();
    return true;
}

void CMainFrame::ReportUnreadableDebugFile() {
    // A project that was never built has no debug file yet: that is no
    // fault to report, and its debug commands wait for Rebuild All. One that
    // is there but could not be read is said, and, as after an image that
    // failed to load, Reset stays enabled to read it again.
    if (!m_pProject || m_pProject->GetDebugInfo() != nullptr || DebugFileIsMissing())
        return;
    m_error.Set(CProjectMSP430::GetError());
    ShowError();
    m_pProject->SetRebuildRequired(false);
}

bool CMainFrame::NewProject(const std::string& path) {
    CloseProject();
    const bool made = TakeProject(CProjectMSP430::NewProject(path, *m_pDialogs), path);
    OnDebugReset();
    return made;
}

bool CMainFrame::TakeProject(std::unique_ptr<CProjectMSP430> project, const std::string& path) {
    m_pProject = std::move(project);
    // A project that could not be opened is not tried again at the next start.
    std::string lastProject = path;
    if (!m_pProject) {
        m_error.Set(CProjectMSP430::GetError());
        ShowError();
        lastProject.clear();
    }
    Environment().SetLastProject(lastProject);
    UpdateProjectViews(m_pProject.get());
    UpdateTitle();
    return m_pProject != nullptr;
}

bool CMainFrame::ReopenLastProject() {
    const std::string path = Environment().GetLastProject();
    return path.empty() || OpenProject(path);
}

void CMainFrame::UpdateProjectViews(CProjectMSP430* project) {
    if (m_pProjectTree)
        m_pProjectTree->SetProject(project);
    std::string interruptFile;
    if (project != nullptr && project->GetInterruptFilePath(interruptFile))
        LoadInterruptFile(interruptFile);
    RebuildMemoryViews(project);
    RebuildWatchViews(project);
}

void CMainFrame::OnProjectNew() {
    if (IsRunning())
        return;
    CloseProject();
    Environment().SetLastProject(std::string());
    std::string path;
    if (BrowseForFile(path, "New Project", kProjectFilter,
                      CProjectDialogs::kOverwritePrompt | CProjectDialogs::kHideReadOnly |
                          CProjectDialogs::kCreatePrompt))
        NewProject(path);
}

void CMainFrame::OnProjectOpen() {
    if (IsRunning())
        return;
    std::string path;
    if (!BrowseForFile(path, "Open Project", kProjectFilter,
                       CProjectDialogs::kHideReadOnly | CProjectDialogs::kPathMustExist))
        return;
    // Without debug information (none yet, or one that has been said) there
    // is no program to load.
    if (OpenProject(path) && m_pProject->GetDebugInfo() != nullptr)
        ReloadProgram();
}

bool CMainFrame::DebugFileIsMissing() const {
    if (!m_pProject)
        return false;
    CPathConversion conversion;
    std::string full;
    return conversion.MakeAbsolute(full, m_pProject->GetDirectory(), m_pProject->GetDebugFile()) &&
           !FileExists(full);
}

void CMainFrame::OnProjectEdit() {
    // The edit rewrites the command file that a running link reads.
    if (!CanEditProject())
        return;
    // The edit replaces the source files that own the Module Watch labels,
    // also when writing the command file then fails.
    SetModuleWatchLabels(nullptr);
    bool changed = false;
    if (m_pProject->EditSettings(*m_pDialogs, changed)) {
        UpdateProjectViews(m_pProject.get());
        UpdateTitle();
    } else {
        m_error.Set(CProjectMSP430::GetError());
        ShowError();
    }
}

void CMainFrame::OnProjectClose() {
    if (IsRunning())
        return;
    CloseProject();
    if (platform::AskMessageBox(kAppName, "Close all source windows?",
                                platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        CloseAllSourceWindows();
    Environment().SetLastProject(std::string());
}

void CMainFrame::OnFileClose() {
    if (CSourceWindow* window = GetActiveSourceWindow(); window != nullptr && SaveModified(*window))
        window->CloseWindow();
}

void CMainFrame::OnFileSave() {
    CSourceWindow* window = GetActiveSourceWindow();
    if (window != nullptr && !window->Save())
        ReportSaveFailure(*window);
}

// ---------------------------------------------------------------- builds

void CMainFrame::PrepareOutputForBuild() {
    RefreshSourceViews();
    m_wndOutputBar.SelectTab(kOutputTab);
    if (m_pOutput)
        m_pOutput->Clear();
}

void CMainFrame::OnAssemble() {
    if (!CanBuild())
        return;
    CSourceWindow* window = GetActiveSourceWindow();
    if (window == nullptr)
        return;
    if (!CanAssemble()) {
        m_error.Set("No build tool is associated with this file type");
        ShowError();
        return;
    }
    if (!SaveModified(*window))
        return;
    PrepareOutputForBuild();
    m_bReloadAfterBuild = false;
    m_activeBuild = ++m_buildSerial;
    if (!m_pProject->Assemble(platform::NormalizePath(window->GetPathName()), GetPostTarget(),
                              m_activeBuild))
        ReportBuildRefused("Error assembling file:\n%s");
}

void CMainFrame::OnRebuildAll() {
    if (!CanBuild())
        return;
    if (!SaveAllModified())
        return;
    PrepareOutputForBuild();
    m_bReloadAfterBuild = true;
    m_activeBuild = ++m_buildSerial;
    if (!m_pProject->RebuildAll(GetPostTarget(), m_activeBuild))
        ReportBuildRefused("Error building project:\n%s");
}

void CMainFrame::ReportBuildRefused(const char* format) {
    // The refusal stands in the pane that was emptied for the build.
    m_activeBuild = 0;
    const std::string text = CProjectMSP430::GetError();
    if (m_pOutput)
        m_pOutput->AddLine(text, false);
    m_error.Set(platform::Format(format, text.c_str()));
    ShowError();
}

void CMainFrame::OnStopBuild() {
    // Sets the build's stop: the running tool is ended, not waited for.
    if (IsBuilding() && !m_pProject->StopBuild()) {
        m_error.Set("Error stopping build");
        ShowError();
    }
}

void CMainFrame::OnBuildActionMessage(uint64_t wParam, int64_t lParam) {
    if (msg::LowWord(wParam) != msg::BUILD_FINISHED)
        return;
    // Only the build started last for the open project counts: one of a
    // project closed since, or an earlier one, must not mark or reload the
    // project open now.
    if (m_activeBuild == 0 || uint64_t(lParam) != m_activeBuild)
        return;
    m_activeBuild = 0;
    const uint16_t flags = msg::HighWord(wParam);
    if (m_bReloadAfterBuild &&
        (flags & (msg::BUILD_FLAG_CANCELLED | msg::BUILD_FLAG_ERRORS)) == 0 && m_pProject) {
        m_pProject->SetRebuildRequired(false);
        ReloadProgram();
    }
    platform::DefaultBeep();
}

void CMainFrame::OnBuildOutput(uint64_t wParam, const std::string* text) {
    if (text != nullptr && m_pOutput)
        m_pOutput->QueueLine(BuildLine::FromPost(wParam, *text));
}

// ---------------------------------------------------------------- memory and watch pages

bool CMainFrame::RebuildMemoryViews(CProjectMSP430* project) {
    m_wndOutputBar.SetTabWindow(kMemoryTab, nullptr);
    m_pMemorySplitter.reset();
    ForgetMemoryDocuments();
    if (project == nullptr)
        return true;
    std::vector<CProjectMSP430::MemorySegment> segments;
    const int count = project->GetMemorySegments(segments, 6);
    if (count < 0) {
        m_error.Set(CProjectMSP430::GetError());
        ShowError();
        return false;
    }
    if (count == 0)
        return true;
    segments.resize(std::size_t(count));
    m_pMemorySplitter = CreateMemoryPage(segments);
    if (m_pMemorySplitter)
        m_wndOutputBar.SetTabWindow(kMemoryTab, m_pMemorySplitter.get());
    return true;
}

bool CMainFrame::RebuildWatchViews(CProjectMSP430* project) {
    m_wndOutputBar.SetTabWindow(kWatchTab, nullptr);
    m_pWatchSplitter.reset();
    ForgetWatchDocuments();
    if (project == nullptr)
        return true;
    m_pWatchSplitter = CreateWatchPage(*project);
    if (m_pWatchSplitter)
        m_wndOutputBar.SetTabWindow(kWatchTab, m_pWatchSplitter.get());
    return true;
}
