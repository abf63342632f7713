#pragma once
// A position in the source editor's text (zero-based line and column, a tab
// counting one column) together with the character found there (a code
// point: a UTF-8 sequence of the text is one character) and the
// colour class it is drawn in. Ends of an empty selection are cleared
// glyphs: they keep their line and column but hold no position.
#include <cstdint>

class CSourceGlyph {
public:
    // Colour classes of the source editor; the memory windows use their own values.
    static constexpr int32_t kColourNone = 0;
    static constexpr int32_t kColourCode = 1;
    static constexpr int32_t kColourComment = 2;

    CSourceGlyph() = default;
    CSourceGlyph(int32_t line, int32_t column) : m_line(line), m_column(column) {}
    virtual ~CSourceGlyph() = default;
    CSourceGlyph(const CSourceGlyph&) = default;
    CSourceGlyph& operator=(const CSourceGlyph&) = default;

    void SetPosition(int32_t line, int32_t column) {
        m_line = line;
        m_column = column;
    }
    // -1, 0 or 1 comparing (line, column), line first; nothing else counts.
    [[nodiscard]] int Compare(const CSourceGlyph& other) const;
    // Line, column, the cleared flag and the colour class; not the character.
    void CopyPosition(const CSourceGlyph& other);
    // Holds no position any more; line and column keep their values.
    void Clear() {
        m_cleared = true;
        m_colourClass = kColourNone;
    }
    bool IsCleared() const { return m_cleared; }

    int32_t GetLine() const { return m_line; }
    int32_t GetColumn() const { return m_column; }
    void SetLine(int32_t line) { m_line = line; }
    void SetColumn(int32_t column) { m_column = column; }
    // 0 when the column is at or past the end of its line. A byte of the
    // text that is no part of a UTF-8 sequence is its own value (Latin-1).
    char32_t GetChar() const { return m_character; }
    void SetChar(char32_t character) { m_character = character; }
    void SetChar(char byte) { m_character = static_cast<unsigned char>(byte); }
    int32_t GetColourClass() const { return m_colourClass; }
    void SetColourClass(int32_t colourClass) { m_colourClass = colourClass; }
    int32_t GetAttribute() const { return m_attribute; }
    // Not used by the source editor; the memory windows keep a cell's width in it.
    int32_t GetReserved() const { return m_reserved; }
    void SetReserved(int32_t reserved) { m_reserved = reserved; }

private:
    char32_t m_character = U' ';
    int32_t m_attribute = 128;
    int32_t m_line = 0;
    int32_t m_column = 0;
    int32_t m_colourClass = kColourNone;
    int32_t m_reserved = 0;
    bool m_cleared = false;
};
