/*
 * Implements the source document: reading splits the file's bytes into line views over a copy the
 * line array adopts, and saving writes each line's text and its own line end through an atomic
 * writer. Both drive an optional status-bar progress object that is ended exactly once on every
 * exit path. The modified flag notifies the main frame only when it goes from false to true,
 * through the first view's frame window. The editing primitives forward to the line array and
 * always mark the document modified. The views are plain pointers the document keeps a list of but
 * does not own.
 */
#include "frontend/editor/SourceDoc.h"

#include "frontend/kit/FrameMessages.h"
#include "frontend/kit/RecentFileList.h"
#include "frontend/editor/SourceDocTemplate.h"
#include "frontend/editor/SourceView.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFileWriter.h"
#include "platform/BinaryIO.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

constexpr const char* kCaption = "VALDIREK";
// Passed to Progress::Begin as the bar's width in percent of the status pane and its highest
// position.
constexpr int kProgressSize = 40;
constexpr int kProgressHighest = 100;

enum class SaveAnswer { Yes, No, Cancel };

// The question before a modified document is closed; the main frame asks
// the same before a build, at exit and when the project's windows close.
SaveAnswer AskToSaveChanges(const std::string& name) {
    // Save maps to Yes and Discard to No; any other answer, such as the box being closed, counts
    // as Cancel.
    switch (platform::AskMessageBox(kCaption, platform::Format("Save changes to %s?", name.c_str()),
                                    platform::MessageButtons::SaveDiscardCancel,
                                    platform::MessageIcon::Warning)) {
    case platform::MessageAnswer::Save:
        return SaveAnswer::Yes;
    case platform::MessageAnswer::Discard:
        return SaveAnswer::No;
    default:
        return SaveAnswer::Cancel;
    }
}

