/*
 * Holds an editor's text as a vector of lines, each with its own line end, and applies edits and
 * cursor moves given as line and column positions. A line either owns its text or is a view into a
 * byte buffer that Adopt takes over whole, so Adopt must come before the AppendView calls.
 * Inserting a break splits a line, and deleting across lines joins them. Failures store a message
 * that GetError hands over once and then clears.
 */
#include "frontend/editor/ArraySourceLine.h"

#include "platform/Format.h"
#include "platform/MessageHook.h"

#include <algorithm>
#include <utility>

CSourceLine* CArraySourceLine::GetLine(int index) const {
    // Returns null for any index outside 0 to size - 1. The const_cast lets readers and editing
    // methods share this one bounds check.
    return index >= 0 && index < GetSize()
               ? const_cast<CSourceLine*>(&m_lines[static_cast<std::size_t>(index)])
               : nullptr;
}

bool CArraySourceLine::AppendLine(std::string_view text, LineEnd end) {
    m_lines.emplace_back(text, end);
    return true;
}

void CArraySourceLine::Adopt(std::vector<uint8_t> bytes, std::size_t lineCount) {
    // Lines are cleared before the storage is replaced, since views among them may refer to the
    // old bytes. The reserve sizes the vector for the views appended next.
    m_lines.clear();
    m_storage = std::move(bytes);
    m_lines.reserve(lineCount);
}

void CArraySourceLine::AppendView(std::size_t offset, std::size_t length, LineEnd end) {
    m_lines.push_back(CSourceLine::View(GetAdopted().substr(offset, length), end));
}

void CArraySourceLine::RemoveAll() {
    m_lines.clear();
    // Memory is released, not just emptied, for both the lines and the adopted bytes.
    m_lines.shrink_to_fit();
    m_storage.clear();
    m_storage.shrink_to_fit();
}

bool CArraySourceLine::FitsInLines(std::size_t head, std::size_t tail, std::string_view text) {
    // The head counts only on the first piece and the tail only on the last. For example, head 5,
    // tail 3 and "ab\ncdef" give 2 + 5 = 7 and 4 + 3 = 7, so the longest line is 7. Without a
    // break, the head is never added.
    std::size_t start = 0;
    std::size_t longest = 0;
    for (std::size_t next = text.find('\n'); next != std::string_view::npos;
         start = next + 1, next = text.find('\n', start))
        longest = std::max(longest, next - start + (start == 0 ? head : 0));
    longest = std::max(longest, text.size() - start + tail);
    return longest <= CSourceLine::kMaxBytes;
}

CArraySourceLine::LineEnd CArraySourceLine::EndForSplit(int index) const {
    // Walks upward to the nearest line that has an end, so a split below an unended last line
    // borrows the end of a line above. It gives LF when no line has an end.
    for (int i = index; i >= 0; --i)
        if (const LineEnd end = m_lines[static_cast<std::size_t>(i)].GetLineEnd();
            end != LineEnd::None)
            return end;
    return LineEnd::LF;
}

bool CArraySourceLine::GetCharAt(CSourceGlyph& glyph) const {
    // The character is cleared first, so a position outside the lines reads as '\0' along with the
    // false result.
    glyph.SetChar('\0');
    const CSourceLine* line = GetLine(glyph.GetLine());
    if (line == nullptr)
        return false;
    return line->GetChar(glyph);
}

bool CArraySourceLine::InsertChar(const CSourceGlyph& pos, char ch) {
    CSourceLine* line = GetLine(pos.GetLine());
    if (line == nullptr)
        return false;
    if (ch != '\n')
        return line->InsertChar(pos.GetColumn(), ch);
    std::string rest;
    // The text right of the column moves to the new line. For example, "abcd" split at column 2
    // leaves "ab" and inserts "cd" below it.
    line->Mid(pos.GetColumn(), rest);
    if (!rest.empty())
        line->Truncate(pos.GetColumn());
    // The new line ends as the split line did; a last line without an end
    // gets one now that a line follows it.
    const LineEnd end = line->GetLineEnd();
    line->SetLineEnd(EndForSplit(pos.GetLine()));
    m_lines.insert(m_lines.begin() + pos.GetLine() + 1, CSourceLine(rest, end));
    return true;
}

