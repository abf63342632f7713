#pragma once
// The storage of a symbol list's symbols: numbered in the order made, kept
// in blocks that are filled up to the room reserved when each was made and
// never beyond, so that a symbol neither moves nor costs an allocation of its
// own, and found by number without a table of their addresses. Their names
// are kept in one text area beside them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "assembler/AsmSymbol.h"

class CSymbolPool {
public:
    // Bytes that can be read from the start of every name kept, whatever
    // its length (its NUL and zeros follow a short one): the first eight of
    // a name are had in one load.
    static constexpr std::size_t kReadable = 8;

    CSymbolPool() = default;
    CSymbolPool(const CSymbolPool&) = delete;
    CSymbolPool& operator=(const CSymbolPool&) = delete;

    // The new symbol, numbered GetCount() - 1.
    CAsmSymbol& Make(std::string_view name, int kind, uint16_t section);
    CAsmSymbol& Adopt(CAsmSymbol&& symbol);
    // Drops the symbol made last.
    void DropLast();
    // Drops every symbol; the blocks stay for the next ones.
    void Clear();
    // Symbols to come: before the pool's first block of full size is made,
    // those blocks are sized to hold them (up to a limit), so that a
    // source's labels take a few blocks rather than hundreds.
    void Reserve(std::size_t count);

    uint32_t GetCount() const { return m_count; }
    CAsmSymbol& At(uint32_t number) const;

private:
    // Room for one more symbol in the block being filled.
    std::vector<CAsmSymbol>& Room() {
        if (m_filling != nullptr && m_filling->size() < m_filling->capacity())
            return *m_filling;
        return NextRoom();
    }
    std::vector<CAsmSymbol>& NextRoom();
    struct Place {
        uint32_t block;
        uint32_t offset;
    };
    Place PlaceOf(uint32_t number) const;
    uint32_t CapacityOf(std::size_t block) const;
    // A copy of name in the text area, which never moves.
    std::string_view KeepName(std::string_view name);
    // Gives back the text of the name kept last, when it is that name.
    void ForgetName(std::string_view name);

    // Block b holds 16 << b symbols up to 1024, then 1 << m_fullShift each
    // (1024 unless a reservation made it more): the registers and a block's
    // local labels take little room, a source's hundred thousand labels few
    // blocks.
    mutable std::vector<std::vector<CAsmSymbol>> m_blocks;
    uint32_t m_count = 0;
    uint32_t m_fullShift = 10;
    // The count of symbols the reservations made so far expect.
    std::size_t m_expected = 0;
    // The block the next symbol goes to while it has room; null after Clear.
    std::vector<CAsmSymbol>* m_filling = nullptr;
    // The symbols' names, one after another (each with a NUL) in chunks of
    // text, so that a name costs no allocation of its own and the symbols
    // stay small. A chunk never moves; chunks grow like the blocks, and a
    // name longer than a chunk gets one of its own size.
    struct TextChunk {
        std::unique_ptr<char[]> text;
        std::size_t room;
    };
    std::vector<TextChunk> m_text;
    std::size_t m_textUsed = 0; // of the last chunk
};
