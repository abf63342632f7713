#pragma once
// One line of a source document, without its line break. The text is kept
// as the file's bytes. The line knows where its comment begins (a ';'
// anywhere, or a '*' in the first column) and exports its characters as
// glyphs coloured as code or comment; that column is found at the first
// export after each change and kept until the text changes again.
#include "frontend/editor/SourceGlyph.h"

#include <span>
#include <string>
#include <string_view>

class CSourceLine {
public:
    static constexpr int kNoComment = 32767;

    explicit CSourceLine(std::string text = std::string()) : m_text(std::move(text)) {}

    const std::string& GetText() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    // glyph.character := the character at glyph.column, 0 outside the line.
    bool GetChar(CSourceGlyph& glyph) const;
    // From column to the end; empty at or past the end.
    bool Mid(int column, std::string& out) const;
    // The first count characters (all of them when count exceeds the length).
    bool Left(int count, std::string& out) const;
    // Characters first to last inclusive, as far as the line has them.
    bool Mid(int first, int last, std::string& out) const;
    // Removes the text from column on; nothing at or past the end.
    bool Truncate(int column);
    // Inserts before the character at column; a column past the end appends.
    bool InsertChar(int column, char ch);
    // Inserts a text as InsertChar would insert its characters one by one.
    bool InsertText(int column, std::string_view text);
    // Nothing when count < 1 or the start lies at or past the end; a negative
    // column counts as 0; fewer characters when the line ends first.
    bool Delete(int column, int count);
    bool Append(const CSourceLine& other);
    bool Append(std::string_view text);
    // Exports as many characters as fit into buffer; answers how many.
    int GetGlyphs(int lineIndex, std::span<CSourceGlyph> buffer) const;
    // Index of the first comment character, kNoComment without one.
    int GetCommentColumn() const;

    // The class keeps no failure: none of its operations can fail.
    [[nodiscard]] static std::string GetError() { return "No error"; }

private:
    void TextChanged() {
        m_commentKnown = false;
        m_commentColumn = kNoComment;
    }
    void FindComment() const;

    std::string m_text;
    mutable bool m_commentKnown = false;
    mutable int m_commentColumn = kNoComment;
};
