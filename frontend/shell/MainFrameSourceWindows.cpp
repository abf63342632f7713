// The main frame's source windows: the document templates, the view
// registry, opening a source at a line and marking the PC and error lines,
// File New and Open, dropped files, the recent-file list and Print Setup.
#include "frontend/shell/MainFrame.h"

#include "frontend/editor/ArraySourceViewReference.h"
#include "frontend/kit/RecentFileList.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceFrame.h"
#include "frontend/editor/SourceView.h"
#include "frontend/editor/StatusBarProgress.h"
#include "frontend/shell/OutputCtrl.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The New dialog: the document types by their File New names, the first
// chosen; -1 when it was cancelled.
int AskNewDocumentType(QWidget* parent, const std::vector<std::string>& names) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FileNewDialog"));
    dialog.setWindowTitle(QStringLiteral("New"));
    auto* layout = new QVBoxLayout(&dialog); // the dialog takes them over
    auto* label = new QLabel(QStringLiteral("&New"), &dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("FileNewList"));
    label->setBuddy(list);
    for (const std::string& name : names)
        list->addItem(QString::fromStdString(name));
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

} // namespace

// ---------------------------------------------------------------- source editor

void CMainFrame::CreateDocumentTemplates() {
    m_pProgress = std::make_unique<CStatusBarProgress>();
    m_pAsmTemplate = std::make_unique<CSourceDocTemplate>(CSourceDocTemplate::Kind::Source);
    m_pHeaderTemplate = std::make_unique<CSourceDocTemplate>(CSourceDocTemplate::Kind::Header);
    m_pAsmTemplate->SetProgress(m_pProgress.get());
    m_pHeaderTemplate->SetProgress(m_pProgress.get());
    m_pAsmTemplate->SetRecentFileList(m_pRecentFiles);
    m_pHeaderTemplate->SetRecentFileList(m_pRecentFiles);
    m_pPrinter = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Paste follows what the clipboard offers.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, &m_updateTimer,
            [this] { UpdateCommandState(); });
}

bool CMainFrame::HasDocumentTemplates() const {
    return m_pAsmTemplate && m_pHeaderTemplate;
}

CSourceView* CMainFrame::OpenSourceDocument(const std::string& fullPath) {
    if (!HasDocumentTemplates() || m_mdiArea == nullptr) {
        m_error.Set(platform::Format("Could not find source file %s",
                                     platform::InsertedText(fullPath).c_str()));
        return nullptr;
    }
    // A file of neither type (an include named lib.inc, macros or io.s43)
    // is of the kind a header is.
    CSourceDocTemplate* chosen = m_pHeaderTemplate.get();
    for (CSourceDocTemplate* docTemplate : {m_pAsmTemplate.get(), m_pHeaderTemplate.get()}) {
        if (docTemplate->MatchDocType(fullPath) == CSourceDocTemplate::Confidence::AttemptNative) {
            chosen = docTemplate;
            break;
        }
    }
    if (CSourceView* view = chosen->OpenDocumentFile(*m_mdiArea, fullPath))
        return view;
    // The document has shown why it could not read the file.
    m_error.Clear();
    return nullptr;
}

CSourceView* CMainFrame::FindSourceView(const std::string& fullPath) {
    CSourceView* view = m_pSourceViews ? m_pSourceViews->FindView(fullPath) : nullptr;
    if (view != nullptr)
        view->ActivateFrame();
    return view;
}

CSourceView* CMainFrame::GetActiveSourceView() const {
    QMdiSubWindow* sub = m_mdiArea != nullptr ? m_mdiArea->currentSubWindow() : nullptr;
    auto* frame = sub != nullptr ? qobject_cast<CSourceFrame*>(sub->widget()) : nullptr;
    return frame != nullptr ? frame->GetActiveView() : nullptr;
}

void CMainFrame::CreateSourceViewRegistry() {
    m_pSourceViews = std::make_unique<CArraySourceViewReference>();
}

void CMainFrame::DestroySourceViewRegistry() {
    // Views that go after this announce it to nobody.
    m_pSourceViews.reset();
}

