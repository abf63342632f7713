#include "frontend/editor/SourceLine.h"

#include <algorithm>

namespace {

// A column clamped into 0 .. length.
std::size_t ClampColumn(int column, std::size_t length) {
    if (column < 0)
        return 0;
    return std::min(static_cast<std::size_t>(column), length);
}

} // namespace

bool CSourceLine::GetChar(CSourceGlyph& glyph) const {
    const int column = glyph.GetColumn();
    glyph.SetChar(column >= 0 && column < GetLength() ? m_text[static_cast<std::size_t>(column)]
                                                      : '\0');
    return true;
}

bool CSourceLine::Mid(int column, std::string& out) const {
    out = m_text.substr(ClampColumn(column, m_text.size()));
    return true;
}

bool CSourceLine::Left(int count, std::string& out) const {
    out = m_text.substr(0, ClampColumn(count, m_text.size()));
    return true;
}

bool CSourceLine::Mid(int first, int last, std::string& out) const {
    const std::size_t from = ClampColumn(first, m_text.size());
    const long count = static_cast<long>(last) - first + 1;
    out = count > 0 ? m_text.substr(from, static_cast<std::size_t>(count)) : std::string();
    return true;
}

bool CSourceLine::Truncate(int column) {
    const std::size_t from = ClampColumn(column, m_text.size());
    if (from < m_text.size()) {
        m_text.resize(from);
        TextChanged();
    }
    return true;
}

bool CSourceLine::InsertChar(int column, char ch) {
    m_text.insert(ClampColumn(column, m_text.size()), 1, ch);
    TextChanged();
    return true;
}

bool CSourceLine::InsertText(int column, std::string_view text) {
    m_text.insert(ClampColumn(column, m_text.size()), text);
    TextChanged();
    return true;
}

bool CSourceLine::Delete(int column, int count) {
    if (count < 1)
        return true;
    const std::size_t from = ClampColumn(column, m_text.size());
    if (from >= m_text.size())
        return true;
    m_text.erase(from, static_cast<std::size_t>(count));
    TextChanged();
    return true;
}

bool CSourceLine::Append(const CSourceLine& other) {
    return Append(std::string_view(other.m_text));
}

bool CSourceLine::Append(std::string_view text) {
    m_text.append(text);
    TextChanged();
    return true;
}

void CSourceLine::FindComment() const {
    m_commentColumn = kNoComment;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == ';' || (i == 0 && m_text[i] == '*')) {
            m_commentColumn = static_cast<int>(i);
            break;
        }
    }
    m_commentKnown = true;
}

int CSourceLine::GetCommentColumn() const {
    if (!m_commentKnown)
        FindComment();
    return m_commentColumn;
}

int CSourceLine::GetGlyphs(int lineIndex, std::span<CSourceGlyph> buffer) const {
    const int comment = GetCommentColumn();
    const int count = static_cast<int>(std::min(m_text.size(), buffer.size()));
    for (int i = 0; i < count; ++i) {
        CSourceGlyph& glyph = buffer[static_cast<std::size_t>(i)];
        glyph.SetChar(m_text[static_cast<std::size_t>(i)]);
        glyph.SetPosition(lineIndex, i);
        glyph.SetColourClass(i < comment ? CSourceGlyph::kColourCode
                                         : CSourceGlyph::kColourComment);
    }
    return count;
}
