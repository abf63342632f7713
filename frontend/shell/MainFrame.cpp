#include "frontend/shell/MainFrame.h"

#include "engine/BreakpointManager.h"
#include "engine/FrameListenerMSP430.h"
#include "frontend/debug/DlgRegisters.h"
#include "frontend/dialogs/QtProjectDialogs.h"
#include "frontend/editor/ArraySourceViewReference.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceView.h"
#include "frontend/editor/StatusBarProgress.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/SourceWindow.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "frontend/shell/KeyLockState.h"
#include "frontend/shell/OutputCtrl.h"
#include "frontend/shell/ProjectTreeCtrl.h"
#include "frontend/shell/ShellImages.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/PrintableText.h"
#include "platform/WindowMessages.h"
#include "project/AppEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>

namespace {

// The messages that the engine's listeners, the run thread and the build
// thread post; the others are sent by the environment's own windows.
bool IsPostedMessage(uint32_t message) {
    switch (message) {
    case msg::WM_REGISTER_CHANGED:
    case msg::WM_BUILD_ACTION:
    case msg::WM_BUILD_TOOL_STATUS:
    case msg::WM_BUILD_OUTPUT:
    case msg::WM_BUILD_ERROR:
    case msg::WM_MEMORY_USED:
    case msg::WM_MEMORY_CHANGED:
    case msg::WM_COUNTERS_CHANGED:
    case msg::WM_RUN_NOTIFY:
        return true;
    default:
        return false;
    }
}

} // namespace

CMainFrame::CMainFrame()
    : m_wndWorkspaceBar(QStringLiteral("Workspace"), this),
      m_wndOutputBar(QStringLiteral("Output"), this),
      m_pDialogs(std::make_unique<CQtProjectDialogs>(this)),
      m_pRunToCursor(std::make_unique<CBreakpointSourceLine>()), m_receiver(*this) {
    setObjectName(QStringLiteral("MainFrame"));
    m_pRunToCursor->SetEnabled(false);
    m_pRunToCursor->SetOwnedByManager(false);
    // Zero delay: the pass runs once the events queued before it are handled.
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(0);
    connect(&m_updateTimer, &QTimer::timeout, this, [this] { UpdateCommandState(); });
}

CMainFrame::~CMainFrame() {
    if (m_bCreated && !m_bDestroyed)
        OnDestroy();
}

bool CMainFrame::Create() {
    if (m_bCreated)
        return true;
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    m_mdiArea = new QMdiArea(this); // the frame takes it over
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);

    CreateCommands();
    CreateMenus();
    CreateToolBar();
    m_pKeyLocks = std::make_unique<CKeyLockState>();
    CreateStatusBar();
    CreateWorkspaceBar();
    CreateOutputBar();
    ClearLineColumn();
    CreateFrameListener();
    CreateDocumentTemplates();
    CreateSourceViewRegistry();
    m_bSourceViewRegistry = true;
    CreateInterruptDialog();
    m_bCreated = true;
    ReopenLastProject();
    m_Simulator.GetBreakpointManager().AddBreakpoint(*m_pRunToCursor);

    // The timer is the context: these end with it, before the frame's
    // windows go and move the focus on their way out.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, &m_updateTimer,
            [this] { UpdateCommandState(); });
    connect(qApp, &QApplication::focusChanged, &m_updateTimer, [this] { UpdateCommandState(); });
    m_pKeyLocks->SetChangeHandler([this] { UpdateIndicators(); });
    qApp->installEventFilter(this);
    UpdateTitle();
    UpdateCommandState();
    ApplyFirstSize();
    // The keyboard starts in the frame, where its keys work, rather than in
    // the first field of the register panel (which no one chose).
    setFocus(Qt::OtherFocusReason);
    return true;
}

void CMainFrame::CreateWorkspaceBar() {
    addDockWidget(Qt::LeftDockWidgetArea, &m_wndWorkspaceBar);
    m_pRegisterPanel = CreateRegisterPanel();
    m_pProjectTree = std::make_unique<CProjectTreeCtrl>();
    m_wndWorkspaceBar.AddTab(QStringLiteral("Registers"), 0, m_pRegisterPanel.get(), 3);
    m_wndWorkspaceBar.AddTab(QStringLiteral("Project"), 1, m_pProjectTree.get(), 0);
    resizeDocks({&m_wndWorkspaceBar}, {CTabbedControlBar::kDefaultWidth}, Qt::Horizontal);
}