void CMainFrame::OnSourceViewRegistration(bool add, CSourceView* view) {
    if (!m_pSourceViews)
        return;
    if (!add) {
        (void)m_pSourceViews->RemoveView(view);
        return;
    }
    (void)m_pSourceViews->AddView(view);
    // The view's selection and its document's state decide the Edit and
    // Print commands; and it prints on the printer of Print Setup.
    connect(view, &CSourceView::CommandStateChanged, this, &CMainFrame::UpdateCommandState,
            Qt::UniqueConnection);
    view->SetPrinter(m_pPrinter);
}

void CMainFrame::RefreshSourceViews() {
    if (m_pSourceViews)
        m_pSourceViews->UpdateAllViews();
}

void CMainFrame::MarkErrorLine(CSourceView& view, int line) {
    // The caret goes to the error line too, so "Ln, Col" names it.
    view.MoveCaretTo(line - 1, 0);
    view.SetErrorLine(line);
    view.UpdateLineColumn();
}

bool CMainFrame::SourceOfDiagnostic(const std::string& file, std::string& path) {
    // The assembler names a source by its last component only.
    std::vector<std::string> matching;
    const int count = m_pProject ? m_pProject->GetSourceFileCount() : 0;
    for (int i = 0; i < count; ++i) {
        std::string name = m_pProject->GetSourceFileName(i);
        if (platform::PathFileName(name) == file)
            matching.push_back(std::move(name));
    }
    if (matching.size() > 1) {
        // Each on a line of its own, so that the box, which cuts a long line,
        // shows every one; named from the project folder where they lie in it.
        const std::string& folder = m_pProject->GetDirectory();
        std::string list;
        for (const std::string& name : matching)
            list += "\n" + platform::InsertedText(
                               platform::PathBelowFolder(platform::JoinPath(folder, name), folder));
        m_error.Set(platform::Format(
            "Cannot tell which file %s is: more than one source of the project has that name:%s",
            platform::InsertedText(file).c_str(), list.c_str()));
        return false;
    }
    path = matching.empty() ? file : matching.front();
    return true;
}

void CMainFrame::RaiseSourceWindow(CSourceView& view) {
    if (CSourceFrame* frame = view.GetParentFrame())
        if (QMdiSubWindow* sub = frame->GetSubWindow())
            sub->raise();
}

void CMainFrame::MarkPCLine(CSourceView& view, int line) {
    view.SetPCLine(line);
}

void CMainFrame::OnFileNew() {
    if (!HasDocumentTemplates())
        return;
    const std::array<CSourceDocTemplate*, 2> templates = {m_pAsmTemplate.get(),
                                                          m_pHeaderTemplate.get()};
    std::vector<std::string> names;
    for (const CSourceDocTemplate* docTemplate : templates)
        names.push_back(docTemplate->GetFileNewName());
    const int chosen = AskNewDocumentType(this, names);
    if (chosen >= 0 && chosen < int(templates.size()))
        (void)templates[std::size_t(chosen)]->NewDocument(*m_mdiArea);
}

void CMainFrame::OnFileOpen() {
    if (!HasDocumentTemplates())
        return;
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("FileOpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromStdString(m_pAsmTemplate->GetFilterName()),
                           QString::fromStdString(m_pHeaderTemplate->GetFilterName()),
                           QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(dialog.selectedFiles().front().toStdString());
}

void CMainFrame::OnFilePrintSetup() {
    QPageSetupDialog dialog(m_pPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

CSourceView* CMainFrame::OpenDocumentFile(const std::string& path) {
    // A file that cannot be read has been reported by its document.
    if (!HasDocumentTemplates() || m_mdiArea == nullptr || path.empty())
        return nullptr;
    const std::array<CSourceDocTemplate*, 2> templates = {m_pAsmTemplate.get(),
                                                          m_pHeaderTemplate.get()};
    return CSourceDocTemplate::OpenWithBestTemplate(templates, *m_mdiArea, path);
}

void CMainFrame::SetRecentFileList(CRecentFileList* recentFiles) {
    m_pRecentFiles = recentFiles;
    // Documents made from now on add to it.
    if (HasDocumentTemplates()) {
        m_pAsmTemplate->SetRecentFileList(recentFiles);
        m_pHeaderTemplate->SetRecentFileList(recentFiles);
    }
    UpdateCommandState();
}

void CMainFrame::OnOpenRecentFile(int index) {
    if (m_pRecentFiles == nullptr)
        return;
    const std::string path = m_pRecentFiles->GetPath(index);
    if (!path.empty() && OpenDocumentFile(path) == nullptr)
        m_pRecentFiles->Remove(path);
}
