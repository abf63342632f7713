#pragma once
// One open assembly source (".asm") or header (".h") file of the editor.
// The document holds the file's bytes as lines (a UTF-8 sequence is one
// character, any other byte stays as it is), reads and writes the file with progress on the main frame's status
// bar, and offers its views the text queries and the two editing primitives
// (insert one character, delete a range) every edit is built on. The first
// change after a load, a save or a new document tells the main frame
// (WM_DOCUMENT_MODIFIED), which then marks the project for a rebuild when
// the file belongs to it.
//
// A document is saved with the line ends it was read with: each line with
// its own (LF, CR LF, or none for a last line that had none); a line split
// off another takes that line's end, and a new document's lines end in LF.
// Saving replaces the file only when
// every byte was written (a symbolic link is written through, the mode is
// kept); a failed save shows the error, answers false and leaves the
// document modified.
//
// The document is shared by the views (and frames) that show it and goes
// with the last of them.
#include "frontend/editor/ArraySourceLine.h"
#include "frontend/editor/SourceGlyph.h"
#include "platform/ErrorText.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class CRecentFileList;
class CSourceDocTemplate;
class CSourceView;
class QWidget;

class CSourceDoc {
public:
    // The status-bar progress bar shown while a file is read or saved: it is
    // begun with its label ("Reading:" or "Saving:"), its width in percent of
    // the status pane (40) and its highest value (100), moved, and ended
    // when the operation ends, failed or not.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual void Begin(const std::string& label, int sizePercent, int highest) = 0;
        virtual void SetPos(int position) = 0;
        virtual void End() = 0;
    };

    using LineEnd = CSourceLine::LineEnd;

    CSourceDoc();
    ~CSourceDoc();
    CSourceDoc(const CSourceDoc&) = delete;
    CSourceDoc& operator=(const CSourceDoc&) = delete;

    // Reading and writing. Both answer false after showing the failure in a
    // message box; the text is kept for GetError too.
    [[nodiscard]] bool OnNewDocument();
    [[nodiscard]] bool OnOpenDocument(const std::string& path);
    [[nodiscard]] bool OnSaveDocument(const std::string& path);
    // Empties the text (no line at all) and clears the modified flag.
    void DeleteContents();

    // The save commands: Save asks for a name when the document has none
    // (Save As); SaveModified asks "Save changes to %s?" (GetSaveName) for a
    // modified document (Save saves, Don't Save drops the changes) and
    // answers false when the user cancelled or the save failed.
    [[nodiscard]] bool DoFileSave(QWidget* parent);
    [[nodiscard]] bool DoSaveAs(QWidget* parent);
    [[nodiscard]] bool DoSave(const std::string& path);
    [[nodiscard]] bool SaveModified(QWidget* parent);

    bool IsModified() const { return m_modified; }
    // Sends the modification notice when the flag goes from false to true.
    void SetModifiedFlag(bool modified = true);

    // The full path, empty for a document that was never saved. Setting one
    // (a file opened, saved under a new name) puts it at the top of the
    // recent-file list.
    const std::string& GetPathName() const { return m_path; }
    void SetPathName(const std::string& path);
    // The file name, or the template's untitled name.
    const std::string& GetTitle() const { return m_title; }
    // What the save question names: the full path, or the title of a
    // document never saved, made safe to show.
    std::string GetSaveName() const;
    void SetTitle(std::string title);
    CSourceDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(CSourceDocTemplate* docTemplate) { m_template = docTemplate; }
    void SetProgress(Progress* progress) { m_progress = progress; }
    void SetRecentFileList(CRecentFileList* recentFiles) { m_recentFiles = recentFiles; }

    // The end that follows the line in the file; None for a missing line.
    LineEnd GetLineEnd(int line) const;
    // Put between lines when text is copied out ("\n", the clipboard's).
    const std::string& GetLineSeparator() const { return m_separator; }

    // Text queries; missing lines give empty texts, 0 or false.
    int GetLineCount() const { return m_lines.GetSize(); }
    std::string GetLineText(int line) const;
    // The line's text without a copy; empty for a missing line.
    std::string_view GetLineView(int line) const;
    // Characters of the line.
    int GetLineLength(int line) const;
    // Byte offset of a character column of the line, limited to the line.
    std::size_t GetByteOffset(int line, int column) const;
    // Characters of all lines, line breaks not counted.
    int GetTextLength() const;
    // GetTextLength() > 0, without counting them all.
    bool HasText() const;
    bool GetCharAt(CSourceGlyph& glyph) const { return m_lines.GetCharAt(glyph); }
    // A letter or digit of the C locale, '$' or '_'.
    static bool IsWordChar(const CSourceGlyph& glyph);
    int GetGlyphs(int line, std::span<CSourceGlyph> buffer) const;
    // From from up to, not including, to; lines joined by the separator.
    void GetText(const CSourceGlyph& from, const CSourceGlyph& to, std::string& out) const;
    void MoveRight(CSourceGlyph& pos) const { m_lines.MoveRight(pos); }
    void MoveLeft(CSourceGlyph& pos) const { m_lines.MoveLeft(pos); }
    // A position limited to the text (below the last line is its end).
    void ClampPosition(CSourceGlyph& pos) const { m_lines.ClampPosition(pos); }
    // 0 when the path's extension (after its last '.') equals ext ignoring case.
    int HasExtension(const char* ext) const;

    // Editing primitives; each sets the modified flag, whatever it did.
    void InsertChar(const CSourceGlyph& pos, char ch);
    // The text as InsertChar and MoveRight would insert it character by
    // character; end receives the position after it.
    void InsertText(const CSourceGlyph& pos, std::string_view text, CSourceGlyph& end);
    // Both ends are limited to the text first.
    void Delete(const CSourceGlyph& from, const CSourceGlyph& to);

    bool CanUndo() const { return false; }
    bool Undo() { return true; }
    bool CanRedo() const { return false; }
    bool Redo() { return true; }

    // The views showing the document, in the order they were created.
    void AddView(CSourceView* view);
    void RemoveView(CSourceView* view);
    const std::vector<CSourceView*>& GetViews() const { return m_views; }
    // Repaints every view but sender and lets each report its caret.
    void UpdateAllViews(CSourceView* sender = nullptr);

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }
    void ClearError() { m_error.Clear(); }
    // The line array's last failure, emptied on reading.
    [[nodiscard]] std::string GetLinesError() { return m_lines.GetError(); }

private:
    void NotifyModified();
    // Ends the progress first: the operation is over once its failure is shown.
    bool ReportFileError(const std::string& path, const std::string& reason);
    void ProgressBegin(const char* label);
    void ProgressSet(int position);
    // Ends the progress once, however often it is called.
    void ProgressEnd();

    CArraySourceLine m_lines;
    std::string m_separator{"\n"};
    std::string m_path;
    std::string m_title;
    bool m_modified = false;
    CSourceDocTemplate* m_template = nullptr;
    Progress* m_progress = nullptr;
    CRecentFileList* m_recentFiles = nullptr;
    int m_progressPos = -1;
    bool m_progressShown = false;
    std::vector<CSourceView*> m_views;
    platform::ErrorText m_error;
};