void CMainFrame::CreateOutputBar() {
    addDockWidget(Qt::BottomDockWidgetArea, &m_wndOutputBar);
    m_pOutput = std::make_unique<COutputCtrl>();
    RebuildMemoryViews(nullptr);
    RebuildWatchViews(nullptr);
    m_wndOutputBar.AddTab(QStringLiteral("Output"), kOutputTab, m_pOutput.get(), 6);
    m_wndOutputBar.AddTab(QStringLiteral("Memory"), kMemoryTab, m_pMemorySplitter.get(), 3);
    m_wndOutputBar.AddTab(QStringLiteral("Watch"), kWatchTab, m_pWatchSplitter.get(), 5);
    resizeDocks({&m_wndOutputBar}, {CTabbedControlBar::kDefaultHeight}, Qt::Vertical);
}

void CMainFrame::CreateFrameListener() {
    RemoveFrameListener();
    m_pFrameListener = static_cast<CFrameListenerMSP430*>(
        m_Simulator.AddListener(std::make_unique<CFrameListenerMSP430>(m_receiver.Target())));
}

void CMainFrame::RemoveFrameListener() {
    if (m_pFrameListener != nullptr) {
        const std::unique_ptr<CListenerMSP430> removed =
            m_Simulator.RemoveListener(m_pFrameListener);
        m_pFrameListener = nullptr;
    }
}

void CMainFrame::OnDestroy() {
    m_bDestroyed = true;
    m_updateTimer.stop();
    qApp->removeEventFilter(this);
    m_pKeyLocks.reset();
    // The build and the run end first; nothing they post is wanted now.
    if (m_pProject && m_pProject->IsBuilding())
        (void)m_pProject->StopBuild();
    OnDebugStop();
    // The view registry goes; the views themselves stay until their windows close.
    DestroySourceViewRegistry();
    m_bSourceViewRegistry = false;
    // The output bar's pages leave it, then go.
    m_wndOutputBar.DestroyTabWindows();
    m_wndOutputBar.hide();
    m_pOutput.reset();
    m_pWatchSplitter.reset();
    ForgetWatchDocuments();
    m_pMemorySplitter.reset();
    ForgetMemoryDocuments();
    // The same for the workspace bar's.
    m_pProjectTree->SetProject(nullptr);
    m_wndWorkspaceBar.DestroyTabWindows();
    m_wndWorkspaceBar.hide();
    m_pRegisterPanel.reset();
    m_pProjectTree.reset();
    DestroyInterruptDialog();
    CloseProject();
    RemoveFrameListener();
    // Last the source windows close, without asking again.
    for (CSourceWindow* window : GetSourceWindows())
        window->CloseWindow();
    if (m_mdiArea != nullptr)
        m_mdiArea->closeAllSubWindows();
}

void CMainFrame::ShowError() {
    // A failure that a window of its own has shown leaves nothing to say.
    if (!m_error.Get().empty())
        platform::ShowMessageBox(kAppName, m_error.Get());
}

// ---------------------------------------------------------------- state

bool CMainFrame::IsRunning() const {
    return m_Simulator.GetBreakpointManager().IsRunning();
}

bool CMainFrame::CanDebug() {
    return !IsRunning() && m_pProject && !m_pProject->IsRebuildRequired();
}

bool CMainFrame::CanRunProgram() {
    // The processor's image is the open project's program only while it is
    // loaded: after start-up and after a failed load there is none, and
    // what the processor holds is nobody's program. Reset, which loads it,
    // needs only CanDebug.
    return CanDebug() && m_Simulator.IsImageLoaded();
}

bool CMainFrame::CanBuild() {
    return !IsRunning() && m_pProject && !m_pProject->IsBuilding();
}

bool CMainFrame::IsBuilding() {
    return !IsRunning() && m_pProject && m_pProject->IsBuilding();
}

