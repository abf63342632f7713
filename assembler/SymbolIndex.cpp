#include "assembler/SymbolIndex.h"

#include <functional>

#include "assembler/AsmSymbol.h"

uint32_t CSymbolIndex::Hash(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>()(name);
    return uint32_t(hash ^ (hash >> 32));
}

std::size_t CSymbolIndex::Probe(std::string_view name, uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash & mask;
    for (;;) {
        const Slot& slot = m_slots[index];
        if (slot.number == kEmpty ||
            (slot.hash == hash && m_symbols[slot.number - 1]->GetName() == name))
            return index;
        index = (index + 1) & mask;
    }
}

CAsmSymbol* CSymbolIndex::Find(std::string_view name) const {
    if (m_symbols.empty())
        return nullptr;
    const Slot& slot = m_slots[Probe(name, Hash(name))];
    return slot.number == kEmpty ? nullptr : m_symbols[slot.number - 1];
}

CAsmSymbol* CSymbolIndex::Insert(CAsmSymbol* symbol) {
    if (2 * (m_symbols.size() + 1) > m_slots.size())
        Grow();
    const uint32_t hash = Hash(symbol->GetName());
    Slot& slot = m_slots[Probe(symbol->GetName(), hash)];
    if (slot.number != kEmpty)
        return m_symbols[slot.number - 1];
    m_symbols.push_back(symbol);
    slot.hash = hash;
    slot.number = uint32_t(m_symbols.size());
    return nullptr;
}

void CSymbolIndex::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 16 : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == kEmpty)
            continue;
        std::size_t index = slot.hash & mask;
        while (m_slots[index].number != kEmpty)
            index = (index + 1) & mask;
        m_slots[index] = slot;
    }
}

void CSymbolIndex::Clear() {
    // A list emptied often (the labels of a local block) stays small.
    if (m_symbols.empty())
        return;
    m_slots.clear();
    m_symbols.clear();
}
