#include "frontend/shell/OutputCtrl.h"

#include "frontend/kit/ShellFrameWindow.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/PrintableText.h"
#include "platform/WindowMessages.h"

#include <QFont>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <deque>

namespace {

const std::array<const char*, 4> kBanner = {
    "VALDIREK MSP430 Simulation Environment",
    "Copyright (c) Quennimar. All rights reserved.",
    "Quennimar Development Tools",
    "https://quennimar.example",
};

// The file a build line names, kept with the line's block.
class BuildLineData final : public QTextBlockUserData {
public:
    BuildLineData(BuildLine::File file, std::string detail)
        : m_file(file), m_detail(std::move(detail)) {}
    BuildLine::File File() const { return m_file; }
    const std::string& Detail() const { return m_detail; }

private:
    BuildLine::File m_file;
    std::string m_detail;
};

} // namespace

COutputCtrl::COutputCtrl(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("OutputPane"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // Read-only, but white like an editable pane.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
    m_queueTimer.setSingleShot(true);
    m_queueTimer.setInterval(0);
    connect(&m_queueTimer, &QTimer::timeout, this, [this] { AppendQueuedLines(); });
    for (const char* line : kBanner)
        AddLine(line, true);
}

void COutputCtrl::AddLine(std::string_view text, bool lineBreak) {
    AppendQueuedLines();
    AddText(text);
    if (lineBreak)
        Append("\n");
}

void COutputCtrl::AddText(std::string_view text) {
    // A text may quote a file's line: its control bytes are shown escaped.
    AppendQueuedLines();
    for (;;) {
        const auto lineFeed = text.find('\n');
        if (lineFeed == std::string_view::npos)
            break;
        std::string_view piece = text.substr(0, lineFeed);
        if (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);
        Append(platform::PrintableText(piece));
        Append("\n");
        text.remove_prefix(lineFeed + 1);
    }
    if (!text.empty())
        Append(platform::PrintableText(text));
}

int COutputCtrl::GetLineCount() const {
    AppendQueuedLines();
    return document()->blockCount();
}

int COutputCtrl::GetTextLength() const {
    AppendQueuedLines();
    // characterCount holds one separator per line, the last line's included.
    return document()->characterCount() - 1 + (document()->blockCount() - 1);
}

std::string COutputCtrl::GetLine(int lineIndex) const {
    AppendQueuedLines();
    const QTextBlock block = document()->findBlockByNumber(lineIndex);
    return block.isValid() ? block.text().toStdString() : std::string();
}

BuildLine COutputCtrl::GetBuildLine(int lineIndex) const {
    AppendQueuedLines();
    BuildLine line;
    const QTextBlock block = document()->findBlockByNumber(lineIndex);
    if (!block.isValid())
        return line;
    line.text = block.text().toStdString();
    if (const auto* data = dynamic_cast<const BuildLineData*>(block.userData())) {
        line.file = data->File();
        line.detail = data->Detail();
    }
    return line;
}

void COutputCtrl::DropOldLines() {
    // The newest line stays even when fewer lines than the ten to drop
    // hold the whole limit (one very long line): the line after a final
    // break is still empty and is not the newest.
    const QTextBlock last = document()->lastBlock();
    int newest = last.blockNumber();
    if (last.length() <= 1 && newest > 0)
        --newest;
    const int dropped = std::min(kLinesDropped, newest);
    if (dropped <= 0)
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.setPosition(document()->findBlockByNumber(dropped).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void COutputCtrl::Append(std::string_view text) {
    AppendQueuedLines();
    if (GetTextLength() >= kTextLimit)
        DropOldLines();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    setTextCursor(cursor);
    ensureCursorVisible();
}

namespace {

// The pane's lines as the cap sees them, for appending many at once: the
// lines already shown (their lengths only) and those added (with their text).
class PaneModel {
public:
    PaneModel(const QTextDocument& document, int textLimit, int linesDropped)
        : m_limit(textLimit), m_linesDropped(linesDropped) {
        for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
            m_lines.push_back({block.length() - 1, true, {}, -1});
        m_shownLines = int(m_lines.size());
        m_length = document.characterCount() - 1 + (int(m_lines.size()) - 1);
    }

    // What COutputCtrl::Append does to the pane, on the model; text comes
    // from the queued line entry.
    void Append(const QString& text, int entry) {
        if (m_length >= m_limit)
            DropOldLines();
        if (text == QLatin1String("\n")) {
            m_lines.push_back({0, false, {}, -1});
            m_length += 2;
            return;
        }
        Line& last = m_lines.back();
        last.length += text.size();
        last.text += text;
        if (!text.isEmpty())
            last.entry = entry;
        m_length += int(text.size());
    }

    // Once the text is in the pane, its lines are the model's, one for one;
    // from this one on they may hold queued text.
    int FirstChangedLine() const { return std::max(0, m_shownLines - m_droppedShown - 1); }
    int LineCount() const { return int(m_lines.size()); }
    // The queued entry that put the line's text there last, or -1.
    int EntryOf(int line) const { return m_lines[std::size_t(line)].entry; }

    // Lines of the shown text that go from the top.
    int DroppedShownLines() const { return m_droppedShown; }
    bool KeepsShownLines() const { return m_droppedShown < m_shownLines; }
    // What follows the text that stays: appended to the last shown line when
    // one stays, else the whole new text of the pane.
    QString AddedText() const {
        QString added;
        bool first = true;
        for (const Line& line : m_lines) {
            // Of the shown lines only the last can have text added.
            if (!line.shown && !first)
                added += QLatin1Char('\n');
            added += line.text;
            first = false;
        }
        return added;
    }

private:
    struct Line {
        qsizetype length;
        bool shown; // already in the pane; text then holds only what is added to it
        QString text;
        int entry;
    };

    void DropOldLines() {
        // As COutputCtrl::DropOldLines: the newest line stays.
        int newest = int(m_lines.size()) - 1;
        if (m_lines.back().length <= 0 && newest > 0)
            --newest;
        const int dropped = std::min(m_linesDropped, newest);
        for (int i = 0; i < dropped; ++i) {
            m_length -= int(m_lines.front().length) + 2;
            if (m_lines.front().shown)
                ++m_droppedShown;
            m_lines.pop_front();
        }
    }

    const int m_limit;
    const int m_linesDropped;
    std::deque<Line> m_lines;
    int m_shownLines = 0;
    int m_droppedShown = 0;
    int m_length = 0;
};

} // namespace

void COutputCtrl::QueueLine(std::string_view text) {
    QueueLine(BuildLine{std::string(text), BuildLine::File::None, std::string()});
}

void COutputCtrl::QueueLine(const BuildLine& line) {
    m_queued.push_back(line);
    if (!m_queueTimer.isActive())
        m_queueTimer.start();
}

void COutputCtrl::AppendQueuedLines() {
    if (m_queued.empty())
        return;
    m_queueTimer.stop();
    const std::vector<BuildLine> queued = std::move(m_queued);
    m_queued.clear();
    PaneModel model(*document(), kTextLimit, kLinesDropped);
    const QString lineBreak = QStringLiteral("\n");
    for (int entry = 0; entry < int(queued.size()); ++entry) {
        // AddLine(line, true): each piece before a line feed, then the break.
        // As AddText: control bytes escaped, the CR of a CR LF dropped.
        auto appendShown = [&model, entry](std::string_view piece) {
            const std::string shown = platform::PrintableText(piece);
            model.Append(QString::fromUtf8(shown.data(), qsizetype(shown.size())), entry);
        };
        std::string_view rest = queued[std::size_t(entry)].text;
        for (auto lineFeed = rest.find('\n'); lineFeed != std::string_view::npos;
             lineFeed = rest.find('\n')) {
            std::string_view piece = rest.substr(0, lineFeed);
            if (!piece.empty() && piece.back() == '\r')
                piece.remove_suffix(1);
            appendShown(piece);
            model.Append(lineBreak, entry);
            rest.remove_prefix(lineFeed + 1);
        }
        if (!rest.empty())
            appendShown(rest);
        model.Append(lineBreak, entry);
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    if (model.DroppedShownLines() > 0) {
        cursor.movePosition(QTextCursor::Start);
        if (model.KeepsShownLines())
            cursor.setPosition(document()->findBlockByNumber(model.DroppedShownLines()).position(),
                               QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(model.AddedText());
    cursor.endEditBlock();
    // The lines of a build keep the file their diagnostic names.
    QTextBlock block = document()->findBlockByNumber(model.FirstChangedLine());
    for (int line = model.FirstChangedLine(); line < model.LineCount() && block.isValid();
         ++line, block = block.next()) {
        const int entry = model.EntryOf(line);
        if (entry < 0 || queued[std::size_t(entry)].file == BuildLine::File::None)
            continue;
        const BuildLine& from = queued[std::size_t(entry)];
        block.setUserData(new BuildLineData(from.file, from.detail)); // the block owns it
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

void COutputCtrl::Clear() {
    // Lines still queued would be gone with the rest.
    m_queued.clear();
    m_queueTimer.stop();
    clear();
}

COutputCtrl::Diagnostic COutputCtrl::ParseDiagnostic(std::string_view text) {
    return CAsmTool::ParseDiagnostic(text);
}

void COutputCtrl::ParseErrorLine(int lineIndex, int& line, std::string& message, std::string& file,
                                 std::string& kind) const {
    const Diagnostic found = ParseDiagnostic(GetLine(lineIndex));
    line = found.line;
    message = found.message;
    file = found.file;
    kind = found.kind;
}

void COutputCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The pane's own double-click (word selection) is not wanted.
    if (event->button() != Qt::LeftButton)
        return;
    const int lineIndex = cursorForPosition(event->position().toPoint()).blockNumber();
    SendWindowMessage(ShellFrameWindow(this), msg::WM_OUTPUT_LINE_ACTIVATED, uint64_t(lineIndex),
                      0);
}
