// The main frame's commands: the command table with its texts and prompts
// (the keys are the kit's, CommandKeys.h), the menus, the toolbar and the
// status bar built from it, the enabling rule of every command, and how a
// command finds the window that handles it.
#include "frontend/shell/MainFrame.h"

#include "frontend/kit/CommandIds.h"
#include "frontend/kit/CommandKeys.h"
#include "frontend/kit/CommandTarget.h"
#include "frontend/kit/RecentFileList.h"
#include "frontend/kit/SourceWindow.h"
#include "frontend/shell/KeyLockState.h"
#include "frontend/shell/ShellImages.h"
#include "frontend/shell/SimulatorApp.h"
#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

using namespace cmd;

// One row of the command table. The name becomes the action's object name. The text after "\t" in
// the menu text only shows the key; the real keys come from CommandShortcuts. The part of the
// prompt before "\n" is the status tip and the part after it is the tool tip. A row without a
// button has no toolbar image, and checkable rows are the View toggles whose checked state
// FrameCommandState reports.
struct CMainFrame::CommandInfo {
    unsigned id;
    const char* name;
    const char* text;   // the menu item's text, "\t" and the key shown
    const char* prompt; // status-bar prompt, "\n", tool tip
    std::optional<ToolbarImage> button;
    bool checkable = false;
};

