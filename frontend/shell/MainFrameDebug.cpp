// The main frame's debugging windows and debug commands: the register
// panel, the memory and watch pages, the interrupt dialog, Reset, Step, Go
// and Run to Cursor.
#include "frontend/shell/MainFrame.h"

#include "engine/BreakpointManager.h"
#include "frontend/debug/DlgRegisters.h"
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/MemoryView.h"
#include "frontend/kit/SourceWindow.h"
#include "frontend/debug/WatchDoc.h"
#include "frontend/debug/WatchView.h"
#include "platform/Path.h"
#include "platform/WindowMessages.h"

#include <QSplitter>

#include <utility>

// ---------------------------------------------------------------- debugging windows

std::unique_ptr<QWidget> CMainFrame::CreateRegisterPanel() {
    auto panel = std::make_unique<CDlgRegisters>(&m_Simulator);
    panel->setObjectName(QStringLiteral("RegisterPanel"));
    return panel;
}

std::unique_ptr<QWidget>
CMainFrame::CreateMemoryPage(const std::vector<CProjectMSP430::MemorySegment>& segments) {
    // The page leaves the tab control before the frame deletes it; its
    // documents go with it.
    std::unique_ptr<QWidget> page(CMemoryView::CreatePage(&m_wndOutputBar.GetTabCtrl(),
                                                          &m_Simulator, segments, m_aMemoryDocs));
    page->setObjectName(QStringLiteral("MemoryPage"));
    return page;
}

std::unique_ptr<QWidget> CMainFrame::CreateWatchPage(CProjectMSP430& project) {
    std::unique_ptr<QWidget> page(CWatchView::CreatePage(&m_wndOutputBar.GetTabCtrl(), &m_Simulator,
                                                         project.GetWatchLabels(), m_aWatchDocs));
    page->setObjectName(QStringLiteral("WatchPage"));
    return page;
}

void CMainFrame::ForgetMemoryDocuments() {
    m_aMemoryDocs.clear();
}

void CMainFrame::ForgetWatchDocuments() {
    m_aWatchDocs.clear();
}

void CMainFrame::RefreshMemoryViews() {
    for (const QPointer<CMemoryDoc>& document : m_aMemoryDocs)
        if (document)
            document->UpdateAllViews();
}

void CMainFrame::RefreshWatchViews() {
    for (const QPointer<CWatchDoc>& document : m_aWatchDocs)
        if (document)
            document->UpdateAllViews();
}

void CMainFrame::SetModuleWatchLabels(CArrayTypedLabel* labels) {
    // The same labels again (the program counter stayed in its file) need no refresh.
    if (m_aWatchDocs.empty() || !m_aWatchDocs.front() ||
        m_aWatchDocs.front()->GetLabels() == labels)
        return;
    if (labels == nullptr)
        m_aWatchDocs.front()->ReleaseLabels();
    else
        m_aWatchDocs.front()->SetLabels(labels);
}

void CMainFrame::OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) {
    for (const QPointer<CMemoryDoc>& document : m_aMemoryDocs)
        if (document)
            document->OnMemoryChanged(address, value, isByte);
    for (const QPointer<CWatchDoc>& document : m_aWatchDocs)
        if (document)
            document->OnMemoryChanged(address, value, isByte);
}

void CMainFrame::OnMemoryUsed(uint16_t address, uint16_t value) {
    for (const QPointer<CMemoryDoc>& document : m_aMemoryDocs)
        if (document)
            document->OnMemoryUsed(address, value);
    for (const QPointer<CWatchDoc>& document : m_aWatchDocs)
        if (document)
            document->OnMemoryUsed(address, value);
}

void CMainFrame::CreateInterruptDialog() {
    m_pInterruptDialog.reset();
    m_pInterruptDialog = std::make_unique<CDlgInterrupts>(&m_Simulator, this);
    m_pInterruptDialog->setObjectName(QStringLiteral("InterruptDialog"));
}

