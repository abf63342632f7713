#pragma once
// The environment's main window: a multiple-document frame with the menus,
// toolbar and status bar, the workspace bar (Registers, Project) and the
// output bar (Output, Memory, Watch). It owns the processor model, the open
// project, the bars' pages and the run-to-cursor breakpoint, decides which
// commands are enabled, and handles the project, build and debug commands
// and the window messages of the engine, the build and its own windows.
//
// Command state is computed after every command, every message that the
// frame's own windows send, every change of the active window, the focus, a
// source view's selection or the clipboard, and before a menu opens; the
// messages that the engine and the build post ask for a pass instead, and
// all the asks of one pass of the event loop are served by one pass once the
// queue has been worked off. The lock keys' states are read only when they
// change (and when the frame is activated), not at every pass.
//
// A command that is disabled is refused also when its key is pressed; in a
// source window's view and in the frame itself its key does nothing else
// either, while any other window (a field of the register panel, a memory
// view) gets it as a plain key: an edit field's Ctrl+C copies there.
//
// The editor, the debugging windows and the project dialogs plug in at the
// seams below (MainFrameSourceWindows.cpp and MainFrameDebug.cpp).
#include "engine/BreakpointSourceLine.h"
#include "engine/MSP430.h"
#include "frontend/debug/DlgInterrupts.h"
#include "frontend/shell/TabbedControlBar.h"
#include "frontend/kit/WindowPostReceiver.h"
#include "platform/ErrorText.h"
#include "project/ProjectMSP430.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArraySourceViewReference;
class CCommandTarget;
class CFrameListenerMSP430;
class CKeyLockState;
class CMemoryDoc;
class CWatchDoc;
struct FrameArgument;
class COutputCtrl;
class CProjectDialogs;
class CProjectTreeCtrl;
class CRecentFileList;
class CSourceDocTemplate;
class CSourceView;
class CSourceWindow;
class CStatusBarProgress;
class CArrayTypedLabel;
class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The application's name: the caption of the frame's message boxes.
    static constexpr const char* kAppName = "VALDIREK";
    // The frame's title; " - " and the project's title follow with a project.
    static constexpr const char* kTitle = "MSP430 Simulator";
    // What the line/column pane shows: the caret's line, then its column.
    static constexpr const char* kLineColumnFormat = "Ln %d, Col %d";
    // Tabs of the output bar.
    static constexpr int kOutputTab = 0;
    static constexpr int kMemoryTab = 1;
    static constexpr int kWatchTab = 2;

    // One row of the command table.
    struct CommandInfo;

    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Makes the bars and their pages, the frame listener and the source
    // view registry, and reopens the last project of the settings (without
    // loading its program). False when a part could not be made.
    bool Create();

    // ---- state tests of the commands
    bool IsRunning() const;
    // Not running, a project is open and it needs no rebuild: Reset may
    // load its program.
    bool CanDebug();
    // CanDebug, and the project's program is loaded: the commands that
    // execute, interrupt or watch it.
    bool CanRunProgram();
    // Not running, a project is open and no build is under way.
    bool CanBuild();
    // Not running, a project is open and a build is under way (a build that
    // has ended is collected here).
    bool IsBuilding();
    bool HasProject() const { return m_pProject != nullptr; }
    // The active MDI window when it is a source window.
    CSourceWindow* GetActiveSourceWindow() const;
    // The active pane of the active MDI window when that is a source window.
    CSourceView* GetActiveSourceView() const;
    // Every open source window, in the order they were opened.
    std::vector<CSourceWindow*> GetSourceWindows() const;

    // ---- projects
    // Closes the current project, opens path; the settings' last project
    // follows (empty after a failure, which is shown).
    bool OpenProject(const std::string& path);
    // The same through the New Project and Project Settings dialogs, then
    // the Reset command.
    bool NewProject(const std::string& path);
    // The settings' last project, when there is one; no program is loaded.
    bool ReopenLastProject();
    // Saves the project file (a failure is shown), unbinds the program and
    // closes the project, ending a build it runs.
    void CloseProject();
    void UpdateProjectViews(CProjectMSP430* project);
    bool BrowseForFile(std::string& path, const std::string& title, const std::string& filter,
                       std::uint32_t flags);

    // ---- program
    // Binds the project's debug information and resets the processor.
    bool LoadProgram();
    // Reads the debug information and the image again, then LoadProgram.
    void ReloadProgram();
    // Shows and marks the source line of the program counter; the keyboard
    // focus stays in the register panel, a memory or a watch window when it
    // is there (the source window is raised without taking it).
    bool ShowPC(std::uint16_t pc);

    // ---- source windows
    // The view showing path (absolute or relative to the project folder),
    // opened when needed; null with the last error set.
    CSourceView* OpenSourceFile(const std::string& path);
    // Opens path and marks line as its error line; a failure is shown.
    // Virtual so that tests can watch the requests.
    virtual bool OpenSourceAtLine(const std::string& path, int line);
    static bool FileExists(const std::string& path);
    // The file that a diagnostic names when no build said which (a line
    // that came from elsewhere): a bare name is the project source of that
    // last component; any other name stands as it is. False, with the last
    // error set, when several sources of the project have that name.
    bool SourceOfDiagnostic(const std::string& file, std::string& path);
    // Asks to save a modified source window (Save, Don't Save, Cancel);
    // false when the user cancelled or the save failed (which is shown).
    bool SaveModified(CSourceWindow& window);
    bool SaveAllModified();

    // ---- recent files
    // The list the File menu shows and the documents add their paths to; it
    // outlives the frame. Without one the menu shows "Recent File" disabled.
    void SetRecentFileList(CRecentFileList* recentFiles);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFiles; }

    // ---- title and status bar
    void UpdateTitle();
    void SetLineColumn(int line, int column);
    void ClearLineColumn();

    // ---- commands
    // Computes the state of every command and indicator now.
    void UpdateCommandState();
    // Asks for UpdateCommandState once the events queued now are handled;
    // the asks until then are served by that one pass.
    void RequestCommandState();
    QAction* FindCommand(unsigned id) const;
    // The command's state now (the command's rule is asked afresh).
    bool IsCommandEnabled(unsigned id);
    // Runs the command as a menu click would; false when it is disabled.
    bool ExecuteCommand(unsigned id);

    // ---- what the other windows reach
    CMSP430& GetSimulator() { return m_Simulator; }
    CProjectMSP430* GetProject() const { return m_pProject.get(); }
    COutputCtrl* GetOutput() const { return m_pOutput.get(); }
    CProjectTreeCtrl* GetProjectTree() const { return m_pProjectTree.get(); }
    CTabbedControlBar& GetWorkspaceBar() { return m_wndWorkspaceBar; }
    CTabbedControlBar& GetOutputBar() { return m_wndOutputBar; }
    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    QToolBar* GetToolBar() const { return m_wndToolBar; }
    QLabel* GetLineColumnPane() const { return m_lineColumnPane; }
    platform::PostTarget GetPostTarget() const { return m_receiver.Target(); }
    // The ".asm" and ".h" document types, the views' registry and the
    // printer they print on (Print Setup sets it up).
    CSourceDocTemplate* GetSourceTemplate() const { return m_pAsmTemplate.get(); }
    CSourceDocTemplate* GetHeaderTemplate() const { return m_pHeaderTemplate.get(); }
    const CArraySourceViewReference* GetSourceViews() const { return m_pSourceViews.get(); }
    QPrinter& GetPrinter() const { return *m_pPrinter; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

    // The dialogs the project opens over this frame: the Qt dialogs unless a
    // test installs its own answers.
    void SetProjectDialogs(std::unique_ptr<CProjectDialogs> dialogs);
    CProjectDialogs& GetProjectDialogs() { return *m_pDialogs; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ---- creation and destruction
    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateWorkspaceBar();
    void CreateOutputBar();
    void CreateFrameListener();
    // The first size: the system's choice, grown at the first show to show
    // the whole register panel and eight lines of the output pane, as far
    // as the screen allows.
    void ApplyFirstSize();
    void GrowToFirstSize();
    QSize AvailableRoom() const;
    void RemoveFrameListener();
    // Stops the build and the run, takes the pages down and closes the
    // project, in that order.
    void OnDestroy();
    // The last error in a message box; nothing when it is empty.
    void ShowError();
    // The keyboard focus is in the register panel, a memory or a watch window.
    bool FocusIsInDebuggingWindow() const;

    // ---- command routing and state
    QAction* AddCommand(const CommandInfo& info);
    std::vector<CCommandTarget*> CommandTargets() const;
    // The target that handles id, or null when the frame does; enabled and
    // checked are the command's state.
    CCommandTarget* RouteCommand(unsigned id, bool& enabled, bool& checked);
    // The frame's own rule; false when the frame does not handle id.
    bool FrameCommandState(unsigned id, bool& enabled, bool& checked);
    void OnFrameCommand(unsigned id);
    void UpdateIndicators();
    void FillWindowMenu();
    // The File menu's entries of the recent-file list, "&1 <path>" onwards.
    void UpdateRecentFileMenu();
    // Opens the entry as File Open would; an entry that cannot be opened
    // (its document has shown why) leaves the list.
    void OnOpenRecentFile(int index);
    bool CanEditProject();
    bool CanAssemble();
    bool CanRunToCursor();
    unsigned CommandOfKey(const QKeySequence& key) const;
    // Whether the frame's accelerators apply to keys for widget.
    bool TakesFrameKeys(const QWidget& widget) const;
    // A key of the frame's table pressed where its accelerators apply; true
    // when the key is used up.
    bool OnFrameKey(const QKeyEvent& event);

    // ---- project and build commands
    void OnProjectNew();
    void OnProjectOpen();
    void OnProjectEdit();
    void OnProjectClose();
    // The open project names a debug file that is not there (not yet built).
    bool DebugFileIsMissing() const;
    // Says why the debug file of a project just opened could not be read.
    void ReportUnreadableDebugFile();
    void OnAssemble();
    void OnRebuildAll();
    void OnStopBuild();
    void OnFileClose();
    void OnFileSave();
    // Clears the output pane and shows it for a new build.
    void PrepareOutputForBuild();
    // The project's refusal to build: in the pane, and in a box as format says.
    void ReportBuildRefused(const char* format);
    // Makes project (or none, after a failure that is shown) the open one.
    bool TakeProject(std::unique_ptr<CProjectMSP430> project, const std::string& path);
    void CloseAllSourceWindows();
    // A failed save of a window, unless the window has shown it already.
    void ReportSaveFailure(CSourceWindow& window);

    // ---- window messages
    void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam, const std::string* text,
                         const FrameArgument& argument);
    void OnBuildActionMessage(uint64_t wParam, int64_t lParam);
    void OnBuildOutput(uint64_t wParam, const std::string* text);
    void OnRegisterChanged(uint64_t wParam, int64_t lParam);
    void OnProjectRequest(uint64_t wParam, const std::string* path);
    void OnOutputLineActivated(uint64_t wParam);
    void OnDocumentModified(const std::string* path);
    void OnRunNotification(uint64_t wParam);

    // ---- memory and watch pages
    bool RebuildMemoryViews(CProjectMSP430* project);
    bool RebuildWatchViews(CProjectMSP430* project);

    // ---- seams: the editor (source documents, views and their registry)
    // The ".asm" and ".h" document types with the status-bar progress, and
    // the printer; command state follows the clipboard from then on.
    void CreateDocumentTemplates();
    // True once the ".asm" and ".h" document templates are registered.
    bool HasDocumentTemplates() const;
    // Opens a file through the template of its extension, and any other
    // file through the ".h" template; null with m_error set (empty when
    // the document has shown why it could not read the file).
    CSourceView* OpenSourceDocument(const std::string& fullPath);
    // The view of the registry that shows fullPath, its frame made the active window; or null.
    CSourceView* FindSourceView(const std::string& fullPath);
    // Creates the registry of open source views (CArraySourceViewReference).
    void CreateSourceViewRegistry();
    // Deletes the registry's references; the views themselves stay.
    void DestroySourceViewRegistry();
    // Adds (add true) or removes the view announced by WM_SOURCE_VIEW_REGISTRATION.
    void OnSourceViewRegistration(bool add, CSourceView* view);
    // Every registered view clears its execution-line and error-line marks.
    void RefreshSourceViews();
    // The view marks the 1-based line as the error line and scrolls to it.
    void MarkErrorLine(CSourceView& view, int line);
    // The view's window comes to the top of the MDI area, not activated.
    void RaiseSourceWindow(CSourceView& view);
    // The view marks the 1-based line as the execution line and scrolls to it.
    void MarkPCLine(CSourceView& view, int line);
    // File New: the New dialog over the two templates.
    void OnFileNew();
    // File Open: the open dialog of the templates, then OpenDocumentFile.
    void OnFileOpen();
    // File Print Setup: the printer the views print on.
    void OnFilePrintSetup();
    // Opens a file dropped on the frame, chosen in File Open or in the
    // recent-file list in a source window; null when it could not be opened.
    CSourceView* OpenDocumentFile(const std::string& path);

    // ---- seams: the debugging windows
    // The register panel (CDlgRegisters over m_Simulator), the "Registers" tab's page.
    std::unique_ptr<QWidget> CreateRegisterPanel();
    // The "Memory" page: one CMemoryDoc and CMemoryView per segment (at most six), 250 pixels each.
    std::unique_ptr<QWidget>
    CreateMemoryPage(const std::vector<CProjectMSP430::MemorySegment>& segments);
    // The "Watch" page: "Module Watch" and "User Watch" (the project's watch labels), 350 pixels
    // each.
    std::unique_ptr<QWidget> CreateWatchPage(CProjectMSP430& project);
    // Empties the memory and watch document lists as their page goes.
    void ForgetMemoryDocuments();
    void ForgetWatchDocuments();
    // UpdateAllViews on every memory document, then on every watch document.
    void RefreshMemoryViews();
    void RefreshWatchViews();
    // The Module Watch document shows these labels (null: none).
    void SetModuleWatchLabels(CArrayTypedLabel* labels);
    // Every memory and watch document hears of a memory write or use.
    void OnMemoryChanged(uint16_t address, uint16_t value, bool isByte);
    void OnMemoryUsed(uint16_t address, uint16_t value);
    // The interrupt dialog object (CDlgInterrupts over m_Simulator), kept for the frame's life.
    void CreateInterruptDialog();
    void DestroyInterruptDialog();
    // The interrupt dialog reads the project's interrupt-title file.
    void LoadInterruptFile(const std::string& path);
    // The debug commands.
    void OnDebugReset();
    void OnDebugStepInto();
    void OnDebugStepOver();
    void OnDebugStepOut();
    void OnDebugGo();
    void OnDebugRunToCursor();
    void OnDebugInterrupt();
    void OnDebugAddWatch();
    void OnDebugStop();
    // Hands the run notifications to this window and runs the manager's command; a
    // refusal is shown. True when the command was taken.
    bool RunDebugCommand(bool (CBreakpointManager::*command)());
    // RUN_FINISHED: the run-to-cursor breakpoint is disabled and the memory and watch
    // windows refresh, once the finish is that of the run started last.
    void OnRunFinished();

    platform::ErrorText m_error;
    QMdiArea* m_mdiArea = nullptr;    // the frame's central widget
    QToolBar* m_wndToolBar = nullptr; // the frame's
    QMenu* m_windowMenu = nullptr;
    QLabel* m_lineColumnPane = nullptr; // the status bar's
    QLabel* m_capsPane = nullptr;
    QLabel* m_numPane = nullptr;
    QLabel* m_ovrPane = nullptr;
    std::unique_ptr<CKeyLockState> m_pKeyLocks; // what the CAP and NUM panes show
    std::map<unsigned, QAction*> m_actions;     // the frame's
    std::vector<std::pair<QKeySequence, unsigned>> m_keys;
    std::vector<QAction*> m_windowListActions;

    CTabbedControlBar m_wndWorkspaceBar;
    CTabbedControlBar m_wndOutputBar;
    // The pages are deleted by the frame, after they have left their bar.
    std::unique_ptr<QWidget> m_pRegisterPanel;
    std::unique_ptr<CProjectTreeCtrl> m_pProjectTree;
    std::unique_ptr<COutputCtrl> m_pOutput;
    std::unique_ptr<QWidget> m_pMemorySplitter;
    std::unique_ptr<QWidget> m_pWatchSplitter;
    // The documents of the two pages; they go with their page.
    std::vector<QPointer<CMemoryDoc>> m_aMemoryDocs;
    std::vector<QPointer<CWatchDoc>> m_aWatchDocs; // 0 Module Watch, 1 User Watch

    std::unique_ptr<CProjectDialogs> m_pDialogs;
    // Before the processor: its breakpoint manager still lists this
    // breakpoint when the processor goes.
    std::unique_ptr<CBreakpointSourceLine> m_pRunToCursor;
    // Before the processor: the processor points into the project's debug
    // information while a program is bound.
    std::unique_ptr<CProjectMSP430> m_pProject;
    CMSP430 m_Simulator;
    CFrameListenerMSP430* m_pFrameListener = nullptr; // held by the processor while registered
    std::unique_ptr<CDlgInterrupts> m_pInterruptDialog;
    // Runs started from this window and their RUN_FINISHED posts handled: a finish
    // handled while a later run is under way is that of an earlier run.
    uint64_t m_runsStarted = 0;
    uint64_t m_runsFinished = 0;

    bool m_bReloadAfterBuild = false;
    // Every build gets the next serial number as its cookie; only the
    // BUILD_FINISHED of the build started last for the open project counts.
    uint64_t m_buildSerial = 0;
    uint64_t m_activeBuild = 0;
    // The editor's: the progress outlives the document types that point to it.
    std::unique_ptr<CStatusBarProgress> m_pProgress;
    std::unique_ptr<CSourceDocTemplate> m_pAsmTemplate;
    std::unique_ptr<CSourceDocTemplate> m_pHeaderTemplate;
    CRecentFileList* m_pRecentFiles = nullptr; // the application's
    std::unique_ptr<CArraySourceViewReference> m_pSourceViews;
    std::shared_ptr<QPrinter> m_pPrinter; // the views hold it too
    bool m_bSourceViewRegistry = false;
    bool m_bCreated = false;
    QSize m_firstSize; // the size chosen at creation, until the first show
    bool m_bDestroyed = false;
    // Serves RequestCommandState. It is also the context of the frame's
    // connections to the application, the clipboard and the frame's own
    // children, so they end with it, before the windows of the frame go
    // (which changes the focus and activates windows).
    QTimer m_updateTimer;
    CWindowPostReceiver m_receiver; // last: posts stop before anything else goes
};