namespace {

using Info = CMainFrame::CommandInfo;

// The command table, in menu order within each menu.
const Info kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", "&New\tCtrl+N", "Create a new document\nNew", ToolbarImage::New},
    {ID_FILE_OPEN, "ID_FILE_OPEN", "&Open...\tCtrl+O", "Open an existing document\nOpen",
     ToolbarImage::Open},
    {ID_FILE_CLOSE, "ID_FILE_CLOSE", "&Close", "Close the active document\nClose", {}},
    {ID_FILE_SAVE, "ID_FILE_SAVE", "&Save\tCtrl+S", "Save the active document\nSave",
     ToolbarImage::Save},
    {ID_FILE_SAVE_AS,
     "ID_FILE_SAVE_AS",
     "Save &As...",
     "Save the active document with a new name\nSave As",
     {}},
    {ID_FILE_PRINT, "ID_FILE_PRINT", "&Print...\tCtrl+P", "Print the active document\nPrint",
     ToolbarImage::Print},
    {ID_FILE_PRINT_PREVIEW,
     "ID_FILE_PRINT_PREVIEW",
     "Print Pre&view",
     "Display full pages\nPrint Preview",
     {}},
    {ID_FILE_PRINT_SETUP,
     "ID_FILE_PRINT_SETUP",
     "P&rint Setup...",
     "Change the printer and printing options\nPrint Setup",
     {}},
    {ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", "Recent File", "Open this document", {}},
    {ID_APP_EXIT,
     "ID_APP_EXIT",
     "E&xit",
     "Quit the application; prompts to save documents\nExit",
     {}},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", "&Undo\tCtrl+Z", "Undo the last action\nUndo", {}},
    {ID_EDIT_CUT, "ID_EDIT_CUT", "Cu&t\tCtrl+X",
     "Cut the selection and put it on the Clipboard\nCut", ToolbarImage::Cut},
    {ID_EDIT_COPY, "ID_EDIT_COPY", "&Copy\tCtrl+C",
     "Copy the selection and put it on the Clipboard\nCopy", ToolbarImage::Copy},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste",
     ToolbarImage::Paste},
    {ID_VIEW_TOOLBAR,
     "ID_VIEW_TOOLBAR",
     "&Toolbar",
     "Show or hide the toolbar\nToggle ToolBar",
     {},
     true},
    {ID_VIEW_STATUS_BAR,
     "ID_VIEW_STATUS_BAR",
     "&Status Bar",
     "Show or hide the status bar\nToggle StatusBar",
     {},
     true},
    {ID_VIEW_WORKSPACE,
     "ID_VIEW_WORKSPACE",
     "&Workspace",
     "Show or hide the workspace view\nToggle Workspace View",
     {},
     true},
    {ID_VIEW_OUTPUT,
     "ID_VIEW_OUTPUT",
     "&Output",
     "Show or hide the output view\nToggle Output View",
     {},
     true},
    {ID_PROJECT_NEW, "ID_PROJECT_NEW", "&New ...", "Create a new project", {}},
    {ID_PROJECT_OPEN, "ID_PROJECT_OPEN", "&Open", "Open a project", {}},
    {ID_PROJECT_EDIT, "ID_PROJECT_EDIT", "&Edit ...", "Edit current project\nEdit Project", {}},
    {ID_PROJECT_CLOSE, "ID_PROJECT_CLOSE", "&Close", "Close current project", {}},
    {ID_PROJECT_ASSEMBLE, "ID_PROJECT_ASSEMBLE", "&Assemble\tAlt+F7",
     "Assemble current file\nAssemble", ToolbarImage::Assemble},
    {ID_PROJECT_BUILD, "ID_PROJECT_BUILD", "&Build", "Build current project\nBuild",
     ToolbarImage::Build},
    {ID_PROJECT_REBUILD_ALL, "ID_PROJECT_REBUILD_ALL", "&Rebuild All\tF7",
     "Build all files in the current project\nRebuild All", ToolbarImage::RebuildAll},
    {ID_PROJECT_STOP_BUILD, "ID_PROJECT_STOP_BUILD", "&Stop", "Stop current build\nStop Build",
     ToolbarImage::StopBuild},
    {ID_PROJECT_BURN, "ID_PROJECT_BURN", "B&urn", "", {}},
    {ID_DEBUG_RESET, "ID_DEBUG_RESET", "&Reset\tF8", "Reset processor\nReset", ToolbarImage::Reset},
    {ID_DEBUG_STEP_INTO, "ID_DEBUG_STEP_INTO", "Step &Into\tF11",
     "Step Into next instruction\nStep Into", ToolbarImage::StepInto},
    {ID_DEBUG_STEP_OUT, "ID_DEBUG_STEP_OUT", "Step O&ut\tShift+F11",
     "Step out of the current block\nStep Out", ToolbarImage::StepOut},
    {ID_DEBUG_STEP_OVER, "ID_DEBUG_STEP_OVER", "Step O&ver\tF10",
     "Step over next instruction\nStep Over", ToolbarImage::StepOver},
    {ID_DEBUG_GO, "ID_DEBUG_GO", "&Go\tF5", "Run unconditionally\nGo", ToolbarImage::Go},
    {ID_DEBUG_RUN_TO_CURSOR, "ID_DEBUG_RUN_TO_CURSOR", "Run to &Cursor\tCtrl+F10",
     "Run to cursor\nRun to Cursor", ToolbarImage::RunToCursor},
    {ID_DEBUG_STOP, "ID_DEBUG_STOP", "Sto&p Debugging\tEsc", "Stop debugging\nStop",
     ToolbarImage::StopDebugging},
    {ID_DEBUG_SET_BREAKPOINT,
     "ID_DEBUG_SET_BREAKPOINT",
     "&Set Breakpoint",
     "Set breakpoint at current location\nSet Breakpoint",
     {}},
    {ID_DEBUG_CLEAR_BREAKPOINT,
     "ID_DEBUG_CLEAR_BREAKPOINT",
     "&Clear Breakpoint",
     "Clear current breakpoint\nClear Breakpoint",
     {}},
    {ID_DEBUG_CLEAR_ALL_BREAKPOINTS,
     "ID_DEBUG_CLEAR_ALL_BREAKPOINTS",
     "Clear &All Breakpoints",
     "Clear all breakpoints\nClear All",
     {}},
    {ID_DEBUG_ADD_WATCH,
     "ID_DEBUG_ADD_WATCH",
     "Add &Watch ...",
     "Add watch variable\nAdd Watch",
     {}},
    {ID_DEBUG_INTERRUPT, "ID_DEBUG_INTERRUPT", "I&nterrupt ...", "Generate interrupt\nInterrupt",
     ToolbarImage::Interrupt},
    {ID_TOOLS_ASSEMBLER, "ID_TOOLS_ASSEMBLER", "&Assembler...", "", {}},
    {ID_TOOLS_LINKER, "ID_TOOLS_LINKER", "&Linker...", "", {}},
    {ID_TOOLS_EDITOR, "ID_TOOLS_EDITOR", "&Editor...", "", {}},
    {ID_TOOLS_PROGRAMMER, "ID_TOOLS_PROGRAMMER", "&Programmer...", "", {}},
    {ID_WINDOW_NEW,
     "ID_WINDOW_NEW",
     "&New Window",
     "Open another window for the active document\nNew Window",
     {}},
    {ID_WINDOW_CASCADE,
     "ID_WINDOW_CASCADE",
     "&Cascade",
     "Arrange windows so they overlap\nCascade Windows",
     {}},
    {ID_WINDOW_TILE_HORZ,
     "ID_WINDOW_TILE_HORZ",
     "&Tile",
     "Arrange windows as non-overlapping tiles\nTile Windows",
     {}},
    {ID_WINDOW_SPLIT, "ID_WINDOW_SPLIT", "S&plit", "Split the active window into panes\nSplit", {}},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "&About VALDIREK...",
     "Display program information, version number and copyright\nAbout", ToolbarImage::About},
    {ID_NEXT_PANE, "ID_NEXT_PANE", "", "Switch to the next window pane\nNext Pane", {}},
    {ID_PREV_PANE,
     "ID_PREV_PANE",
     "",
     "Switch back to the previous window pane\nPrevious Pane",
     {}},
};

// The menus: each command in its menu, 0 for a separator; a submenu is
// opened by a title and closed by ~0u.
constexpr unsigned kSeparator = 0;
// Marks the end of a submenu: CreateMenus goes back to adding items to the top-level menu. Only
// the Debug menu uses it, to end the Breakpoint submenu.
constexpr unsigned kEndSubmenu = ~0u;