void CMainFrame::DestroyInterruptDialog() {
    m_pInterruptDialog.reset();
}

void CMainFrame::LoadInterruptFile(const std::string& path) {
    // A file that cannot be read is reported by the dialog, which then
    // offers every vector untitled.
    if (m_pInterruptDialog)
        (void)m_pInterruptDialog->LoadInterruptFile(path);
}

// ---------------------------------------------------------------- debug commands

bool CMainFrame::RunDebugCommand(bool (CBreakpointManager::*command)()) {
    CBreakpointManager& manager = m_Simulator.GetBreakpointManager();
    manager.SetNotify(GetPostTarget(), msg::WM_RUN_NOTIFY);
    if ((manager.*command)())
        return true;
    m_error.Set(manager.GetError());
    ShowError();
    return false;
}

void CMainFrame::OnDebugReset() {
    (void)LoadProgram();
    RefreshMemoryViews();
    RefreshWatchViews();
}

void CMainFrame::OnDebugStepInto() {
    // One instruction here; the processor's events show where it went.
    (void)RunDebugCommand(&CBreakpointManager::StepInto);
}

void CMainFrame::OnDebugStepOver() {
    if (RunDebugCommand(&CBreakpointManager::StepOver))
        ++m_runsStarted;
}

void CMainFrame::OnDebugStepOut() {
    if (RunDebugCommand(&CBreakpointManager::StepOut))
        ++m_runsStarted;
}

void CMainFrame::OnDebugGo() {
    if (RunDebugCommand(&CBreakpointManager::Go))
        ++m_runsStarted;
}

void CMainFrame::OnDebugRunToCursor() {
    // The command's rule has checked the window's type; its caret is read afresh.
    CSourceWindow* window = GetActiveSourceWindow();
    if (!CanRunProgram() || window == nullptr)
        return;
    const int line = window->GetCaretLine();
    if (line == -1) {
        m_error.Set("No cursor line indicated");
        ShowError();
        return;
    }
    if (!m_pRunToCursor->SetLocation(m_pProject->GetDebugInfo(),
                                     platform::NormalizePath(window->GetPathName()), line)) {
        m_error.Set(m_pRunToCursor->GetError());
        ShowError();
        return;
    }
    if (RunDebugCommand(&CBreakpointManager::Go))
        ++m_runsStarted;
}

void CMainFrame::OnRunFinished() {
    // A run that ended before the one under way was started posts its finish
    // late: it must not take the new run's breakpoint away, nor refresh
    // the windows while the new run changes what they show.
    if (++m_runsFinished < m_runsStarted)
        return;
    m_runsFinished = m_runsStarted;
    m_pRunToCursor->SetEnabled(false);
    RefreshMemoryViews();
    RefreshWatchViews();
}

void CMainFrame::OnDebugInterrupt() {
    // The interrupt is taken while the dialog closes; the processor's
    // events bring the windows up to date.
    if (m_pInterruptDialog)
        (void)m_pInterruptDialog->exec();
}

void CMainFrame::OnDebugAddWatch() {
    if (!CanRunProgram() || !m_pProject)
        return;
    bool changed = false;
    // Without debug information there is nothing to choose from; nothing is shown.
    if (!m_pProject->SelectWatchLabels(*m_pDialogs, changed) || !changed)
        return;
    if (m_aWatchDocs.size() > 1 && m_aWatchDocs[1])
        m_aWatchDocs[1]->SetLabels(m_pProject->GetWatchLabels());
    RefreshWatchViews();
}

void CMainFrame::OnDebugStop() {
    // Also run by the frame's destruction: a run ends before the windows go.
    CBreakpointManager& manager = m_Simulator.GetBreakpointManager();
    if (manager.IsRunning() && !manager.Stop()) {
        m_error.Set(manager.GetError());
        ShowError();
    }
}
