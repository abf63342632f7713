#pragma once
// The Output page: a read-only white pane of build output in the fixed font,
// which keeps at most about 20,000 characters by dropping its oldest lines
// and turns a double-clicked assembler diagnostic into a request to open its
// source line.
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

    struct Diagnostic {
        int line = -1; // -1: the text is not a diagnostic
        std::string message;
        std::string file;
        std::string kind;
    };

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
    void Clear();

    // The diagnostic on the zero-based line of the pane.
    void ParseErrorLine(int lineIndex, int& line, std::string& message, std::string& file,
                        std::string& kind) const;
    // "<kind>, file <file>, line <n>:<message>" with n above 0; the file is
    // what stands between "file " and the last ", line " followed by a line
    // number and ":", so a file name may hold commas.
    static Diagnostic ParseDiagnostic(std::string_view text);

    // The text of a zero-based line; empty outside the pane.
    std::string GetLine(int lineIndex) const;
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

    std::vector<std::string> m_queued;
    QTimer m_queueTimer;
};