// One top-level menu: its title with the '&' mnemonic, and its command ids in order, including
// kSeparator and kEndSubmenu markers.
struct MenuInfo {
    const char* title;
    std::vector<unsigned> items;
};

// Built once, on the first call, as a function-local static. CreateMenus relies on its layout in
// two places: a separator placed right before ID_DEBUG_SET_BREAKPOINT opens the "Breakpoint"
// submenu, and the menu whose first item is ID_WINDOW_NEW becomes m_windowMenu. Changing either
// breaks those checks.
const std::vector<MenuInfo>& Menus() {
    static const std::vector<MenuInfo> menus = {
        {"&File",
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, kSeparator,
          ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, kSeparator, ID_FILE_MRU_FILE1,
          kSeparator, ID_APP_EXIT}},
        {"&Edit", {ID_EDIT_UNDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}},
        {"&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_WORKSPACE, ID_VIEW_OUTPUT}},
        {"&Project",
         {ID_PROJECT_NEW, ID_PROJECT_OPEN, ID_PROJECT_EDIT, ID_PROJECT_CLOSE, kSeparator,
          ID_PROJECT_ASSEMBLE, ID_PROJECT_BUILD, ID_PROJECT_REBUILD_ALL, ID_PROJECT_STOP_BUILD,
          kSeparator, ID_PROJECT_BURN}},
        {"&Debug",
         {ID_DEBUG_RESET, ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OUT, ID_DEBUG_STEP_OVER, ID_DEBUG_GO,
          ID_DEBUG_RUN_TO_CURSOR, ID_DEBUG_STOP, kSeparator, ID_DEBUG_SET_BREAKPOINT,
          ID_DEBUG_CLEAR_BREAKPOINT, ID_DEBUG_CLEAR_ALL_BREAKPOINTS, kEndSubmenu, kSeparator,
          ID_DEBUG_ADD_WATCH, ID_DEBUG_INTERRUPT}},
        {"&Tools", {ID_TOOLS_ASSEMBLER, ID_TOOLS_LINKER, ID_TOOLS_EDITOR, ID_TOOLS_PROGRAMMER}},
        {"&Window", {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_SPLIT}},
        {"&Help", {ID_APP_ABOUT}},
    };
    // The vector lives until the program ends, so the returned reference stays valid.
    return menus;
}

// Toolbar buttons in order, 0 for a separator.
const unsigned kToolbar[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    kSeparator,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    kSeparator,
    ID_FILE_PRINT,
    kSeparator,
    ID_APP_ABOUT,
    kSeparator,
    ID_PROJECT_ASSEMBLE,
    ID_PROJECT_BUILD,
    ID_PROJECT_REBUILD_ALL,
    ID_PROJECT_STOP_BUILD,
    kSeparator,
    ID_DEBUG_STEP_INTO,
    ID_DEBUG_STEP_OVER,
    ID_DEBUG_STEP_OUT,
    ID_DEBUG_RUN_TO_CURSOR,
    ID_DEBUG_RESET,
    ID_DEBUG_GO,
    ID_DEBUG_STOP,
    ID_DEBUG_INTERRUPT,
};

// The recent-file entries follow the first one's id.
constexpr unsigned kRecentFileCount = CRecentFileList::kMaxSize;
// The recent-file ids are consecutive, from ID_FILE_MRU_FILE1 up to this id inclusive, one per
// entry that CRecentFileList can hold. IsRecentFileCommand, CreateCommands and
// UpdateRecentFileMenu all rely on that range.
constexpr unsigned kLastRecentFile = ID_FILE_MRU_FILE1 + kRecentFileCount - 1;

// Inclusive on both ends. The id minus ID_FILE_MRU_FILE1 is the 0-based index into the recent-file
// list.
bool IsRecentFileCommand(unsigned id) {
    return id >= ID_FILE_MRU_FILE1 && id <= kLastRecentFile;
}

// The keys of an event, as the accelerator table knows them.
QKeySequence KeyOf(const QKeyEvent& event) {
    // A press of a bare modifier, or an unknown key, gives an empty sequence, and OnFrameKey then
    // ignores it. Only Shift, Ctrl and Alt are kept, so other modifier bits (Meta, keypad) do not
    // stop a match. For example, Shift+F11 becomes the sequence Shift+F11, which matches Step Out.
    const int key = event.key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return QKeySequence();
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

// Assemble and Run to Cursor take only assembly sources.
bool IsAssemblySource(const std::string& path) {
    // The extension is compared ignoring ASCII case, so "main.ASM" counts while "defs.h" does not.
    return platform::AsciiEqualNoCase(platform::PathExtension(path), ".asm");
}

} // namespace