bool CArraySourceLine::InsertText(const CSourceGlyph& pos, std::string_view text,
                                  CSourceGlyph& end) {
    end.CopyPosition(pos);
    CSourceLine* line = GetLine(pos.GetLine());
    if (line == nullptr)
        return false;
    // A column past the line's end inserts at the end.
    const int column = std::clamp(pos.GetColumn(), 0, line->GetLength());
    const std::size_t firstBreak = text.find('\n');
    // The byte offset is taken before the insert, so at + text.size() is the byte just after the
    // inserted text. ColumnOfByte turns that byte back into a column.
    const std::size_t at = line->ByteOffset(column);
    if (firstBreak == std::string_view::npos) {
        if (!line->InsertText(column, text))
            return false;
        end.SetPosition(pos.GetLine(), line->ColumnOfByte(at + text.size()));
        return true;
    }
    // The length check comes before any change, so a refused text leaves the line untouched.
    if (!FitsInLines(at, line->GetText().size() - at, text))
        return false;
    // head + first piece stays on the line; the pieces between become lines of
    // their own; the last piece takes the rest of the line along. All new
    // lines go into the array in one insertion.
    std::string tail;
    line->Mid(column, tail);
    line->Truncate(column);
    line->Append(text.substr(0, firstBreak));
    // Every line split off takes the line's end; the last one keeps it.
    const LineEnd lineEnd = line->GetLineEnd();
    const LineEnd splitEnd = EndForSplit(pos.GetLine());
    line->SetLineEnd(splitEnd);
    std::vector<CSourceLine> added;
    std::size_t start = firstBreak + 1;
    for (;;) {
        const std::size_t next = text.find('\n', start);
        if (next == std::string_view::npos)
            break;
        added.emplace_back(text.substr(start, next - start), splitEnd);
        start = next + 1;
    }
    const std::string_view last = text.substr(start);
    // The last piece carries the old tail and the line's original end.
    added.emplace_back(std::string(last) + tail, lineEnd);
    const int addedCount = static_cast<int>(added.size());
    m_lines.insert(m_lines.begin() + pos.GetLine() + 1, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    end.SetPosition(pos.GetLine() + addedCount,
                    GetLine(pos.GetLine() + addedCount)->ColumnOfByte(last.size()));
    return true;
}

bool CArraySourceLine::Delete(const CSourceGlyph& from, const CSourceGlyph& to) {
    // An empty or reversed range deletes nothing and still succeeds; only the error text records
    // the call.
    if (from.Compare(to) >= 0) {
        m_error = platform::Format("Delete called with (%d,%d) to (%d,%d)", from.GetLine(),
                                   from.GetColumn(), to.GetLine(), to.GetColumn());
        return true;
    }
    if (from.GetLine() == to.GetLine())
        return DeleteColumns(from.GetLine(), from.GetColumn(), to.GetColumn());
    // The whole lines between the two go in one step.
    const int between = to.GetLine() - from.GetLine() - 1;
    const int first = from.GetLine() + 1;
    const int available = std::max(0, std::min(between, GetSize() - first));
    if (available > 0)
        m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + available);
    if (available < between)
        return Fail(platform::Format("Delete requested non-existent line %d", first + available));
    // After the erase, the last line of the range sits right after the first. It is trimmed up to
    // the end column first, and then the first line loses its tail and takes in what is left of
    // it.
    if (!DeleteColumns(from.GetLine() + 1, 0, to.GetColumn()))
        return false;
    return DeleteColumns(from.GetLine(), from.GetColumn(), -1);
}

bool CArraySourceLine::DeleteColumns(int line, int first, int end) {
    CSourceLine* text = GetLine(line);
    if (text == nullptr)
        return Fail(platform::Format("Delete requested non-existent line %d", line));
    const int length = text->GetLength();
    // An end of -1 means "to the end of the line, then join the next line onto it".
    const bool join = end == -1;
    if (join)
        end = length;
    // An empty line has nothing to delete, but it can still be joined.
    if (length > 0) {
        end = std::min(end, length);
        // A start past the end deletes nothing of this line (taking it as the
        // last character would eat that character before a join).
        first = std::clamp(first, 0, length);
        if (end < first)
            return Fail(platform::Format("Delete requested columns %d to %d", first, end));
        text->Delete(first, end - first);
    }
    if (!join)
        return true;
    CSourceLine* next = GetLine(line + 1);
    if (next == nullptr)
        return Fail(platform::Format("Delete requested non-existent line %d", line + 1));
    // What is left of the two lines ends as the second did.
    if (!text->Append(*next))
        return Fail(platform::Format("Joining lines %d and %d would make a line longer than %zu bytes",
                                     line, line + 1, CSourceLine::kMaxBytes));
    text->SetLineEnd(next->GetLineEnd());
    m_lines.erase(m_lines.begin() + line + 1);
    return true;
}

