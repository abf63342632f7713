#pragma once
// The hash index of a symbol list: name to symbol, in one flat table with
// open addressing, so that adding a name costs no allocation of its own and
// a look-up touches one slot of eight bytes and, on a match of the hash, the
// symbol itself.
//
// A large table no longer fits the processor's caches, and a slot visited at
// random would cost a wait for memory at every label. So once the table is
// large, a compact filter of the names filed answers most questions first
// (most new labels and most names looked up as a label without being one are
// told apart by it alone), and new names wait in a short list until enough
// have gathered to be put into the table together, their slots fetched from
// memory at the same time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CAsmSymbol;
class CSymbolPool;

class CSymbolIndex {
public:
    // The index files the symbols of this pool by their numbers.
    explicit CSymbolIndex(const CSymbolPool& pool) : m_pool(pool) {}
    CSymbolIndex(const CSymbolIndex&) = delete;
    CSymbolIndex& operator=(const CSymbolIndex&) = delete;

    [[nodiscard]] CAsmSymbol* Find(std::string_view name) const;
    // The symbol already filed under the name of the pool's symbol number,
    // or null after filing that one.
    CAsmSymbol* Insert(uint32_t number);
    void Clear();
    std::size_t GetSize() const { return m_count; }

private:
    static constexpr uint32_t kEmpty = 0;
    struct Slot {
        uint32_t hash = 0;
        uint32_t number = kEmpty; // 1 + the symbol's number in the pool
    };
    // From this many slots (256 KB) on, the filter and the waiting list are
    // used.
    static constexpr std::size_t kFilteredFrom = std::size_t(1) << 15;
    static constexpr std::size_t kWaitingLimit = 64;

    static uint32_t Hash(std::string_view name);
    // The slot of name, or the empty slot where it would go.
    std::size_t Probe(std::string_view name, uint32_t hash) const;
    CAsmSymbol& SymbolOf(const Slot& slot) const;
    // At most three quarters of the slots in use.
    bool Full(std::size_t count) const { return 4 * count > 3 * m_slots.size(); }
    // The first empty slot from the home of hash on.
    std::size_t FreeSlot(uint32_t hash) const;
    CAsmSymbol* FindHashed(std::string_view name, uint32_t hash) const;
    void Place(uint32_t hash, uint32_t number);
    void Grow();
    // Files the waiting names into the table.
    void Settle();
    bool Filtered() const { return !m_filter.empty(); }
    // False only for a name never filed.
    bool MayHold(uint32_t hash) const;
    void Mark(uint32_t hash);

    const CSymbolPool& m_pool;
    std::vector<Slot> m_slots; // a power of two long
    std::size_t m_count = 0;   // filed, waiting ones included
    // Eight bits a slot, each name setting three bits of one word.
    std::vector<uint64_t> m_filter;
    // Filed but not yet in m_slots.
    std::array<Slot, kWaitingLimit> m_waiting{};
    std::size_t m_waitingCount = 0;
};