// Each action starts disabled; it only becomes enabled at the first UpdateCommandState. Menus, the
// toolbar and the keys all trigger ExecuteCommand, so every path goes through the same enabling
// rule. The keys are also recorded in m_keys, so that OnFrameKey can map a pressed key back to its
// command. For example, "Open an existing document\nOpen" gives the status tip "Open an existing
// document" and the tool tip "Open". "Create a new project" has no "\n", so it sets only the
// status tip.
QAction* CMainFrame::AddCommand(const CommandInfo& info) {
    // The frame takes the action over.
    auto* action = new QAction(QString::fromUtf8(info.text), this);
    action->setObjectName(QString::fromUtf8(info.name));
    const QString prompt = QString::fromUtf8(info.prompt);
    const auto lineBreak = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(lineBreak < 0 ? prompt : prompt.left(lineBreak));
    if (lineBreak >= 0)
        action->setToolTip(prompt.mid(lineBreak + 1));
    const QList<QKeySequence> shortcuts = CommandShortcuts(info.id);
    for (const QKeySequence& key : shortcuts)
        m_keys.emplace_back(key, info.id);
    action->setShortcuts(shortcuts);
    // Window context: the keys work anywhere in the frame's window, not only while a menu or
    // toolbar has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    if (info.button)
        action->setIcon(ToolbarIcon(*info.button));
    action->setCheckable(info.checkable);
    action->setEnabled(false);
    const unsigned id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    // Rows with no menu entry, such as ID_NEXT_PANE with empty text, get their keys only through
    // this.
    addAction(action); // keys work without a menu item too
    m_actions[id] = action;
    return action;
}

// Makes the table's commands first, then the remaining recent-file entries. Those start hidden and
// with empty text; UpdateRecentFileMenu fills them in as the list grows.
void CMainFrame::CreateCommands() {
    for (const Info& info : kCommands)
        AddCommand(info);
    for (unsigned id = ID_FILE_MRU_FILE1 + 1; id <= kLastRecentFile; ++id) {
        // Numbered from 2: the id ID_FILE_MRU_FILE1 + 1 gets the name "ID_FILE_MRU_FILE2". The
        // name's buffer only needs to live through AddCommand, which copies it into a QString.
        const std::string name = "ID_FILE_MRU_FILE" + std::to_string(id - ID_FILE_MRU_FILE1 + 1);
        AddCommand({id, name.c_str(), "", "Open this document", {}})->setVisible(false);
    }
}

// Object names drop the mnemonic, so "&File" becomes "FileMenu". The ID_FILE_MRU_FILE1 placeholder
// expands into every recent-file action in id order. Every menu recomputes command state just
// before it opens.
void CMainFrame::CreateMenus() {
    for (const MenuInfo& info : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(info.title));
        menu->setObjectName(QString::fromUtf8(info.title).remove(QLatin1Char('&')) +
                            QStringLiteral("Menu"));
        QMenu* into = menu;
        for (std::size_t i = 0; i < info.items.size(); ++i) {
            const unsigned item = info.items[i];
            if (item == kSeparator) {
                into->addSeparator();
                // A separator before the breakpoint items opens their submenu.
                if (i + 1 < info.items.size() && info.items[i + 1] == ID_DEBUG_SET_BREAKPOINT)
                    into = into->addMenu(QStringLiteral("&Breakpoint"));
            } else if (item == kEndSubmenu) {
                // Items after the end marker go back into the top-level menu; the submenu stays in
                // place.
                into = menu;
            } else if (item == ID_FILE_MRU_FILE1) {
                for (unsigned id = ID_FILE_MRU_FILE1; id <= kLastRecentFile; ++id)
                    into->addAction(m_actions.at(id));
            } else {
                into->addAction(m_actions.at(item));
            }
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandState(); });
        // The Window menu has two aboutToShow connections, in this order: first command state,
        // then the list of open windows.
        if (info.items.front() == ID_WINDOW_NEW) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
        }
    }
}

// Rebuilds the window list at each opening. The previous entries, including their separator, are
// removed and deleted once control returns to the event loop. Then a separator and "&1 <title>",
// "&2 <title>" and so on follow, one per MDI window, with the active one checked. With no windows,
// only the fixed commands remain.
void CMainFrame::FillWindowMenu() {
    for (QAction* action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions.push_back(m_windowMenu->addSeparator());
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        QAction* action = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(++number).arg(window->windowTitle()));
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->currentSubWindow());
        // Each entry's lambda holds the window pointer; the entry is rebuilt the next time the
        // menu opens.
        connect(action, &QAction::triggered, m_mdiArea,
                [this, window] { m_mdiArea->setActiveSubWindow(window); });
        m_windowListActions.push_back(action);
    }
}

// The buttons are the same QAction objects as the menu items, so their enabled and checked states
// always agree with the menus.
void CMainFrame::CreateToolBar() {
    m_wndToolBar = addToolBar(QStringLiteral("Toolbar"));
    m_wndToolBar->setObjectName(QStringLiteral("Toolbar"));
    m_wndToolBar->setIconSize(QSize(16, 15));
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (unsigned id : kToolbar) {
        if (id == kSeparator)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(m_actions.at(id));
    }
}