// Ends the progress bar however the operation ends.
class ProgressScope {
public:
    explicit ProgressScope(std::function<void()> end) : m_end(std::move(end)) {}
    // In OnOpenDocument and OnSaveDocument this runs ProgressEnd on every return, including those
    // after ReportFileError has already ended the bar.
    ~ProgressScope() { m_end(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    std::function<void()> m_end;
};

// A last line read without an end gets no bytes, so a file without a final newline is written back
// without one.
std::string_view LineEndBytes(CSourceLine::LineEnd end) {
    switch (end) {
    case CSourceLine::LineEnd::LF:
        return "\n";
    case CSourceLine::LineEnd::CRLF:
        return "\r\n";
    case CSourceLine::LineEnd::None:
        break;
    }
    return {};
}

} // namespace

CSourceDoc::CSourceDoc() = default;

CSourceDoc::~CSourceDoc() {
    m_lines.RemoveAll();
}

void CSourceDoc::SetModifiedFlag(bool modified) {
    // Only the false-to-true change notifies, so repeated edits of a modified document send the
    // notice once.
    const bool was = m_modified;
    m_modified = modified;
    if (!was && modified)
        NotifyModified();
}

void CSourceDoc::NotifyModified() {
    // An untitled document, or one with no view yet, has no frame to tell or no path to name.
    if (m_path.empty() || m_views.empty())
        return;
    frame::SendDocumentModified(m_views.front()->MainFrameWindow(), m_path);
}

void CSourceDoc::DeleteContents() {
    // DeleteContents leaves no line at all; OnNewDocument adds one empty line so the text always
    // has position (0, 0).
    m_lines.RemoveAll();
    SetModifiedFlag(false);
}

bool CSourceDoc::OnNewDocument() {
    DeleteContents();
    if (m_lines.GetSize() == 0)
        m_lines.AppendLine(std::string_view());
    return true;
}

void CSourceDoc::ProgressBegin(const char* label) {
    // A position of -1 makes the first ProgressSet(0) reach the bar; m_progressShown records
    // whether Begin was called so End is not called without it.
    m_progressPos = -1;
    m_progressShown = m_progress != nullptr;
    if (m_progressShown)
        m_progress->Begin(label, kProgressSize, kProgressHighest);
}

void CSourceDoc::ProgressSet(int position) {
    // Only changes reach the bar: a large file has far more lines than steps.
    if (m_progress != nullptr && position != m_progressPos)
        m_progress->SetPos(position);
    m_progressPos = position;
}

void CSourceDoc::ProgressEnd() {
    // Clearing m_progressShown makes a second call, from the scope guard after ReportFileError, do
    // nothing.
    if (m_progressShown && m_progress != nullptr)
        m_progress->End();
    m_progressShown = false;
}

bool CSourceDoc::ReportFileError(const std::string& path, const std::string& reason) {
    ProgressEnd();
    // The message is "path: reason"; it is kept for GetError and also shown in a box.
    m_error.Set(platform::Format("%s: %s", platform::InsertedText(path).c_str(), reason.c_str()));
    platform::ShowMessageBox(kCaption, m_error.Get());
    return false;
}

bool CSourceDoc::OnOpenDocument(const std::string& path) {
    ProgressBegin("Reading:");
    const ProgressScope progressEnd([this] { ProgressEnd(); });
    // The old text and the modified flag are cleared before reading, so a failed open leaves an
    // empty, unmodified document.
    DeleteContents();
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!platform::ReadBinaryFile(path, bytes, reason))
        return ReportFileError(path, reason);
    ProgressSet(0);
    // The lines look at the file's bytes, which the line array keeps.
    const std::size_t breaks = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    m_lines.Adopt(std::move(bytes), breaks + 1);
    const std::string_view text = m_lines.GetAdopted();
    // An empty text uses 1 so the percentage below never divides by zero.
    const double size = text.empty() ? 1.0 : static_cast<double>(text.size());
    double total = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = text.find('\n', start);
        const bool ended = found != std::string_view::npos;
        const std::size_t end = ended ? found : text.size();
        std::size_t length = end - start;
        CSourceLine::LineEnd lineEnd = CSourceLine::LineEnd::None;
        if (ended) {
            lineEnd = CSourceLine::LineEnd::LF;
            // A CR is part of the end only just before an LF: "x\r\n" gives found 2, length 2,
            // text[1] is '\r', so the line is "x" with CRLF; a CR anywhere else stays in the text.
            if (length > 0 && text[end - 1] == '\r') {
                lineEnd = CSourceLine::LineEnd::CRLF;
                --length;
            }
        }
        // The line number is 1-based (the lines appended so far plus one), and the partly filled
        // array is emptied before the failure is reported.
        if (length > CSourceLine::kMaxBytes) {
            const int number = m_lines.GetSize() + 1;
            m_lines.RemoveAll();
            return ReportFileError(path, platform::Format("Line %d is longer than %zu bytes",
                                                          number, CSourceLine::kMaxBytes));
        }
        m_lines.AppendView(start, length, lineEnd);
        total += static_cast<double>(length);
        // Reading fills 0 to 80 by bytes of line text: 50 of 200 bytes gives 20. Line-end bytes
        // are not counted, so the bar can stop short of 80 before the jumps to 90 and 100.
        ProgressSet(static_cast<int>(total * 80.0 / size));
        start = end + 1;
    }
    // An empty file still gets one empty line.
    if (m_lines.GetSize() == 0)
        m_lines.AppendLine(std::string_view());
    ProgressSet(90);
    ProgressSet(100);
    m_lines.ClearError();
    // DeleteContents already cleared the flag, so no notice is sent for a load.
    SetModifiedFlag(false);
    return true;
}

