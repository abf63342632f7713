#pragma once
// A place in the listing where a word (or byte) is shown with its placeholder
// and is overwritten with the final value when the listing is completed.
#include <cstdint>

class CListingFileReference {
public:
    CListingFileReference(int column, bool word) : m_column(column), m_word(word) {}

    bool SetValue(uint16_t value) {
        m_value = value;
        m_valueSet = true;
        return true;
    }
    uint16_t GetValue() const { return m_value; }
    bool HasValue() const { return m_valueSet; }
    bool IsWord() const { return m_word; }
    int GetColumn() const { return m_column; }

    // Fixed once the line that made the reference is written; a reference
    // whose line is never listed stays unplaced and corrects nothing.
    void Place(std::uint64_t position) {
        m_position = position;
        m_placed = true;
    }
    bool IsPlaced() const { return m_placed; }
    std::uint64_t GetPosition() const { return m_position; }

private:
    std::uint64_t m_position = 0;
    uint16_t m_value = 0;
    int m_column;
    bool m_word;
    bool m_valueSet = false;
    bool m_placed = false;
};
