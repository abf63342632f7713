// Where the source editor, the debugging windows and the project dialogs
// plug into the main frame. Each function below is called by the frame at
// the moment its comment names; until the piece that fills it is built, it
// does nothing, answers "none" or refuses as the frame expects of a missing
// part.
#include "frontend/MainFrame.h"

#include "engine/BreakpointManager.h"
#include "platform/Format.h"

#include <utility>

// ---------------------------------------------------------------- source editor

bool CMainFrame::HasDocumentTemplates() const {
    // True once the ".asm" and ".h" templates (CSourceDoc, CSourceFrame,
    // CSourceView) are registered; File New, Open and Print Setup and file
    // drops are enabled then.
    return false;
}

CSourceView* CMainFrame::OpenSourceDocument(const std::string& fullPath) {
    // Ask the ".asm" template, then the ".h" template, whether the file is
    // its type with no document of it open; the first that is opens it
    // visibly and its document's first view is the answer.
    m_error.Set(platform::Format("Could not find source file %s", fullPath.c_str()));
    return nullptr;
}

CSourceView* CMainFrame::FindSourceView(const std::string& fullPath) {
    // CArraySourceViewReference::FindView(fullPath); a view found has its
    // source frame made the active MDI window.
    (void)fullPath;
    return nullptr;
}

void CMainFrame::CreateSourceViewRegistry() {
    // m_pSourceViews = an empty CArraySourceViewReference.
}

void CMainFrame::DestroySourceViewRegistry() {
    // Delete the registry's references (not the views).
}

void CMainFrame::OnSourceViewRegistration(bool add, CSourceView* view) {
    // AddView(view) when add, RemoveView(view) otherwise.
    (void)add;
    (void)view;
}

void CMainFrame::RefreshSourceViews() {
    // CArraySourceViewReference::UpdateAllViews: every view clears its marks.
}

void CMainFrame::MarkErrorLine(CSourceView& view, int line) {
    // view.SetErrorLine(line).
    (void)view;
    (void)line;
}

void CMainFrame::MarkPCLine(CSourceView& view, int line) {
    // view.SetPCLine(line).
    (void)view;
    (void)line;
}

void CMainFrame::OnFileNew() {
    // The New dialog: "MSP430 Source File" and "MSP430 Header File", in that order.
}

void CMainFrame::OnFileOpen() {
    // The open dialog with the templates' filters, then OpenDocumentFile.
}

void CMainFrame::OnFilePrintSetup() {
    // The printer the source, memory and watch views print on.
}

void CMainFrame::OpenDocumentFile(const std::string& path) {
    // Open path through the template of its type in a source window.
    (void)path;
}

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
