#pragma once
// One line of a source document, without its line break, and the line end
// that followed it in the file (none for a last line that had none), so that
// every line is saved with the end it came with. The text is kept as the
// file's bytes; columns count characters (a valid UTF-8 sequence is one
// character, any other byte one of its own, Utf8Text.h).
//
// A line read from a file only looks at the bytes its array keeps for the
// whole file; the first change copies the text into storage of its own. The
// line knows where its comment begins (a ';' anywhere, or a '*' in the first
// column) and exports its characters as glyphs coloured as code or comment;
// that column is found at the first export after each change and kept until
// the text changes again.
#include "frontend/editor/SourceGlyph.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CSourceLine {
public:
    enum class LineEnd : uint8_t { None, LF, CRLF };
    static constexpr int kNoComment = 32767;
    // The longest line a document holds, in bytes.
    static constexpr std::size_t kMaxBytes = (std::size_t{1} << 28) - 1;

    CSourceLine() = default;
    // A line holding a copy of text (its first kMaxBytes bytes).
    explicit CSourceLine(std::string_view text, LineEnd end = LineEnd::None);
    // A line over bytes that its owner keeps unchanged while the line lives.
    static CSourceLine View(std::string_view bytes, LineEnd end);
    CSourceLine(CSourceLine&&) noexcept = default;
    CSourceLine& operator=(CSourceLine&&) noexcept = default;
    CSourceLine(const CSourceLine&) = delete;
    CSourceLine& operator=(const CSourceLine&) = delete;
    ~CSourceLine() = default;

    // The line's bytes.
    std::string_view GetText() const { return {m_data, m_bytes}; }
    // Number of characters.
    int GetLength() const;
    LineEnd GetLineEnd() const { return static_cast<LineEnd>(m_lineEnd); }
    void SetLineEnd(LineEnd end) { m_lineEnd = static_cast<uint32_t>(end) & 3u; }
    // Byte offset of a character column, limited to the text.
    std::size_t ByteOffset(int column) const;
    // Number of characters in the bytes before offset.
    int ColumnOfByte(std::size_t offset) const;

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
    // Inserts a text as InsertChar would insert its bytes one by one. False,
    // with nothing changed, when the line would grow past kMaxBytes (as for
    // InsertChar and Append).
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
    enum Ascii : uint32_t { kAsciiUnknown, kAsciiOnly, kAsciiNot };

    // The text in storage of the line's own, for a change.
    std::string& Own();
    // After a change of the own text.
    void TextChanged();
    bool IsAscii() const;
    bool HasRoomFor(std::size_t bytes) const;
    void FindComment() const;

    const char* m_data = "";
    std::unique_ptr<std::string> m_own; // set once the line was changed
    uint32_t m_bytes : 28 = 0;
    uint32_t m_lineEnd : 2 = 0;
    mutable uint32_t m_ascii : 2 = kAsciiUnknown;
    // The comment column, or -1 while it is not known for the current text.
    mutable int32_t m_commentColumn = -1;
};