void CMainFrame::SetProjectDialogs(std::unique_ptr<CProjectDialogs> dialogs) {
    if (!dialogs)
        return;
    m_pDialogs = std::move(dialogs);
    UpdateCommandState();
}

// ---------------------------------------------------------------- title and status bar

void CMainFrame::UpdateTitle() {
    QString title = QString::fromUtf8(kTitle);
    if (m_pProject)
        title += QStringLiteral(" - ") + QString::fromStdString(m_pProject->GetTitle());
    setWindowTitle(title);
}

void CMainFrame::SetLineColumn(int line, int column) {
    m_lineColumnPane->setText(
        QString::fromStdString(platform::Format(kLineColumnFormat, line, column)));
    m_lineColumnPane->setEnabled(true);
}

void CMainFrame::ClearLineColumn() {
    m_lineColumnPane->setText(QString());
    m_lineColumnPane->setEnabled(false);
}

// ---------------------------------------------------------------- events

bool CMainFrame::event(QEvent* event) {
    if (const uint32_t message = CWindowMessageEvent::MessageOf(*event); message != 0) {
        auto& windowMessage = static_cast<CWindowMessageEvent&>(*event);
        const platform::PostedMessage& posted = windowMessage.Message();
        if (!m_bDestroyed)
            OnWindowMessage(message, posted.wParam, posted.lParam, posted.text.get(),
                            windowMessage.Argument());
        windowMessage.SetResult(0);
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        // Leaving a menu item or a button puts the idle prompt back.
        const auto& tip = static_cast<const QStatusTipEvent&>(*event);
        statusBar()->showMessage(tip.tip().isEmpty() ? QStringLiteral("Ready") : tip.tip());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_bDestroyed) {
        event->accept();
        return;
    }
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    OnDestroy();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (HasDocumentTemplates() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
}

void CMainFrame::OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam,
                                 const std::string* text, const FrameArgument& argument) {
    switch (message) {
    case msg::WM_CLEAR_LINE_COLUMN:
        ClearLineColumn();
        break;
    case msg::WM_SET_LINE_COLUMN:
        SetLineColumn(int(lParam), int(wParam));
        break;
    case msg::WM_REGISTER_CHANGED:
        OnRegisterChanged(wParam, lParam);
        break;
    case msg::WM_PROJECT_TREE_REQUEST:
        OnProjectRequest(wParam, argument.path);
        break;
    case msg::WM_SOURCE_VIEW_REGISTRATION:
        if (auto* view = qobject_cast<CSourceView*>(argument.view); m_bSourceViewRegistry && view)
            OnSourceViewRegistration(wParam == msg::SOURCE_VIEW_ADD, view);
        // Sent while the view's window is made or taken down: the command
        // state waits for the window's activation, which follows.
        return;
    case msg::WM_OUTPUT_LINE_ACTIVATED:
        OnOutputLineActivated(wParam);
        break;
    case msg::WM_BUILD_ACTION:
        OnBuildActionMessage(wParam, lParam);
        break;
    case msg::WM_BUILD_TOOL_STATUS:
        break;
    case msg::WM_BUILD_OUTPUT:
    case msg::WM_BUILD_ERROR:
        OnBuildOutput(wParam, text);
        break;
    case msg::WM_MEMORY_USED:
        OnMemoryUsed(msg::LowWord(wParam), msg::HighWord(uint64_t(lParam)));
        break;
    case msg::WM_MEMORY_CHANGED:
        OnMemoryChanged(msg::LowWord(wParam), msg::LowWord(uint64_t(lParam)),
                        msg::HighWord(uint64_t(lParam)) != 0);
        break;
    case msg::WM_COUNTERS_CHANGED:
        break; // the register panel's
    case msg::WM_DOCUMENT_MODIFIED:
        OnDocumentModified(argument.path);
        break;
    case msg::WM_RUN_NOTIFY:
        OnRunNotification(wParam);
        break;
    default:
        return;
    }
    // What the engine and the build post comes in floods (a line of build
    // output, a memory write each): one pass serves all of a pass of the
    // event loop. What the frame's own windows send follows a user's action
    // and shows at once.
    if (IsPostedMessage(message))
        RequestCommandState();
    else
        UpdateCommandState();
}