namespace {

// The widest text the line/column pane can show: both numbers at the
// largest value they can have, in the widest digit of the pane's font.
QString WidestLineColumnText(const QFontMetrics& metrics) {
    // Finds the digit with the largest advance in the pane's font. It formats kLineColumnFormat
    // with INT_MAX for both numbers, giving "Ln 2147483647, Col 2147483647", and replaces every
    // digit with that widest digit. The pane is then sized for the widest text it can ever show,
    // so it never resizes as the caret moves.
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString text =
        QString::fromStdString(platform::Format(CMainFrame::kLineColumnFormat, INT_MAX, INT_MAX));
    for (QChar& character : text)
        if (character.isDigit())
            character = widest;
    return text;
}

} // namespace

// Four permanent panes. Each fixed width is the larger of the given minimum and the text width
// plus both frame sides plus 8 pixels. The CAP, NUM and OVR panes pass 0 as the minimum, so their
// texts alone set the width. Their object names are also the texts UpdateIndicators shows.
void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // A pane at least width pixels wide, and wide enough for the text sizedFor
    // gives in its font, with its frame on both sides and a little room.
    auto pane = [bar](const char* name, const std::function<QString(const QFontMetrics&)>& sizedFor,
                      int width) {
        auto* label = new QLabel(bar); // the status bar takes it over
        label->setObjectName(QString::fromUtf8(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("statusPane", true);
        const QFontMetrics metrics = label->fontMetrics();
        const int textWidth =
            metrics.horizontalAdvance(sizedFor(metrics)) + 2 * label->frameWidth() + 8;
        label->setFixedWidth(std::max(width, textWidth));
        bar->addPermanentWidget(label);
        return label;
    };
    auto text = [](const char* shown) {
        return [shown](const QFontMetrics&) { return QString::fromUtf8(shown); };
    };
    m_lineColumnPane = pane("LineColumn", WidestLineColumnText, 100);
    m_capsPane = pane("CAP", text("CAP"), 0);
    m_numPane = pane("NUM", text("NUM"), 0);
    m_ovrPane = pane("OVR", text("OVR"), 0);
    bar->showMessage(QStringLiteral("Ready"));
}

// Null for an id that has no action, including 0.
QAction* CMainFrame::FindCommand(unsigned id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

// Searches in the order the commands were added; if two commands share a key, the first one wins.
// 0 means no command, and OnFrameKey reads it that way.
unsigned CMainFrame::CommandOfKey(const QKeySequence& key) const {
    for (const auto& [sequence, id] : m_keys) {
        if (sequence == key)
            return id;
    }
    return 0;
}

// The order is the order of asking. First the focus widget and its ancestors, innermost first, up
// to but not including the frame; then the active MDI window's widget, then that subwindow itself.
// An object already in the list is not added twice. A focus widget in another top-level window,
// such as a dialog, adds nothing.
std::vector<CCommandTarget*> CMainFrame::CommandTargets() const {
    std::vector<CCommandTarget*> targets;
    auto add = [&targets](QObject* object) {
        auto* target = dynamic_cast<CCommandTarget*>(object);
        if (target != nullptr && std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    };
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == this) {
        for (QWidget* widget = focus; widget != nullptr && widget != this;
             widget = widget->parentWidget())
            add(widget);
    }
    if (m_mdiArea != nullptr) {
        if (QMdiSubWindow* window = m_mdiArea->currentSubWindow()) {
            add(window->widget());
            add(window);
        }
    }
    return targets;
}

// The first target whose UpdateCommand returns true owns the command. Its answer stands even when
// it is disabled, and the frame's rule is not asked. When no target claims it, the frame's rule
// decides; an id that the frame does not know either stays disabled. A null result means
// OnFrameCommand runs it.
CCommandTarget* CMainFrame::RouteCommand(unsigned id, bool& enabled, bool& checked) {
    enabled = false;
    checked = false;
    for (CCommandTarget* target : CommandTargets()) {
        if (target->UpdateCommand(id, enabled, checked))
            return target;
    }
    if (!FrameCommandState(id, enabled, checked))
        enabled = false; // no handler: disabled
    return nullptr;
}

// The same conditions as CanBuild, but written through IsBuilding, which also collects a build
// that has ended.
bool CMainFrame::CanEditProject() {
    return !IsRunning() && HasProject() && !IsBuilding();
}

// Needs an active source window whose file has the ".asm" extension; a header window or no window
// disables Assemble.
bool CMainFrame::CanAssemble() {
    const CSourceWindow* window = GetActiveSourceWindow();
    return CanBuild() && window != nullptr && IsAssemblySource(window->GetPathName());
}

// A caret line of -1 counts as no line to run to, so the command stays disabled.
bool CMainFrame::CanRunToCursor() {
    const CSourceWindow* window = GetActiveSourceWindow();
    return CanRunProgram() && window != nullptr && IsAssemblySource(window->GetPathName()) &&
           window->GetCaretLine() != -1;
}

// A recent-file entry is enabled only when its index is below the list's count. For example, with
// two paths, FILE1 and FILE2 are enabled and FILE3 is not. Without a list, even the "Recent File"
// placeholder is disabled. ID_INDICATOR_OVR has no case here, so RouteCommand leaves it off.
bool CMainFrame::FrameCommandState(unsigned id, bool& enabled, bool& checked) {
    if (IsRecentFileCommand(id)) {
        enabled =
            m_pRecentFiles != nullptr && int(id - ID_FILE_MRU_FILE1) < m_pRecentFiles->GetCount();
        return true;
    }
    switch (id) {
    case ID_INDICATOR_CAPS:
    case ID_INDICATOR_NUM:
        // Shown while the lock is on; blank when its state is not known.
        enabled =
            m_pKeyLocks && m_pKeyLocks->Get(id == ID_INDICATOR_CAPS ? CKeyLockState::Lock::Caps
                                                                    : CKeyLockState::Lock::Num) ==
                               CKeyLockState::State::On;
        return true;
    // These need the document templates that CreateDocumentTemplates registers.
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
        enabled = HasDocumentTemplates();
        return true;
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE:
        enabled = GetActiveSourceWindow() != nullptr;
        return true;
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
        enabled = true;
        return true;
    case ID_VIEW_TOOLBAR:
        enabled = true;
        checked = m_wndToolBar != nullptr && m_wndToolBar->isVisible();
        return true;
    case ID_VIEW_STATUS_BAR:
        enabled = true;
        checked = statusBar()->isVisible();
        return true;
    case ID_VIEW_WORKSPACE:
        enabled = true;
        checked = m_wndWorkspaceBar.isVisible();
        return true;
    case ID_VIEW_OUTPUT:
        enabled = true;
        checked = m_wndOutputBar.isVisible();
        return true;
    case ID_PROJECT_NEW:
        enabled = !IsRunning();
        return true;
    case ID_PROJECT_OPEN:
        enabled = !IsRunning();
        return true;
    case ID_PROJECT_EDIT:
        enabled = CanEditProject();
        return true;
    case ID_PROJECT_CLOSE:
        enabled = !IsRunning() && HasProject();
        return true;
    case ID_PROJECT_ASSEMBLE:
        enabled = CanAssemble();
        return true;
    // Build has a menu item and a button but is always disabled; Rebuild All is the build command.
    case ID_PROJECT_BUILD:
        enabled = false;
        return true;
    case ID_PROJECT_REBUILD_ALL:
        enabled = CanBuild();
        return true;
    case ID_PROJECT_STOP_BUILD:
        enabled = IsBuilding();
        return true;
    // Reset needs only CanDebug; the commands below it also need the program to be loaded.
    case ID_DEBUG_RESET:
        enabled = CanDebug();
        return true;
    case ID_DEBUG_STEP_INTO:
    case ID_DEBUG_STEP_OUT:
    case ID_DEBUG_STEP_OVER:
    case ID_DEBUG_GO:
    case ID_DEBUG_ADD_WATCH:
    case ID_DEBUG_INTERRUPT:
        enabled = CanRunProgram();
        return true;
    case ID_DEBUG_RUN_TO_CURSOR:
        enabled = CanRunToCursor();
        return true;
    case ID_DEBUG_STOP:
        enabled = IsRunning();
        return true;
    // Arranging needs at least one MDI window.
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
        enabled = m_mdiArea != nullptr && !m_mdiArea->subWindowList().isEmpty();
        return true;
    // Returning false lets RouteCommand treat the id as having no handler.
    default:
        return false;
    }
}

// Ignored before Create completes and after destruction begins. While the timer is pending,
// further asks add nothing, so one pass serves them all.
void CMainFrame::RequestCommandState() {
    if (m_bCreated && !m_bDestroyed && !m_updateTimer.isActive())
        m_updateTimer.start();
}

void CMainFrame::UpdateCommandState() {
    if (!m_bCreated || m_bDestroyed)
        return;
    // Stopping the timer here means a pass that runs directly also covers any ask still pending.
    m_updateTimer.stop(); // this pass serves what was asked
    // The recent-file texts and visibility are brought up to date before their enabled states are
    // computed below.
    UpdateRecentFileMenu();
    for (const auto& [id, action] : m_actions) {
        bool enabled = false;
        bool checked = false;
        RouteCommand(id, enabled, checked);
        // A property is set only when it differs from its current value.
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
        if (action->isCheckable() && action->isChecked() != checked)
            action->setChecked(checked);
    }
    UpdateIndicators();
}

// With a count of 0, entry 0 shows "Recent File" (disabled by FrameCommandState), and every other
// entry is hidden with empty text. With a count of 2, entries 0 and 1 show "&1 <path>" and "&2
// <path>", and the rest are hidden.
void CMainFrame::UpdateRecentFileMenu() {
    const int count = m_pRecentFiles != nullptr ? m_pRecentFiles->GetCount() : 0;
    for (unsigned id = ID_FILE_MRU_FILE1; id <= kLastRecentFile; ++id) {
        QAction* action = m_actions.at(id);
        const int index = int(id - ID_FILE_MRU_FILE1);
        QString text;
        if (index < count) {
            // A '&' of the path is a character, not a mnemonic.
            text = QStringLiteral("&%1 ").arg(index + 1) +
                   QString::fromStdString(m_pRecentFiles->GetPath(index))
                       .replace(QLatin1Char('&'), QStringLiteral("&&"));
        } else if (index == 0) {
            text = QStringLiteral("Recent File");
        }
        if (action->text() != text)
            action->setText(text);
        const bool visible = index == 0 || index < count;
        if (action->isVisible() != visible)
            action->setVisible(visible);
    }
}

// Each pane asks RouteCommand as if it were a command. When the result is enabled, the pane shows
// its own object name, for example "CAP"; otherwise it shows blank text.
void CMainFrame::UpdateIndicators() {
    // A key indicator shows its text while the window that knows the key's
    // state says so: the frame for Caps Lock and Num Lock; no window has an
    // overwrite mode.
    const std::pair<QLabel*, unsigned> indicators[] = {{m_capsPane, ID_INDICATOR_CAPS},
                                                       {m_numPane, ID_INDICATOR_NUM},
                                                       {m_ovrPane, ID_INDICATOR_OVR}};
    for (const auto& [pane, id] : indicators) {
        bool on = false;
        bool checked = false;
        RouteCommand(id, on, checked);
        const QString text = on ? pane->objectName() : QString();
        if (pane->text() != text)
            pane->setText(text);
    }
}

// Asks the routing afresh instead of reading the action, which may hold the state of the last
// pass.
bool CMainFrame::IsCommandEnabled(unsigned id) {
    bool enabled = false;
    bool checked = false;
    RouteCommand(id, enabled, checked);
    return enabled;
}

// Used by menus, the toolbar, keys and callers. A refusal still runs a pass, so an action that
// showed a stale enabled state gets disabled. The pass after running the command reflects whatever
// the command changed.
bool CMainFrame::ExecuteCommand(unsigned id) {
    if (!m_bCreated || m_bDestroyed)
        return false;
    bool enabled = false;
    bool checked = false;
    CCommandTarget* target = RouteCommand(id, enabled, checked);
    // A command whose rule disables it is refused, from a key as from a menu.
    if (!enabled) {
        UpdateCommandState();
        return false;
    }
    if (target != nullptr)
        target->OnCommand(id);
    else
        OnFrameCommand(id);
    UpdateCommandState();
    return true;
}

// Runs only the ids whose state FrameCommandState reports; the rest fall to the default and do
// nothing.
void CMainFrame::OnFrameCommand(unsigned id) {
    if (IsRecentFileCommand(id)) {
        OnOpenRecentFile(int(id - ID_FILE_MRU_FILE1));
        return;
    }
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        break;
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        break;
    case ID_FILE_CLOSE:
        OnFileClose();
        break;
    case ID_FILE_SAVE:
        OnFileSave();
        break;
    case ID_APP_EXIT:
        // Exit goes through close(), so closeEvent runs just as for the window's close button.
        close();
        break;
    case ID_APP_ABOUT:
        CSimulatorApp::OnAppAbout(this);
        break;
    case ID_VIEW_TOOLBAR:
        m_wndToolBar->setVisible(!m_wndToolBar->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case ID_VIEW_WORKSPACE:
        m_wndWorkspaceBar.setVisible(!m_wndWorkspaceBar.isVisible());
        break;
    case ID_VIEW_OUTPUT:
        m_wndOutputBar.setVisible(!m_wndOutputBar.isVisible());
        break;
    case ID_PROJECT_NEW:
        OnProjectNew();
        break;
    case ID_PROJECT_OPEN:
        OnProjectOpen();
        break;
    case ID_PROJECT_EDIT:
        OnProjectEdit();
        break;
    case ID_PROJECT_CLOSE:
        OnProjectClose();
        break;
    case ID_PROJECT_ASSEMBLE:
        OnAssemble();
        break;
    case ID_PROJECT_REBUILD_ALL:
        OnRebuildAll();
        break;
    case ID_PROJECT_STOP_BUILD:
        OnStopBuild();
        break;
    case ID_DEBUG_RESET:
        OnDebugReset();
        break;
    case ID_DEBUG_STEP_INTO:
        OnDebugStepInto();
        break;
    case ID_DEBUG_STEP_OVER:
        OnDebugStepOver();
        break;
    case ID_DEBUG_STEP_OUT:
        OnDebugStepOut();
        break;
    case ID_DEBUG_GO:
        OnDebugGo();
        break;
    case ID_DEBUG_RUN_TO_CURSOR:
        OnDebugRunToCursor();
        break;
    case ID_DEBUG_STOP:
        OnDebugStop();
        break;
    case ID_DEBUG_ADD_WATCH:
        OnDebugAddWatch();
        break;
    case ID_DEBUG_INTERRUPT:
        OnDebugInterrupt();
        break;
    case ID_WINDOW_CASCADE:
        m_mdiArea->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE_HORZ:
        m_mdiArea->tileSubWindows();
        break;
    default:
        break;
    }
}

// Does nothing of its own before Create completes or after destruction begins. Caps Lock and Num
// Lock refresh on both press and release. The indicators are redrawn only when Refresh returns
// true, not at every key.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (!m_bCreated || m_bDestroyed)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The lock keys change the indicators at once, not at the next update.
        const int key = static_cast<const QKeyEvent&>(*event).key();
        if ((key == Qt::Key_CapsLock || key == Qt::Key_NumLock) && m_pKeyLocks &&
            m_pKeyLocks->Refresh())
            UpdateIndicators();
        break;
    }
    case QEvent::WindowActivate:
        // The locks may have changed while another program had the keyboard.
        if (watched == this && m_pKeyLocks && m_pKeyLocks->Refresh())
            UpdateIndicators();
        break;
    default:
        break;
    }
    // Only key presses in this frame's own window can be taken as frame keys. A true return from
    // OnFrameKey stops the press here.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || !TakesFrameKeys(*widget))
        return QMainWindow::eventFilter(watched, event);
    return OnFrameKey(static_cast<const QKeyEvent&>(*event));
}

