#pragma once
// The hash index of a symbol list: name to symbol, in one flat table with
// open addressing, so that adding a name costs no allocation of its own and
// a look-up touches one slot of eight bytes and, on a match of the hash, the
// symbol itself. A name's hash can be taken once and handed to several
// lists (a label is looked for among the constants, the registers and the
// labels).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

class CAsmSymbol;
class CSymbolPool;

class CSymbolIndex {
public:
    // The index files the symbols of this pool by their numbers.
    explicit CSymbolIndex(const CSymbolPool& pool) : m_pool(pool) {}
    CSymbolIndex(const CSymbolIndex&) = delete;
    CSymbolIndex& operator=(const CSymbolIndex&) = delete;

    // The hash every index files a name under.
    [[nodiscard]] static uint32_t Hash(std::string_view name);

    [[nodiscard]] CAsmSymbol* Find(std::string_view name) const {
        return name.size() > m_longest ? nullptr : Find(name, Hash(name));
    }
    [[nodiscard]] CAsmSymbol* Find(std::string_view name, uint32_t hash) const {
        return m_count == 0 || name.size() > m_longest ? nullptr : Probe(name, hash);
    }
    // The symbol already filed under the name of the pool's symbol number,
    // or null after filing that one; name is that symbol's name and hash its
    // Hash.
    CAsmSymbol* Insert(uint32_t number, std::string_view name, uint32_t hash);
    CAsmSymbol* Insert(uint32_t number);
    // Has the slot of name fetched from memory, when the table is too large
    // to stay in the processor's caches: a hint, changing nothing.
    void Prefetch(std::string_view name) const;
    // Room for this many names in all without growing again: a table sized
    // once when the count is known ahead (the label lines of a source)
    // rather than doubled and refiled on the way there.
    void Reserve(std::size_t names);
    void Clear();
    std::size_t GetSize() const { return m_count; }

private:
    static constexpr uint32_t kEmpty = 0;
    static constexpr std::size_t kFirstSize = 16;
    // 64 KB of slots: a smaller table stays in the caches.
    static constexpr std::size_t kPrefetchFrom = std::size_t(1) << 13;
    // All zeros is an empty slot, so a table is made of zeroed memory: the
    // pages of a large one come zeroed from the system and are not written
    // over once before any slot is used.
    struct Slot {
        uint32_t hash;
        uint32_t number; // 1 + the symbol's number in the pool; kEmpty when free
    };
    struct FreeTable {
        void operator()(Slot* slots) const { std::free(slots); }
    };

    CAsmSymbol& SymbolOf(const Slot& slot) const;
    [[nodiscard]] CAsmSymbol* Probe(std::string_view name, uint32_t hash) const;
    // At most half the slots in use, so that the search for a name that is
    // not filed (every new label, every operand that is no register) ends
    // after a few slots.
    bool Full(std::size_t count) const { return 2 * count > m_size; }
    void Grow();
    // Refiles every name into a new table of size slots.
    void Resize(std::size_t size);

    const CSymbolPool& m_pool;
    std::unique_ptr<Slot[], FreeTable> m_slots;
    std::size_t m_size = 0; // slots: a power of two, or 0 before the first name
    std::size_t m_count = 0;
    // The longest name filed: a longer one is told apart without a probe
    // (a label among the registers, most often).
    std::size_t m_longest = 0;
};