void CMainFrame::OnRegisterChanged(uint64_t wParam, int64_t lParam) {
    if (wParam != 0)
        return; // only the program counter matters here
    RefreshSourceViews();
    if (!ShowPC(msg::LowWord(uint64_t(lParam))))
        ShowError();
}

void CMainFrame::OnProjectRequest(uint64_t wParam, const std::string* path) {
    if (wParam == msg::PROJECT_REQUEST_OPEN_SOURCE) {
        if (path != nullptr)
            (void)OpenSourceFile(*path); // a failure here is not shown
    } else if (wParam == msg::PROJECT_REQUEST_EDIT_PROJECT) {
        // Straight from the tree, past the menu: the command's rule holds too.
        ExecuteCommand(cmd::ID_PROJECT_EDIT);
    }
}

void CMainFrame::OnOutputLineActivated(uint64_t wParam) {
    if (!m_pOutput)
        return;
    RefreshSourceViews();
    int line = -1;
    std::string message, file, kind;
    m_pOutput->ParseErrorLine(int(wParam), line, message, file, kind);
    if (line == -1)
        return;
    // A line of a build names the file the tool meant; when the build could
    // not tell which file that is, it says so, rather than another opening.
    const BuildLine named = m_pOutput->GetBuildLine(int(wParam));
    switch (named.file) {
    case BuildLine::File::Found:
        OpenSourceAtLine(named.detail, line);
        return;
    case BuildLine::File::NotFound:
        m_error.Set(named.detail);
        ShowError();
        return;
    case BuildLine::File::None:
        break;
    }
    std::string path;
    if (SourceOfDiagnostic(file, path))
        OpenSourceAtLine(path, line);
    else
        ShowError();
}

void CMainFrame::OnDocumentModified(const std::string* path) {
    if (path == nullptr || path->empty() || !m_pProject)
        return;
    if (m_pProject->HasSourceFile(platform::NormalizePath(*path)))
        m_pProject->SetRebuildRequired(true);
}