// Walks up from the widget to the first MDI subwindow. It counts when the subwindow, or the widget
// it holds, is a source window. A widget that is neither inside an MDI window nor the frame
// itself, such as a bar's page, returns false.
bool CMainFrame::TakesFrameKeys(const QWidget& widget) const {
    // The frame's accelerators apply in the frame itself and in the source
    // windows' views; every other window (a field of the register panel, a
    // memory view, a dialog's edit) keeps its own keys, even those of a
    // disabled command.
    if (&widget == this)
        return true;
    for (const QWidget* w = &widget; w != nullptr && w != this; w = w->parentWidget()) {
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            return dynamic_cast<const CSourceWindow*>(sub) != nullptr ||
                   dynamic_cast<const CSourceWindow*>(sub->widget()) != nullptr;
    }
    return false;
}

// Three outcomes, with the action's state read before and after a fresh pass. Disabled both times:
// true, so the key is swallowed. Disabled before but enabled after: the command runs at once, and
// the key is used up. Enabled before: false, so the event goes on to the focus window. For
// example, F5 pressed in a source view while running stays disabled and is dropped.
bool CMainFrame::OnFrameKey(const QKeyEvent& event) {
    // The frame's keys are its accelerators: a key of a disabled command is
    // swallowed, so it never reaches the window with the focus as a key. A
    // key that reaches here for an enabled command was claimed by the focus
    // window and is left to it.
    const QKeySequence key = KeyOf(event);
    // An empty key, or a key of no command, gives 0, and the event is left alone.
    const unsigned id = key.isEmpty() ? 0 : CommandOfKey(key);
    QAction* action = id != 0 ? FindCommand(id) : nullptr;
    if (action == nullptr)
        return false;
    const bool wasEnabled = action->isEnabled();
    UpdateCommandState();
    if (!wasEnabled && action->isEnabled()) {
        // The state had changed since the last pass: run it now.
        ExecuteCommand(id);
        return true;
    }
    return !action->isEnabled();
}

