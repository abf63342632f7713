/*
 * Maps names to a pool's symbols through a linear-probing table of hash and number pairs whose
 * size is a power of two. Hash folds a name into 32 bits. A lookup compares the stored hash first,
 * reads the symbol's name from the pool only when the hashes match, and stops at the first empty
 * slot. Insert doubles the table once it would become more than half full, and Resize refiles each
 * slot by its stored hash without hashing any name again. Clear frees the table, so the next
 * insert starts over at the first size.
 */
#include "assembler/SymbolIndex.h"

#include <cstring>
#include <new>

#include "assembler/AsmSymbol.h"
#include "assembler/SymbolPool.h"
#include "platform/MemoryPages.h"

namespace {

uint64_t Load64(const char* text) {
    uint64_t value;
    std::memcpy(&value, text, sizeof value);
    return value;
}

uint32_t Load32(const char* text) {
    uint32_t value;
    std::memcpy(&value, text, sizeof value);
    return value;
}

// Both halves of the full product folded together.
uint64_t Mix(uint64_t a, uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return uint64_t(product) ^ uint64_t(product >> 64);
}

constexpr uint64_t kSeed0 = 0xA0761D6478BD642Full;
constexpr uint64_t kSeed1 = 0xE7037ED1A0B428DBull;
constexpr uint64_t kSeed2 = 0x8EBC6AF09C88C6E3ull;

} // namespace

// Names are short (labels, registers, constants): up to 16 bytes are taken
// in two overlapping loads and one multiplication, longer ones 16 bytes a
// step.
uint32_t CSymbolIndex::Hash(std::string_view name) {
    const char* text = name.data();
    std::size_t length = name.size();
    uint64_t seed = kSeed0 ^ length;
    uint64_t a = 0;
    uint64_t b = 0;
    // Names of 8 to 16 bytes load their first and last 8 bytes, which overlap below 16. Names of 4
    // to 7 bytes do the same with 4 bytes. Names of 1 to 3 bytes pack their first, middle and last
    // byte: "ab" gives a, b, b, since length / 2 is 1.
    if (length <= 16) {
        if (length >= 8) {
            a = Load64(text);
            b = Load64(text + length - 8);
        } else if (length >= 4) {
            a = Load32(text);
            b = Load32(text + length - 4);
        } else if (length > 0) {
            a = uint64_t(uint8_t(text[0])) << 16 | uint64_t(uint8_t(text[length / 2])) << 8 |
                uint8_t(text[length - 1]);
        }
    } else {
        // Each 16-byte step is folded into the seed. The last 16 bytes are then read back from the
        // end: for a 20-byte name, one step covers bytes 0 to 15, and a and b then read bytes 4 to
        // 11 and 12 to 19.
        while (length > 16) {
            seed = Mix(Load64(text) ^ kSeed1, Load64(text + 8) ^ seed);
            text += 16;
            length -= 16;
        }
        a = Load64(text + length - 16);
        b = Load64(text + length - 8);
    }
    // The loop has shortened length, so the name's full size is mixed in again; the high 32 bits
    // are then folded into the low ones.
    const uint64_t hash = Mix(kSeed1 ^ name.size(), Mix(a ^ kSeed1, b ^ seed) ^ kSeed2);
    return uint32_t(hash ^ (hash >> 32));
}

CAsmSymbol& CSymbolIndex::SymbolOf(const Slot& slot) const {
    // Slots store the pool number plus one, so that 0 can mark a free slot.
    return m_pool.At(slot.number - 1);
}

CAsmSymbol* CSymbolIndex::Probe(std::string_view name, uint32_t hash) const {
    const std::size_t mask = m_size - 1;
    // The mask wraps the search around the table. The search must end, because at most half the
    // slots are used. Find calls Probe only when m_count is above 0, so the table exists.
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        if (slot.number == kEmpty)
            return nullptr;
        if (slot.hash == hash) {
            CAsmSymbol& symbol = SymbolOf(slot);
            if (symbol.GetName() == name)
                return &symbol;
        }
    }
}

void CSymbolIndex::Prefetch(std::string_view name) const {
    // A table of 0 slots is below the threshold, so an index without a table is never touched.
    if (m_size >= kPrefetchFrom)
        __builtin_prefetch(&m_slots[Hash(name) & (m_size - 1)]);
}

CAsmSymbol* CSymbolIndex::Insert(uint32_t number) {
    const std::string_view name = m_pool.At(number).GetName();
    return Insert(number, name, Hash(name));
}

CAsmSymbol* CSymbolIndex::Insert(uint32_t number, std::string_view name, uint32_t hash) {
    // Full(1) holds while m_size is 0, so the first insert allocates kFirstSize slots.
    if (Full(m_count + 1))
        Grow();
    const std::size_t mask = m_size - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        Slot& slot = m_slots[index];
        if (slot.number == kEmpty) {
            slot = Slot{hash, number + 1};
            ++m_count;
            // Raising m_longest keeps Find from refusing this name for its length.
            if (name.size() > m_longest)
                m_longest = name.size();
            return nullptr;
        }
        if (slot.hash == hash) {
            CAsmSymbol& symbol = SymbolOf(slot);
            if (symbol.GetName() == name)
                return &symbol;
        }
    }
}

void CSymbolIndex::Grow() {
    Resize(m_size == 0 ? kFirstSize : 2 * m_size);
}

void CSymbolIndex::Reserve(std::size_t names) {
    if (!Full(names))
        return;
    std::size_t size = m_size == 0 ? kFirstSize : m_size;
    // For 100 names from an empty index, the size doubles 16, 32, 64, 128, 256 and stops at 256,
    // the first size that is at least 200. The table never shrinks here.
    while (2 * names > size)
        size *= 2;
    Resize(size);
}

void CSymbolIndex::Resize(std::size_t size) {
    // calloc zeroes the slots, so each one starts as kEmpty; FreeTable pairs this calloc with
    // free.
    std::unique_ptr<Slot[], FreeTable> table(static_cast<Slot*>(std::calloc(size, sizeof(Slot))));
    if (!table)
        throw std::bad_alloc();
    // Names land all over the table: every page of a large one is written
    // soon.
    if (size >= kPrefetchFrom)
        platform::MapForWriting(table.get(), size * sizeof(Slot));
    const std::size_t mask = size - 1;
    for (std::size_t old = 0; old < m_size; ++old) {
        const Slot& slot = m_slots[old];
        if (slot.number == kEmpty)
            continue;
        // No two slots share a name, so refiling needs only the first free slot and never compares
        // names.
        std::size_t index = slot.hash & mask;
        while (table[index].number != kEmpty)
            index = (index + 1) & mask;
        table[index] = slot;
    }
    m_slots = std::move(table);
    m_size = size;
}

void CSymbolIndex::Clear() {
    // A list emptied often (the labels of a local block) stays small.
    if (m_count == 0)
        return;
    // The table is freed rather than zeroed, so a cleared index costs nothing until its next
    // insert.
    m_slots.reset();
    m_size = 0;
    m_count = 0;
    m_longest = 0;
}
