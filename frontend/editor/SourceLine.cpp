/*
 * Holds one line of editor text, either borrowing outside bytes (View) or owning a string that Own
 * copies on the first edit. Callers work in character columns, and ByteOffset and ColumnOfByte map
 * them to bytes, using a fast path when the cached ASCII test passes. Every edit goes through Own
 * and then TextChanged, which repoints m_data and resets the ASCII and comment caches. GetGlyphs
 * uses the comment column to colour each character as code or comment.
 */
#include "frontend/editor/SourceLine.h"

#include "frontend/editor/Utf8Text.h"

#include <algorithm>

CSourceLine::CSourceLine(std::string_view text, LineEnd end)
    : m_own(std::make_unique<std::string>(text.substr(0, kMaxBytes))) {
    SetLineEnd(end);
    TextChanged();
}

// Borrows the bytes without copying them; they must stay alive and unmoved until an edit copies
// them through Own.
CSourceLine CSourceLine::View(std::string_view bytes, LineEnd end) {
    CSourceLine line;
    line.m_data = bytes.data();
    line.m_bytes = static_cast<uint32_t>(std::min(bytes.size(), kMaxBytes));
    line.SetLineEnd(end);
    return line;
}

// The first edit of a borrowed line copies its bytes; after that, edits change the owned string.
std::string& CSourceLine::Own() {
    if (!m_own)
        m_own = std::make_unique<std::string>(GetText());
    return *m_own;
}

bool CSourceLine::HasRoomFor(std::size_t bytes) const {
    // Written as a subtraction, so adding to m_bytes cannot overflow; m_bytes never exceeds
    // kMaxBytes, because construction caps it and each growing edit checks here first.
    return bytes <= kMaxBytes - m_bytes;
}

// Must follow every change to m_own, because a reallocation moves data() and both caches may now
// be wrong.
void CSourceLine::TextChanged() {
    m_data = m_own->data();
    m_bytes = static_cast<uint32_t>(m_own->size());
    m_ascii = kAsciiUnknown;
    m_commentColumn = -1;
}

bool CSourceLine::IsAscii() const {
    // The ASCII test runs once per text and is then cached until the next edit.
    if (m_ascii == kAsciiUnknown)
        m_ascii = utf8::IsAscii(GetText()) ? kAsciiOnly : kAsciiNot;
    return m_ascii == kAsciiOnly;
}

int CSourceLine::GetLength() const {
    return static_cast<int>(IsAscii() ? m_bytes : utf8::CountCharacters(GetText()));
}

// Columns of 0 or less map to byte 0. On an ASCII line, a column past the end is clamped, so
// column 12 on "mov r4" gives 6.
std::size_t CSourceLine::ByteOffset(int column) const {
    if (column <= 0)
        return 0;
    if (IsAscii())
        return std::min<std::size_t>(static_cast<std::size_t>(column), m_bytes);
    return utf8::ByteOffset(GetText(), column);
}

int CSourceLine::ColumnOfByte(std::size_t offset) const {
    // An offset past the end is clamped to the line's length.
    offset = std::min<std::size_t>(offset, m_bytes);
    return static_cast<int>(IsAscii() ? offset : utf8::CountCharacters(GetText().substr(0, offset)));
}

bool CSourceLine::GetChar(CSourceGlyph& glyph) const {
    const int column = glyph.GetColumn();
    // A negative column reads as character 0.
    if (column < 0) {
        glyph.SetChar(U'\0');
        return true;
    }
    const std::size_t at = ByteOffset(column);
    std::size_t length = 0;
    glyph.SetChar(utf8::Decode(GetText(), at, length));
    return true;
}

bool CSourceLine::Mid(int column, std::string& out) const {
    out = GetText().substr(ByteOffset(column));
    return true;
}

bool CSourceLine::Left(int count, std::string& out) const {
    out = GetText().substr(0, ByteOffset(count));
    return true;
}

bool CSourceLine::Mid(int first, int last, std::string& out) const {
    // Both ends are inclusive, and the count is taken in long so that last - first cannot
    // overflow. For example, first 2 and last 4 on "mov r4,r5" give "v r".
    const long count = static_cast<long>(last) - first + 1;
    if (count <= 0) {
        out.clear();
        return true;
    }
    const std::size_t from = ByteOffset(first);
    const std::string_view rest = GetText().substr(from);
    out = rest.substr(0, IsAscii() ? static_cast<std::size_t>(count) : utf8::ByteOffset(rest, count));
    return true;
}

bool CSourceLine::Truncate(int column) {
    const std::size_t from = ByteOffset(column);
    // Changes, and so copies a borrowed line, only when the column lies inside the text.
    if (from < m_bytes) {
        Own().resize(from);
        TextChanged();
    }
    return true;
}

bool CSourceLine::InsertChar(int column, char ch) {
    return InsertText(column, std::string_view(&ch, 1));
}

bool CSourceLine::InsertText(int column, std::string_view text) {
    // Fails without any change when the line would pass kMaxBytes.
    if (!HasRoomFor(text.size()))
        return false;
    const std::size_t at = ByteOffset(column);
    Own().insert(at, text);
    TextChanged();
    return true;
}

bool CSourceLine::Delete(int column, int count) {
    // Counts below 1 and columns at or past the end change nothing. Erase stops at the end, so
    // Delete(4, 10) on "mov r4" leaves "mov ".
    if (count < 1)
        return true;
    const std::size_t from = ByteOffset(column);
    if (from >= m_bytes)
        return true;
    const std::string_view rest = GetText().substr(from);
    const std::size_t bytes =
        IsAscii() ? static_cast<std::size_t>(count) : utf8::ByteOffset(rest, count);
    Own().erase(from, bytes);
    TextChanged();
    return true;
}

bool CSourceLine::Append(const CSourceLine& other) {
    return Append(other.GetText());
}

bool CSourceLine::Append(std::string_view text) {
    if (!HasRoomFor(text.size()))
        return false;
    Own().append(text);
    TextChanged();
    return true;
}

void CSourceLine::FindComment() const {
    // ';' and '*' are single bytes that no UTF-8 sequence contains.
    const std::string_view text = GetText();
    // A '*' in the first byte makes the whole line a comment; otherwise the comment starts at the
    // first ';'. For example, "mov r4 ; x" gives column 7.
    std::size_t at = text.find(';');
    if (!text.empty() && text.front() == '*')
        at = 0;
    if (at == std::string_view::npos)
        m_commentColumn = kNoComment;
    else
        m_commentColumn = static_cast<int32_t>(IsAscii() ? at : utf8::CountCharacters(text.substr(0, at)));
}

int CSourceLine::GetCommentColumn() const {
    if (m_commentColumn < 0)
        FindComment();
    return m_commentColumn;
}

// Fills at most buffer.size() glyphs, one per decoded character, with columns counting characters.
// Characters before the comment column are code and the rest are comment, and the result is the
// number filled.
int CSourceLine::GetGlyphs(int lineIndex, std::span<CSourceGlyph> buffer) const {
    const int comment = GetCommentColumn();
    const std::string_view text = GetText();
    int count = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size() && static_cast<std::size_t>(count) < buffer.size();
         at += length, ++count) {
        CSourceGlyph& glyph = buffer[static_cast<std::size_t>(count)];
        glyph.SetChar(utf8::Decode(text, at, length));
        glyph.SetPosition(lineIndex, count);
        glyph.SetColourClass(count < comment ? CSourceGlyph::kColourCode
                                             : CSourceGlyph::kColourComment);
    }
    return count;
}
