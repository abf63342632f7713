#pragma once
// The Output page: a read-only white pane of build output in the fixed font,
// which keeps at most about 20,000 characters by dropping its oldest lines
// and turns a double-clicked assembler diagnostic into a request to open its
// source line. A line of a build keeps the file its diagnostic names, as the
// build found it (BuildLine), for as long as the line stays in the pane.
#include "project/AsmTool.h"
#include "project/CmdLineTool.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <string>
#include <string_view>
#include <vector>

class COutputCtrl : public QPlainTextEdit {
    Q_OBJECT
public:
    // When the pane holds this many characters (line breaks counted as the
    // two characters CR LF), an append first drops old lines.
    static constexpr int kTextLimit = 20000;
    // Lines an append drops at most.
    static constexpr int kLinesDropped = 10;

    // line -1: the text is not a diagnostic.
    using Diagnostic = CAsmTool::Diagnostic;

    explicit COutputCtrl(QWidget* parent = nullptr);

    // AddText, then a line break when lineBreak.
    void AddLine(std::string_view text, bool lineBreak);
    // Each piece before a "\n" is appended with a line break; what follows
    // the last "\n", when not empty, without one. Control bytes and bytes
    // that are no UTF-8 are shown as "\xNN" (a text may quote a file).
    void AddText(std::string_view text);
    // Appends at the end (after the cap) and scrolls to it.
    void Append(std::string_view text);
    // AddLine(text, true), done together with the other lines queued in the
    // same pass of the event loop: a build prints faster than anyone reads,
    // so only the lines that the cap keeps are laid out and the pane scrolls
    // once. Every read of the pane, and every other change of it, sees the
    // queued lines as appended.
    void QueueLine(std::string_view text);
    // The same for a line of a build, with the file its diagnostic names.
    void QueueLine(const BuildLine& line);
    void Clear();

    // The diagnostic on the zero-based line of the pane.
    void ParseErrorLine(int lineIndex, int& line, std::string& message, std::string& file,
                        std::string& kind) const;
    // The assembler's message form (CAsmTool::ParseDiagnostic).
    static Diagnostic ParseDiagnostic(std::string_view text);

    // The text of a zero-based line; empty outside the pane.
    std::string GetLine(int lineIndex) const;
    // The line with the file that a build said its diagnostic names (none
    // for a line that came from elsewhere).
    BuildLine GetBuildLine(int lineIndex) const;
    int GetLineCount() const;
    // The pane's length with line breaks counted as CR LF.
    int GetTextLength() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DropOldLines();
    // Appends the queued lines as AddLine would, one after the other.
    void AppendQueuedLines();
    // For the reads: the queued lines belong to the pane's text already.
    void AppendQueuedLines() const { const_cast<COutputCtrl*>(this)->AppendQueuedLines(); }

    std::vector<BuildLine> m_queued;
    QTimer m_queueTimer;
};
