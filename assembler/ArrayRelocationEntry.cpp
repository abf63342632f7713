#include "assembler/ArrayRelocationEntry.h"

#include <algorithm>

CRelocationEntry* CArrayRelocationEntry::Add(std::unique_ptr<CRelocationEntry> entry) {
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

CRelocationEntry* CArrayRelocationEntry::Add(uint32_t address, std::string_view expression) {
    return Add(std::make_unique<CRelocationEntry>(address, expression));
}

bool CArrayRelocationEntry::Write(platform::ByteWriter& file) {
    for (const auto& entry : m_entries) {
        if (!entry->Write(file)) {
            m_lastError.Set(CRelocationEntry::GetError());
            return false;
        }
    }
    return true;
}

void CArrayRelocationEntry::RemoveAbsolute() {
    std::erase_if(m_entries, [](const std::unique_ptr<CRelocationEntry>& entry) {
        return entry->IsAbsolute();
    });
}
