#pragma once
// The hash index of a symbol list: name to symbol, in one flat table with
// open addressing, so that adding a name costs no allocation of its own and
// a look-up touches one slot of eight bytes and, on a match of the hash, the
// symbol itself.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CAsmSymbol;

class CSymbolIndex {
public:
    [[nodiscard]] CAsmSymbol* Find(std::string_view name) const;
    // The symbol already filed under its name, or null after filing this one.
    CAsmSymbol* Insert(CAsmSymbol* symbol);
    void Clear();
    std::size_t GetSize() const { return m_symbols.size(); }

private:
    static constexpr uint32_t kEmpty = 0;
    struct Slot {
        uint32_t hash = 0;
        uint32_t number = kEmpty; // 1 + the symbol's place in m_symbols
    };
    static uint32_t Hash(std::string_view name);
    // The slot of name, or the empty slot where it would go.
    std::size_t Probe(std::string_view name, uint32_t hash) const;
    void Grow();

    std::vector<Slot> m_slots;          // a power of two long, at most half full
    std::vector<CAsmSymbol*> m_symbols; // in the order filed
};