bool CSourceDoc::OnSaveDocument(const std::string& path) {
    ProgressBegin("Saving:");
    const ProgressScope progressEnd([this] { ProgressEnd(); });
    platform::AtomicFileWriter writer;
    // Lines go to the writer first and Commit finishes the save; every failure returns before
    // Commit and before the flag is cleared, so the document stays modified.
    if (!writer.Open(path))
        return ReportFileError(path, writer.Error());
    ProgressSet(0);
    const int count = m_lines.GetSize();
    for (int i = 0; i < count; ++i) {
        ProgressSet(static_cast<int>(i * 80.0 / count));
        const CSourceLine& line = *m_lines.GetLine(i);
        if (!writer.Write(line.GetText()) || !writer.Write(LineEndBytes(line.GetLineEnd())))
            return ReportFileError(path, writer.Error());
    }
    ProgressSet(90);
    if (!writer.Commit())
        return ReportFileError(path, writer.Error());
    ProgressSet(100);
    SetModifiedFlag(false);
    return true;
}

bool CSourceDoc::DoSave(const std::string& path) {
    // The path is made absolute before writing, and the document takes it only after a successful
    // save and only when it differs, so saving in place leaves the title and recent-file list
    // alone.
    const std::string full = platform::AbsolutePath(path, platform::Backslash::Character);
    if (!OnSaveDocument(full))
        return false;
    if (full != m_path)
        SetPathName(full);
    return true;
}

bool CSourceDoc::DoFileSave(QWidget* parent) {
    if (m_path.empty())
        return DoSaveAs(parent);
    return DoSave(m_path);
}

bool CSourceDoc::DoSaveAs(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    QString suffix;
    if (m_template != nullptr) {
        filters << QString::fromStdString(m_template->GetFilterName());
        // The template's extension without its first character, e.g. ".asm" becomes "asm".
        suffix = QString::fromStdString(m_template->GetFilterExt()).mid(1);
    }
    filters << QStringLiteral("All Files (*)");
    dialog.setNameFilters(filters);
    // A typed name gets the suffix of the file type chosen: none with All Files.
    dialog.setDefaultSuffix(suffix);
    // own is the first filter: the template's when there is one, otherwise All Files, whose suffix
    // is empty anyway.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffix, own = filters.front()](const QString& chosen) {
                         dialog.setDefaultSuffix(chosen == own ? suffix : QString());
                     });
    if (!m_path.empty())
        dialog.selectFile(QString::fromStdString(m_path));
    else
        dialog.selectFile(QString::fromStdString(m_title));
    // A cancelled dialog, or one that returns no file, answers false without saving.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return DoSave(dialog.selectedFiles().front().toStdString());
}

