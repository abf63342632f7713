#pragma once
// The editor's two document types: assembly sources (".asm") and header
// files (".h"). Each type opens files into source documents shown in a
// source frame inside the main frame's MDI area, creates new untitled
// documents ("New MSP430 Source1", ...), knows the documents it has open,
// and gives the texts of the File New and file dialogs.
#include "frontend/editor/SourceDoc.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class CRecentFileList;
class CSourceView;
class QMdiArea;
class QWidget;

class CSourceDocTemplate {
public:
    enum class Kind { Source, Header };
    // How well a file suits the type, as the class library's templates answer.
    enum class Confidence { No, AttemptForeign, AttemptNative, AlreadyOpen };

    explicit CSourceDocTemplate(Kind kind);
    CSourceDocTemplate(const CSourceDocTemplate&) = delete;
    CSourceDocTemplate& operator=(const CSourceDocTemplate&) = delete;

    Kind GetKind() const { return m_kind; }
    // "New MSP430 Source": base of the untitled names.
    const std::string& GetDocName() const { return m_docName; }
    // "MSP430 Source File": the entry of the File New choice.
    const std::string& GetFileNewName() const { return m_fileNewName; }
    // "MSP430 Source Files (*.asm)": the file dialogs' filter.
    const std::string& GetFilterName() const { return m_filterName; }
    // ".asm"
    const std::string& GetFilterExt() const { return m_filterExt; }

    // AlreadyOpen (with the document) when one of this type's documents has
    // the file's full path; AttemptNative when the extension is the type's
    // (ignoring case); AttemptForeign otherwise.
    Confidence MatchDocType(const std::string& path, CSourceDoc** open = nullptr) const;

    // Opens the file in a new source window in area and answers its view;
    // a file already open in this type only has its window activated. Null
    // when reading failed (the document has shown why).
    CSourceView* OpenDocumentFile(QMdiArea& area, const std::string& path);
    // A new untitled document in a new source window.
    CSourceView* NewDocument(QMdiArea& area);

    // The progress bar every document of this type reads and saves with.
    void SetProgress(CSourceDoc::Progress* progress) { m_progress = progress; }
    // The recent-file list every document of this type adds its path to.
    void SetRecentFileList(CRecentFileList* recentFiles) { m_recentFiles = recentFiles; }

    // This type's open documents, in the order they were opened.
    std::vector<std::shared_ptr<CSourceDoc>> GetDocuments() const;
    // Asks to save each modified document (SaveModified); false when one was
    // cancelled or could not be saved.
    [[nodiscard]] bool SaveAllModified(QWidget* parent);
    // Closes every window of this type's documents without a question and
    // without saving.
    void CloseAllDocuments();

    // What File Open, a dropped file and the recent-file list do: the
    // template holding the file already open activates it; otherwise the
    // first whose extension matches opens it, and failing that the first
    // template. Null when no template could open it.
    static CSourceView* OpenWithBestTemplate(std::span<CSourceDocTemplate* const> templates,
                                             QMdiArea& area, const std::string& path);

private:
    std::shared_ptr<CSourceDoc> CreateDocument();
    void Forget();

    Kind m_kind;
    std::string m_docName;
    std::string m_fileNewName;
    std::string m_filterName;
    std::string m_filterExt;
    int m_untitledCount = 0;
    CSourceDoc::Progress* m_progress = nullptr;
    CRecentFileList* m_recentFiles = nullptr;
    std::vector<std::weak_ptr<CSourceDoc>> m_documents;
};
