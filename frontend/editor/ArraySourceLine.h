#pragma once
// The text of a source document: an ordered array of lines that it owns,
// line indices being array indices, and the editing primitives every editor
// command is built on: insert a character (a newline splits the line),
// delete between two positions (joining lines), copy between two positions,
// and move a position one character across line ends. Line breaks exist
// only as the boundaries between lines.
//
// The delete operations set the last-error text (empty at construction);
// GetError copies it out and empties it.
#include "frontend/editor/SourceGlyph.h"
#include "frontend/editor/SourceLine.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CArraySourceLine {
public:
    CArraySourceLine() = default;
    CArraySourceLine(const CArraySourceLine&) = delete;
    CArraySourceLine& operator=(const CArraySourceLine&) = delete;
    CArraySourceLine(CArraySourceLine&&) noexcept = default;
    CArraySourceLine& operator=(CArraySourceLine&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_lines.size()); }
    // Null outside 0 .. size - 1.
    CSourceLine* GetLine(int index) const;
    bool AppendLine(std::string text);
    void RemoveAll() { m_lines.clear(); }

    // glyph.character := 0, then the line's character; false without the line.
    bool GetCharAt(CSourceGlyph& glyph) const;
    // False (nothing changed) when pos.line does not exist. The position is not moved.
    [[nodiscard]] bool InsertChar(const CSourceGlyph& pos, char ch);
    // The text inserted as InsertChar and MoveRight would insert it character
    // by character (a newline splits the line); end receives the position
    // after it. Carriage returns are not special here.
    [[nodiscard]] bool InsertText(const CSourceGlyph& pos, std::string_view text,
                                  CSourceGlyph& end);
    // From from up to, not including, to.
    [[nodiscard]] bool Delete(const CSourceGlyph& from, const CSourceGlyph& to);
    // Columns first to end - 1 of one line; end = -1: to the end of the line,
    // then the next line is joined to it.
    [[nodiscard]] bool DeleteColumns(int line, int first, int end);
    // From from to to, both included, separator at each line end crossed.
    [[nodiscard]] bool Mid(const CSourceGlyph& from, const CSourceGlyph& to, std::string& out,
                           std::string_view separator) const;
    bool MoveRight(CSourceGlyph& pos) const;
    bool MoveLeft(CSourceGlyph& pos) const;
    // A position limited to the text: a line that exists and a column within
    // it; below the last line is the end of the text, above the first its start.
    void ClampPosition(CSourceGlyph& pos) const;

    [[nodiscard]] std::string GetError();
    void ClearError() { m_error.clear(); }

private:
    bool Fail(std::string text);
    // An empty text has only (0, 0); a line at or below the count is the end
    // of the text. True when pos was settled so.
    bool SettleBelowText(CSourceGlyph& pos) const;

    std::vector<std::unique_ptr<CSourceLine>> m_lines; // never holds a null line
    std::string m_error;
};
