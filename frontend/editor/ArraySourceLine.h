#pragma once
// The text of a source document: an ordered array of lines that it owns,
// line indices being array indices, and the editing primitives every editor
// command is built on: insert a character (a newline splits the line),
// delete between two positions (joining lines), copy between two positions,
// and move a position one character across line ends. Each line keeps the
// line end it was read with; a line split off another takes that line's end.
//
// A file's lines are views over one copy of its bytes that the array keeps
// (Adopt), so that a large file loads without an allocation for each line.
//
// The delete operations set the last-error text (empty at construction);
// GetError copies it out and empties it.
#include "frontend/editor/SourceGlyph.h"
#include "frontend/editor/SourceLine.h"

#include <cstdint>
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
    using LineEnd = CSourceLine::LineEnd;

    bool AppendLine(std::string_view text, LineEnd end = LineEnd::None);
    // Empties the array and keeps bytes for the lines AppendView adds, with
    // room for lineCount lines.
    void Adopt(std::vector<uint8_t> bytes, std::size_t lineCount);
    // A line over bytes [offset, offset + length) of the adopted bytes.
    void AppendView(std::size_t offset, std::size_t length, LineEnd end);
    std::string_view GetAdopted() const {
        return {reinterpret_cast<const char*>(m_storage.data()), m_storage.size()};
    }
    void RemoveAll();

    // glyph.character := 0, then the line's character; false without the line.
    bool GetCharAt(CSourceGlyph& glyph) const;
    // False (nothing changed) when pos.line does not exist. The position is not moved.
    [[nodiscard]] bool InsertChar(const CSourceGlyph& pos, char ch);
    // The text inserted as InsertChar and MoveRight would insert it character
    // by character (a newline splits the line); end receives the position
    // after it. Carriage returns are not special here. False, with nothing
    // changed, when pos.line does not exist or a line would grow too long.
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
    // Whether text inserted between head and tail bytes of a line leaves
    // every line within CSourceLine::kMaxBytes.
    static bool FitsInLines(std::size_t head, std::size_t tail, std::string_view text);
    // The end a line split at index gets: its own, or for a last line that
    // has none, the end of the nearest line above that has one (LF without).
    LineEnd EndForSplit(int index) const;
    // An empty text has only (0, 0); a line at or below the count is the end
    // of the text. True when pos was settled so.
    bool SettleBelowText(CSourceGlyph& pos) const;

    std::vector<uint8_t> m_storage; // the bytes the lines of a read file look at
    std::vector<CSourceLine> m_lines;
    std::string m_error;
};
