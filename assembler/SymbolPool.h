#pragma once
// The storage of a symbol list's symbols: numbered in the order made, kept
// in blocks that are filled up to the room reserved when each was made and
// never beyond, so that a symbol neither moves nor costs an allocation of its
// own, and found by number without a table of their addresses.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "assembler/AsmSymbol.h"

class CSymbolPool {
public:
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

    uint32_t GetCount() const { return m_count; }
    CAsmSymbol& At(uint32_t number) const;

private:
    // Room for one more symbol in the block being filled.
    std::vector<CAsmSymbol>& Room();

    // Block b holds 16 << b symbols up to 1024, then 1024 each: the
    // registers and a block's local labels take little room, a source's
    // hundred thousand labels few blocks.
    mutable std::vector<std::vector<CAsmSymbol>> m_blocks;
    uint32_t m_count = 0;
};
