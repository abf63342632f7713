/*
 * Keeps the debug line table as owned entries and answers two look-ups: the file and line at an
 * exact address, and the address of a source line. Add tracks whether entries still arrive in
 * order. While they do, FindAddress can bisect instead of scanning; Sort and DeleteAll restore
 * that state.
 */
#include "engine/ArrayDebugLineNumber.h"

#include <algorithm>

#include "engine/StableSortOwning.h"

void CArrayDebugLineNumber::Add(std::unique_ptr<CDebugLineNumber> entry) {
    if (!entry)
        return;
    // Only a new entry that Compare places before the current last one clears the flag, so a table
    // loaded already in order stays searchable by bisection without a Sort.
    if (!m_entries.IsEmpty() && m_entries.GetAt(GetSize() - 1)->Compare(*entry) > 0)
        m_sorted = false;
    m_entries.Add(std::move(entry));
}

void CArrayDebugLineNumber::Sort(int /*mode*/) {
    StableSortOwning(m_entries, [](const CDebugLineNumber& a, const CDebugLineNumber& b) {
        return a.Compare(b) < 0;
    });
    m_sorted = true;
}

void CArrayDebugLineNumber::DeleteAll() {
    m_entries.DeleteAll();
    m_sorted = true;
}

bool CArrayDebugLineNumber::FindAddress(std::uint32_t address, int& file, int& line) const {
    file = 0;
    line = 0;
    auto found = m_entries.end();
    if (m_sorted) {
        // lower_bound gives the first entry whose address is not below the one wanted. The check
        // below turns a near miss into not found: with entries at 0x10 and 0x14, asking for 0x12
        // lands on 0x14 and gives false.
        found = std::lower_bound(m_entries.begin(), m_entries.end(), address,
                                 [](const std::unique_ptr<CDebugLineNumber>& entry,
                                    std::uint32_t wanted) { return entry->GetAddress() < wanted; });
        if (found != m_entries.end() && (*found)->GetAddress() != address)
            found = m_entries.end();
    } else {
        // Unsorted, a linear scan takes the first matching entry in insertion order.
        found = std::find_if(m_entries.begin(), m_entries.end(), [address](const auto& entry) {
            return entry->GetAddress() == address;
        });
    }
    if (found == m_entries.end())
        return false;
    file = (*found)->GetFileIndex();
    line = (*found)->GetLine();
    return true;
}

bool CArrayDebugLineNumber::FindLine(int file, std::uint16_t& address, int line) const {
    address = 0;
    const CDebugLineNumber* best = nullptr;
    for (const auto& entry : m_entries) {
        if (entry->GetFileIndex() != file || entry->GetLine() < line)
            continue;
        if (best == nullptr || entry->GetLine() < best->GetLine())
            best = entry.get();
    }
    if (best == nullptr)
        return false;
    address = static_cast<std::uint16_t>(best->GetAddress());
    return true;
}
