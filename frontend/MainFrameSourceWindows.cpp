// The main frame's source windows: the document templates, the view
// registry, opening a source at a line and marking the PC and error lines.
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