void CMainFrame::OnRunNotification(uint64_t wParam) {
    switch (msg::LowWord(wParam)) {
    case msg::RUN_ERROR:
        // The runs this window hears of are those of its own processor's
        // manager (it hands the manager this window before each run), so
        // the error is read there; the manager's address that the post
        // carries as a number is not turned back into a pointer.
        m_error.Set(m_Simulator.GetBreakpointManager().GetError());
        ShowError();
        break;
    case msg::RUN_FINISHED:
        OnRunFinished();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- program

bool CMainFrame::LoadProgram() {
    if (!m_pProject)
        return false;
    if (m_pProject->IsRebuildRequired()) {
        m_error.Set("Project changed, rebuild required");
        ShowError();
        return false;
    }
    CDebugInfo* debugInfo = m_pProject->GetDebugInfo();
    if (debugInfo == nullptr) {
        // A debug file that could not be read before is read again; the
        // labels of the files go with a failed load.
        SetModuleWatchLabels(nullptr);
        if (!m_pProject->LoadDebugInfo()) {
            m_error.Set(CProjectMSP430::GetError());
            ShowError();
            return false;
        }
        debugInfo = m_pProject->GetDebugInfo();
    }
    if (!m_Simulator.LoadImage(debugInfo)) {
        m_error.Set(m_Simulator.GetError());
        ShowError();
        return false;
    }
    (void)m_Simulator.Reset();
    return true;
}

void CMainFrame::ReloadProgram() {
    if (!m_pProject)
        return;
    (void)m_Simulator.LoadImage(nullptr); // the next load reads the image again
    SetModuleWatchLabels(nullptr);
    if (!m_pProject->LoadDebugInfo()) {
        m_error.Set(CProjectMSP430::GetError());
        ShowError();
        return;
    }
    LoadProgram();
    RefreshMemoryViews();
    RefreshWatchViews();
}

bool CMainFrame::ShowPC(std::uint16_t pc) {
    if (!m_pProject)
        return true;
    CProjectSourceFile* file = nullptr;
    int line = 0;
    if (!m_pProject->FindSourceLine(pc, file, line)) {
        m_error.Set(CProjectMSP430::GetError());
        return false;
    }
    if (file == nullptr || line == 0)
        return true;
    CSourceView* view = nullptr;
    if (FocusIsInDebuggingWindow()) {
        // The user may be typing a value there as the program stops: the
        // source window is opened or raised, but no window of the MDI area
        // can take the focus while the area is disabled.
        m_mdiArea->setEnabled(false);
        view = OpenSourceFile(file->GetName());
        m_mdiArea->setEnabled(true);
        if (view != nullptr)
            RaiseSourceWindow(*view);
    } else {
        view = OpenSourceFile(file->GetName());
    }
    if (view == nullptr)
        return false;
    MarkPCLine(*view, line);
    SetModuleWatchLabels(file->GetLabels());
    return true;
}

bool CMainFrame::FocusIsInDebuggingWindow() const {
    // A floating bar is a window of its own; the frame's focus widget is
    // the one that had the focus when the frame was active last.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        focus = focusWidget();
    if (focus == nullptr)
        return false;
    if (const auto* panel = dynamic_cast<const CDlgRegisters*>(m_pRegisterPanel.get());
        panel != nullptr && panel->IsFieldFocus(focus))
        return true;
    for (const QWidget* page : {m_pMemorySplitter.get(), m_pWatchSplitter.get()})
        if (page != nullptr && (page == focus || page->isAncestorOf(focus)))
            return true;
    return false;
}

// ---------------------------------------------------------------- source windows

bool CMainFrame::FileExists(const std::string& path) {
    return platform::GetFileStatus(path).exists;
}

CSourceView* CMainFrame::OpenSourceFile(const std::string& path) {
    if (!m_pProject) {
        m_error.Set("No active project");
        return nullptr;
    }
    CPathConversion conversion;
    std::string full;
    if (!conversion.MakeAbsolute(full, m_pProject->GetDirectory(), path)) {
        m_error.Set(conversion.GetError());
        return nullptr;
    }
    full = platform::NormalizePath(full);
    if (!FileExists(full)) {
        m_error.Set(platform::Format("%s does not exist", platform::InsertedText(full).c_str()));
        return nullptr;
    }
    if (!m_bSourceViewRegistry) {
        m_error.Set("File references closed");
        return nullptr;
    }
    if (CSourceView* view = FindSourceView(full))
        return view;
    return OpenSourceDocument(full);
}

bool CMainFrame::OpenSourceAtLine(const std::string& path, int line) {
    CSourceView* view = OpenSourceFile(path);
    if (view == nullptr) {
        ShowError();
        return false;
    }
    MarkErrorLine(*view, line);
    return true;
}

bool CMainFrame::SaveModified(CSourceWindow& window) {
    if (!window.IsModified())
        return true;
    const std::string question =
        platform::Format("Save changes to %s?", platform::InsertedText(window.GetTitle()).c_str());
    switch (platform::AskMessageBox(kAppName, question, platform::MessageButtons::SaveDiscardCancel,
                                    platform::MessageIcon::Warning)) {
    case platform::MessageAnswer::Save:
        if (!window.Save()) {
            ReportSaveFailure(window);
            return false;
        }
        return true;
    case platform::MessageAnswer::Discard:
        return true;
    default:
        return false;
    }
}

void CMainFrame::ReportSaveFailure(CSourceWindow& window) {
    // A window that has shown its failure, or whose Save As was cancelled,
    // leaves nothing more to show.
    if (std::string error = window.GetError(); !error.empty()) {
        m_error.Set(error);
        ShowError();
    }
}

bool CMainFrame::SaveAllModified() {
    for (CSourceWindow* window : GetSourceWindows()) {
        if (!SaveModified(*window))
            return false;
    }
    return true;
}

void CMainFrame::CloseAllSourceWindows() {
    // Each modified source is offered for saving before its window goes; a
    // Cancel (or a failed save) keeps it and the windows after it open.
    for (CSourceWindow* window : GetSourceWindows()) {
        if (!SaveModified(*window))
            return;
        window->CloseWindow();
    }
}
