// The main frame's debugging windows and debug commands: the register
// panel, the memory and watch pages, the interrupt dialog, Reset, Step, Go
// and Run to Cursor.
#include "frontend/MainFrame.h"

#include "engine/BreakpointManager.h"
#include "platform/Format.h"

#include <utility>

// ---------------------------------------------------------------- debugging windows

std::unique_ptr<QWidget> CMainFrame::CreateRegisterPanel() {
    // A CDlgRegisters over m_Simulator: the "Registers" page.
    return nullptr;
}

std::unique_ptr<QWidget>
CMainFrame::CreateMemoryPage(const std::vector<CProjectMSP430::MemorySegment>& segments) {
    // A splitter with one column per segment: a CMemoryDoc (SetMSP430
    // m_Simulator, titled with the segment's name, SetRange origin and
    // length) and its CMemoryView 250 pixels wide, each document kept in
    // m_aMemoryDocs in order.
    (void)segments;
    return nullptr;
}

std::unique_ptr<QWidget> CMainFrame::CreateWatchPage(CProjectMSP430& project) {
    // A splitter with two columns of CWatchDoc and CWatchView, 350 pixels
    // each: "Module Watch" (no file names, no labels yet) and "User Watch"
    // (file names shown, project.GetWatchLabels()), kept in m_aWatchDocs.
    (void)project;
    return nullptr;
}

void CMainFrame::ForgetMemoryDocuments() {
    // Empty m_aMemoryDocs: the documents go with their views.
}

void CMainFrame::ForgetWatchDocuments() {
    // Empty m_aWatchDocs: the documents go with their views.
}

void CMainFrame::RefreshMemoryViews() {
    // UpdateAllViews on every document of m_aMemoryDocs.
}

void CMainFrame::RefreshWatchViews() {
    // UpdateAllViews on every document of m_aWatchDocs.
}

void CMainFrame::SetModuleWatchLabels(CArrayTypedLabel* labels) {
    // m_aWatchDocs[0] (Module Watch) takes the labels, when it exists.
    (void)labels;
}

void CMainFrame::OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) {
    // CMemoryDoc::OnMemoryChanged and CWatchDoc::OnMemoryChanged on every document.
    (void)address;
    (void)value;
    (void)isByte;
}

void CMainFrame::OnMemoryUsed(uint16_t address, uint16_t value) {
    // CMemoryDoc::OnMemoryUsed and CWatchDoc::OnMemoryUsed on every document.
    (void)address;
    (void)value;
}

void CMainFrame::CreateInterruptDialog() {
    // m_pInterruptDialog = a CDlgInterrupts over m_Simulator with this frame as parent.
}

void CMainFrame::DestroyInterruptDialog() {
    // Delete m_pInterruptDialog.
}

void CMainFrame::LoadInterruptFile(const std::string& path) {
    // m_pInterruptDialog->LoadInterruptFile(path).
    (void)path;
}

void CMainFrame::OnDebugReset() {
    // LoadProgram, then RefreshMemoryViews and RefreshWatchViews (also when loading failed).
}

void CMainFrame::OnDebugStepInto() {
    // SetNotify(GetPostTarget(), WM_RUN_NOTIFY) on the breakpoint manager, then StepInto;
    // a refusal's text in a box.
}

void CMainFrame::OnDebugStepOver() {
    // As Step Into, with StepOver.
}

void CMainFrame::OnDebugStepOut() {
    // As Step Into, with StepOut.
}

void CMainFrame::OnDebugGo() {
    // As Step Into, with Go.
}

void CMainFrame::OnDebugRunToCursor() {
    // The active source window's caret line (-1: "No cursor line indicated"),
    // m_pRunToCursor->SetLocation with the project's debug information, the
    // document's path and the line, then SetNotify and Go.
}

void CMainFrame::OnDebugInterrupt() {
    // m_pInterruptDialog's DoModal.
}

void CMainFrame::OnDebugAddWatch() {
    // project SelectWatchLabels(GetProjectDialogs(), changed); changed: RefreshWatchViews.
}

void CMainFrame::OnDebugStop() {
    // Also run by the frame's destruction: a run ends before the windows go.
    CBreakpointManager& manager = m_Simulator.GetBreakpointManager();
    if (manager.IsRunning() && !manager.Stop()) {
        m_error.Set(manager.GetError());
        ShowError();
    }
}
