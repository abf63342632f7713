#include "assembler/SymbolIndex.h"

#include <functional>

#include "assembler/AsmSymbol.h"
#include "assembler/SymbolPool.h"

uint32_t CSymbolIndex::Hash(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>()(name);
    return uint32_t(hash ^ (hash >> 32));
}

CAsmSymbol& CSymbolIndex::SymbolOf(const Slot& slot) const {
    return m_pool.At(slot.number - 1);
}

std::size_t CSymbolIndex::Probe(std::string_view name, uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash & mask;
    for (;;) {
        const Slot& slot = m_slots[index];
        if (slot.number == kEmpty || (slot.hash == hash && SymbolOf(slot).GetName() == name))
            return index;
        index = (index + 1) & mask;
    }
}

std::size_t CSymbolIndex::FreeSlot(uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash & mask;
    while (m_slots[index].number != kEmpty)
        index = (index + 1) & mask;
    return index;
}

bool CSymbolIndex::MayHold(uint32_t hash) const {
    // The word from the upper bits of a product with every bit of the hash,
    // the three bits from bits the slot's place does not use.
    const uint64_t mixed = uint64_t(hash) * 0x9E3779B97F4A7C15u;
    const uint64_t word = m_filter[(mixed >> 32) & (m_filter.size() - 1)];
    const uint64_t bits = uint64_t(1) << (hash >> 14 & 63) | uint64_t(1) << (hash >> 20 & 63) |
                          uint64_t(1) << (hash >> 26 & 63);
    return (word & bits) == bits;
}

void CSymbolIndex::Mark(uint32_t hash) {
    const uint64_t mixed = uint64_t(hash) * 0x9E3779B97F4A7C15u;
    m_filter[(mixed >> 32) & (m_filter.size() - 1)] |= uint64_t(1) << (hash >> 14 & 63) |
                                                       uint64_t(1) << (hash >> 20 & 63) |
                                                       uint64_t(1) << (hash >> 26 & 63);
}

CAsmSymbol* CSymbolIndex::FindHashed(std::string_view name, uint32_t hash) const {
    for (std::size_t i = 0; i < m_waitingCount; ++i) {
        const Slot& slot = m_waiting[i];
        if (slot.hash == hash && SymbolOf(slot).GetName() == name)
            return &SymbolOf(slot);
    }
    const Slot& slot = m_slots[Probe(name, hash)];
    return slot.number == kEmpty ? nullptr : &SymbolOf(slot);
}

CAsmSymbol* CSymbolIndex::Find(std::string_view name) const {
    if (m_count == 0)
        return nullptr;
    const uint32_t hash = Hash(name);
    if (Filtered() && !MayHold(hash))
        return nullptr;
    return FindHashed(name, hash);
}

CAsmSymbol* CSymbolIndex::Insert(uint32_t number) {
    const std::string_view name = m_pool.At(number).GetName();
    const uint32_t hash = Hash(name);
    if (!Filtered()) {
        if (Full(m_count + 1))
            Grow();
        if (!Filtered()) {
            Slot& slot = m_slots[Probe(name, hash)];
            if (slot.number != kEmpty)
                return &SymbolOf(slot);
            slot = Slot{hash, number + 1};
            ++m_count;
            return nullptr;
        }
    }
    if (MayHold(hash)) {
        if (CAsmSymbol* existing = FindHashed(name, hash))
            return existing;
    }
    Mark(hash);
    m_waiting[m_waitingCount++] = Slot{hash, number + 1};
    ++m_count;
    if (m_waitingCount == kWaitingLimit)
        Settle();
    return nullptr;
}

void CSymbolIndex::Place(uint32_t hash, uint32_t number) {
    m_slots[FreeSlot(hash)] = Slot{hash, number};
}

void CSymbolIndex::Settle() {
    while (Full(m_count))
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_waitingCount; ++i)
        __builtin_prefetch(&m_slots[m_waiting[i].hash & mask], 1);
    for (std::size_t i = 0; i < m_waitingCount; ++i)
        Place(m_waiting[i].hash, m_waiting[i].number);
    m_waitingCount = 0;
}

void CSymbolIndex::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 16 : old.size() * 2);
    // Taken in the old order, the slots land in the new table in order too.
    for (const Slot& slot : old) {
        if (slot.number != kEmpty)
            Place(slot.hash, slot.number);
    }
    if (m_slots.size() < kFilteredFrom)
        return;
    m_filter.assign(m_slots.size() / 8, 0);
    for (const Slot& slot : m_slots) {
        if (slot.number != kEmpty)
            Mark(slot.hash);
    }
    for (std::size_t i = 0; i < m_waitingCount; ++i)
        Mark(m_waiting[i].hash);
}

void CSymbolIndex::Clear() {
    // A list emptied often (the labels of a local block) stays small.
    if (m_count == 0)
        return;
    m_slots.clear();
    m_count = 0;
    m_filter.clear();
    m_waitingCount = 0;
}