bool CSourceDoc::SaveModified(QWidget* parent) {
    if (!m_modified)
        return true;
    // The question names the file, or the title of a document never saved.
    switch (AskToSaveChanges(GetSaveName())) {
    // A failed save answers false, so the caller treats it like a cancel.
    case SaveAnswer::Yes:
        return DoFileSave(parent);
    case SaveAnswer::No:
        // The changes are dropped only by the caller closing the document; the flag stays set
        // here.
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

std::string CSourceDoc::GetSaveName() const {
    return platform::PrintableText(m_path.empty() ? m_title : m_path);
}

void CSourceDoc::SetPathName(const std::string& path) {
    // An empty path keeps the current title; otherwise the title becomes the file name of the
    // absolute path.
    m_path =
        path.empty() ? std::string() : platform::AbsolutePath(path, platform::Backslash::Character);
    SetTitle(m_path.empty() ? m_title
                            : platform::PathFileName(m_path, platform::Backslash::Character));
    if (m_recentFiles != nullptr)
        m_recentFiles->Add(m_path);
}

void CSourceDoc::SetTitle(std::string title) {
    m_title = std::move(title);
    for (CSourceView* view : m_views)
        view->DocumentTitleChanged();
}

std::string CSourceDoc::GetLineText(int line) const {
    return std::string(GetLineView(line));
}

std::string_view CSourceDoc::GetLineView(int line) const {
    const CSourceLine* text = m_lines.GetLine(line);
    return text != nullptr ? text->GetText() : std::string_view();
}

std::size_t CSourceDoc::GetByteOffset(int line, int column) const {
    const CSourceLine* text = m_lines.GetLine(line);
    return text != nullptr ? text->ByteOffset(column) : 0;
}

CSourceDoc::LineEnd CSourceDoc::GetLineEnd(int line) const {
    const CSourceLine* text = m_lines.GetLine(line);
    return text != nullptr ? text->GetLineEnd() : LineEnd::None;
}

// Stops at the first line with text, unlike GetTextLength, which visits every line.
bool CSourceDoc::HasText() const {
    for (int i = 0; i < m_lines.GetSize(); ++i)
        if (!m_lines.GetLine(i)->GetText().empty())
            return true;
    return false;
}

int CSourceDoc::GetLineLength(int line) const {
    const CSourceLine* text = m_lines.GetLine(line);
    return text != nullptr ? text->GetLength() : 0;
}

int CSourceDoc::GetTextLength() const {
    // The sum is taken in 64 bits and limited to INT_MAX so a huge text cannot overflow the int
    // result.
    int64_t total = 0;
    for (int i = 0; i < m_lines.GetSize(); ++i)
        total += m_lines.GetLine(i)->GetLength();
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

bool CSourceDoc::IsWordChar(const CSourceGlyph& glyph) {
    // Only ASCII letters and digits count; any other character is never a word character.
    const char32_t c = glyph.GetChar();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
           c == '_';
}

int CSourceDoc::GetGlyphs(int line, std::span<CSourceGlyph> buffer) const {
    const CSourceLine* text = m_lines.GetLine(line);
    return text != nullptr ? text->GetGlyphs(line, buffer) : 0;
}

void CSourceDoc::GetText(const CSourceGlyph& from, const CSourceGlyph& to, std::string& out) const {
    CSourceGlyph end;
    end.CopyPosition(to);
    // to is exclusive and Mid includes both ends, so end steps back one character; when that step
    // crosses a line end, end lies on an earlier line and the break before to is added below as
    // the separator.
    m_lines.MoveLeft(end);
    if (!m_lines.Mid(from, end, out, m_separator))
        return;
    if (end.GetLine() < to.GetLine())
        out += m_separator;
}

int CSourceDoc::HasExtension(const char* ext) const {
    const std::string extension = platform::PathExtension(m_path);
    // PathExtension keeps the leading '.', which is dropped before comparing; a null ext compares
    // as an empty string.
    return platform::AsciiCompareNoCase(extension.empty() ? extension : extension.substr(1),
                                        ext != nullptr ? ext : "");
}

void CSourceDoc::InsertChar(const CSourceGlyph& pos, char ch) {
    (void)m_lines.InsertChar(pos, ch);
    SetModifiedFlag(true);
}

void CSourceDoc::InsertText(const CSourceGlyph& pos, std::string_view text, CSourceGlyph& end) {
    (void)m_lines.InsertText(pos, text, end);
    SetModifiedFlag(true);
}

void CSourceDoc::Delete(const CSourceGlyph& from, const CSourceGlyph& to) {
    CSourceGlyph first;
    first.CopyPosition(from);
    CSourceGlyph last;
    last.CopyPosition(to);
    // Both ends are clamped first, so positions below the last line delete up to the end of the
    // text.
    ClampPosition(first);
    ClampPosition(last);
    (void)m_lines.Delete(first, last);
    SetModifiedFlag(true);
}

void CSourceDoc::AddView(CSourceView* view) {
    // A view already listed is not added again.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CSourceDoc::RemoveView(CSourceView* view) {
    // Removes every occurrence of the view.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CSourceDoc::UpdateAllViews(CSourceView* sender) {
    // A copy: an update may not change the list, but a view's report may run
    // code that opens or closes windows.
    const std::vector<CSourceView*> views = m_views;
    for (CSourceView* view : views)
        if (view != sender)
            view->OnUpdate(sender);
}