bool CArraySourceLine::Mid(const CSourceGlyph& from, const CSourceGlyph& to, std::string& out,
                           std::string_view separator) const {
    out.clear();
    // On this failure, the output may already hold the lines read so far.
    auto beyondBounds = [] {
        platform::ReportCriticalError("CArraySourceLine", "Mid", "Requested line beyond bounds");
        return false;
    };
    if (from.GetLine() == to.GetLine()) {
        const CSourceLine* line = GetLine(from.GetLine());
        if (line == nullptr)
            return beyondBounds();
        line->Mid(from.GetColumn(), to.GetColumn(), out);
        return true;
    }
    std::string piece;
    // The separator follows every line but the last. For example, three lines joined by "\r\n"
    // give piece, "\r\n", whole middle line, "\r\n", piece.
    for (int i = from.GetLine(); i <= to.GetLine(); ++i) {
        const CSourceLine* line = GetLine(i);
        if (line == nullptr)
            return beyondBounds();
        if (i == from.GetLine()) {
            line->Mid(from.GetColumn(), piece);
            out += piece;
            out += separator;
        } else if (i < to.GetLine()) {
            out += line->GetText();
            out += separator;
        } else {
            line->Left(to.GetColumn() + 1, piece);
            out += piece;
        }
    }
    return true;
}

bool CArraySourceLine::SettleBelowText(CSourceGlyph& pos) const {
    const int count = GetSize();
    // Returns true only when it moved the position: an empty text puts it at (0,0), and a line
    // past the last puts it at the last line's end. Lines above the first are left for the caller.
    if (count == 0) {
        pos.SetPosition(0, 0);
        return true;
    }
    if (pos.GetLine() >= count) {
        pos.SetPosition(count - 1, GetLine(count - 1)->GetLength());
        return true;
    }
    return false;
}

void CArraySourceLine::ClampPosition(CSourceGlyph& pos) const {
    if (SettleBelowText(pos))
        return;
    if (pos.GetLine() < 0) {
        pos.SetPosition(0, 0);
        return;
    }
    // The column is clamped into 0 to the line's length.
    pos.SetColumn(std::clamp(pos.GetColumn(), 0, GetLine(pos.GetLine())->GetLength()));
}

bool CArraySourceLine::MoveRight(CSourceGlyph& pos) const {
    if (SettleBelowText(pos))
        return true;
    const int count = GetSize();
    if (pos.GetLine() < 0)
        pos.SetPosition(0, 0);
    const int length = GetLine(pos.GetLine())->GetLength();
    int column = pos.GetColumn() + 1;
    // Stepping past the end moves to column 0 of the next line. For example, column 4 on a
    // 4-character line moves to the next line's start. On the last line, the position stays at the
    // end.
    if (column > length) {
        column = length;
        if (pos.GetLine() < count - 1) {
            pos.SetPosition(pos.GetLine() + 1, 0);
            return true;
        }
    }
    pos.SetColumn(column);
    return true;
}

bool CArraySourceLine::MoveLeft(CSourceGlyph& pos) const {
    if (SettleBelowText(pos))
        return true;
    if (pos.GetLine() < 0) {
        pos.SetPosition(0, 0);
        return true;
    }
    // A column past the end steps back from the line's end. Column 0 moves to the end of the line
    // above, or stays at (0,0) on the first line.
    int column = std::min(pos.GetColumn(), GetLine(pos.GetLine())->GetLength()) - 1;
    if (column < 0) {
        column = 0;
        if (pos.GetLine() > 0) {
            pos.SetPosition(pos.GetLine() - 1, GetLine(pos.GetLine() - 1)->GetLength());
            return true;
        }
    }
    pos.SetColumn(column);
    return true;
}

std::string CArraySourceLine::GetError() {
    // The message is returned once; the stored text is then empty until the next failure.
    return std::exchange(m_error, std::string());
}

// Callers write return Fail(...) so that the message is stored and false is returned in one step.
bool CArraySourceLine::Fail(std::string text) {
    m_error = std::move(text);
    return false;
}
