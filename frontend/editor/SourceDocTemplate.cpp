/*
 * Keeps the documents of one editor file type and opens files into them. CreateDocument is the
 * only place documents are made: it wires in the template, progress bar and recent-file list, and
 * records a weak pointer. GetDocuments turns those weak pointers into live documents that have
 * views. MatchDocType checks that list by full path and then checks the extension.
 * OpenDocumentFile and OpenWithBestTemplate use its answer to activate an existing view or to read
 * the file into a new document shown in a new CSourceFrame.
 */
#include "frontend/editor/SourceDocTemplate.h"

#include "frontend/editor/SourceFrame.h"
#include "frontend/editor/SourceView.h"
#include "platform/AsciiCase.h"
#include "platform/Path.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <set>

CSourceDocTemplate::CSourceDocTemplate(Kind kind) : m_kind(kind) {
    if (kind == Kind::Source) {
        m_docName = "New MSP430 Source";
        m_fileNewName = "MSP430 Source File";
        m_filterName = "MSP430 Source Files (*.asm)";
        m_filterExt = ".asm";
    } else {
        m_docName = "New MSP430 Header";
        m_fileNewName = "MSP430 Header File";
        m_filterName = "MSP430 Header Files (*.h)";
        m_filterExt = ".h";
    }
}

// Drops weak pointers whose documents are destroyed, so m_documents does not keep growing as
// documents close; it runs before each new document is recorded.
void CSourceDocTemplate::Forget() {
    m_documents.erase(
        std::remove_if(m_documents.begin(), m_documents.end(),
                       [](const std::weak_ptr<CSourceDoc>& doc) { return doc.expired(); }),
        m_documents.end());
}

// Documents that still exist but have no views are left out, so only documents shown in a window
// count as open here.
std::vector<std::shared_ptr<CSourceDoc>> CSourceDocTemplate::GetDocuments() const {
    std::vector<std::shared_ptr<CSourceDoc>> documents;
    for (const auto& weak : m_documents)
        if (std::shared_ptr<CSourceDoc> doc = weak.lock(); doc && !doc->GetViews().empty())
            documents.push_back(std::move(doc));
    return documents;
}

CSourceDocTemplate::Confidence CSourceDocTemplate::MatchDocType(const std::string& path,
                                                                CSourceDoc** open) const {
    // The out-parameter is cleared first, so callers see null for every answer except AlreadyOpen.
    if (open != nullptr)
        *open = nullptr;
    if (path.empty())
        return Confidence::No;
    // The absolute form is compared by exact string equality with each shown document's path name.
    const std::string full = platform::AbsolutePath(path, platform::Backslash::Character);
    for (const std::shared_ptr<CSourceDoc>& doc : GetDocuments()) {
        if (doc->GetPathName() == full) {
            if (open != nullptr)
                *open = doc.get();
            return Confidence::AlreadyOpen;
        }
    }
    // For example, with m_filterExt ".asm", "MAIN.ASM" gives AttemptNative and "main.h" gives
    // AttemptForeign; a non-empty path never gets No.
    return platform::AsciiEqualNoCase(platform::PathExtension(full), m_filterExt)
               ? Confidence::AttemptNative
               : Confidence::AttemptForeign;
}

std::shared_ptr<CSourceDoc> CSourceDocTemplate::CreateDocument() {
    Forget();
    auto doc = std::make_shared<CSourceDoc>();
    // Each document learns its template and gets the progress and recent-file pointers this
    // template holds at creation time.
    doc->SetDocTemplate(this);
    doc->SetProgress(m_progress);
    doc->SetRecentFileList(m_recentFiles);
    m_documents.push_back(doc);
    return doc;
}

CSourceView* CSourceDocTemplate::OpenDocumentFile(QMdiArea& area, const std::string& path) {
    CSourceDoc* open = nullptr;
    // open comes from GetDocuments, which lists only documents with views, so front() has an
    // element.
    if (MatchDocType(path, &open) == Confidence::AlreadyOpen && open != nullptr) {
        CSourceView* view = open->GetViews().front();
        view->ActivateFrame();
        return view;
    }
    const std::string full = platform::AbsolutePath(path, platform::Backslash::Character);
    // If reading fails, this function's shared pointer is the one dropped on return; once no other
    // owner holds the document, its weak entry expires and Forget removes it later.
    std::shared_ptr<CSourceDoc> doc = CreateDocument();
    if (!doc->OnOpenDocument(full))
        return nullptr;
    // The path is set only after a successful read.
    doc->SetPathName(full);
    // The new frame shares ownership of the document, and pane 0 is its only view at this point.
    return CSourceFrame::Create(area, std::move(doc))->GetView(0);
}

CSourceView* CSourceDocTemplate::NewDocument(QMdiArea& area) {
    std::shared_ptr<CSourceDoc> doc = CreateDocument();
    if (!doc->OnNewDocument())
        return nullptr;
    // The counter rises only after OnNewDocument succeeds, giving "New MSP430 Source1", then "New
    // MSP430 Source2"; numbers are never reused within one template.
    doc->SetTitle(m_docName + std::to_string(++m_untitledCount));
    return CSourceFrame::Create(area, std::move(doc))->GetView(0);
}

bool CSourceDocTemplate::SaveAllModified(QWidget* parent) {
    // Stops at the first document whose SaveModified fails, and later documents are not asked.
    for (const std::shared_ptr<CSourceDoc>& doc : GetDocuments())
        if (!doc->SaveModified(parent))
            return false;
    return true;
}

void CSourceDocTemplate::CloseAllDocuments() {
    for (const std::shared_ptr<CSourceDoc>& doc : GetDocuments()) {
        // Cleared first, so the document counts as unmodified when its last window handles the
        // close.
        doc->SetModifiedFlag(false);
        // A set is used because both panes of a split frame lead to the same sub-window, which
        // must be closed only once.
        std::set<QMdiSubWindow*> windows;
        for (CSourceView* view : doc->GetViews())
            if (CSourceFrame* frame = view->GetParentFrame())
                if (QMdiSubWindow* sub = frame->GetSubWindow())
                    windows.insert(sub);
        // The sub-windows are collected before any is closed, because a close can delete a frame
        // and its views.
        for (QMdiSubWindow* sub : windows)
            sub->close();
    }
}

// An AlreadyOpen answer wins at once; otherwise the first native template opens the file, then the
// first foreign one. MatchDocType answers No only for an empty path, so any non-empty path falls
// back to the first template, and an empty path gets null.
CSourceView*
CSourceDocTemplate::OpenWithBestTemplate(std::span<CSourceDocTemplate* const> templates,
                                         QMdiArea& area, const std::string& path) {
    CSourceDocTemplate* native = nullptr;
    CSourceDocTemplate* foreign = nullptr;
    for (CSourceDocTemplate* docTemplate : templates) {
        switch (docTemplate->MatchDocType(path)) {
        case Confidence::AlreadyOpen:
            return docTemplate->OpenDocumentFile(area, path);
        case Confidence::AttemptNative:
            if (native == nullptr)
                native = docTemplate;
            break;
        case Confidence::AttemptForeign:
            if (foreign == nullptr)
                foreign = docTemplate;
            break;
        case Confidence::No:
            break;
        }
    }
    CSourceDocTemplate* chosen = native != nullptr ? native : foreign;
    return chosen != nullptr ? chosen->OpenDocumentFile(area, path) : nullptr;
}