// A document shown in several windows is listed once, through its first window in the MDI area's
// list. Either the subwindow itself or the widget it holds may be the source window; any other MDI
// window is skipped.
std::vector<CSourceWindow*> CMainFrame::GetSourceWindows() const {
    std::vector<CSourceWindow*> windows;
    if (m_mdiArea == nullptr)
        return windows;
    // One window per document: the one opened first.
    std::vector<const void*> documents;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        auto* window = dynamic_cast<CSourceWindow*>(sub);
        if (window == nullptr)
            window = dynamic_cast<CSourceWindow*>(sub->widget());
        if (window == nullptr || std::find(documents.begin(), documents.end(),
                                           window->GetDocumentKey()) != documents.end())
            continue;
        documents.push_back(window->GetDocumentKey());
        windows.push_back(window);
    }
    return windows;
}

// Null when there is no MDI area, no current subwindow, or the current one holds no source window.
// The subwindow is checked before its widget, as in TakesFrameKeys.
CSourceWindow* CMainFrame::GetActiveSourceWindow() const {
    QMdiSubWindow* sub = m_mdiArea != nullptr ? m_mdiArea->currentSubWindow() : nullptr;
    if (sub == nullptr)
        return nullptr;
    if (auto* window = dynamic_cast<CSourceWindow*>(sub))
        return window;
    return dynamic_cast<CSourceWindow*>(sub->widget());
}
