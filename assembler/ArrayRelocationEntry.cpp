#include "assembler/ArrayRelocationEntry.h"

#include <vector>

CRelocationEntry* CArrayRelocationEntry::Add(uint32_t address, std::string_view expression) {
    return GetAt(COwningArray<CRelocationEntry>::Add(
        std::make_unique<CRelocationEntry>(address, expression)));
}

bool CArrayRelocationEntry::Write(platform::ByteWriter& file) {
    for (const auto& entry : *this) {
        if (!entry->Write(file)) {
            m_error.Set(CRelocationEntry::GetError());
            return false;
        }
    }
    return true;
}

void CArrayRelocationEntry::RemoveAbsolute() {
    bool any = false;
    for (const auto& entry : *this)
        any = any || entry->IsAbsolute();
    if (!any)
        return;
    // Taken from the back (no entry moves) and put back in order without the
    // absolute ones: linear however many there are.
    std::vector<std::unique_ptr<CRelocationEntry>> taken;
    taken.reserve(std::size_t(GetSize()));
    while (!IsEmpty())
        taken.push_back(RemoveAt(GetSize() - 1));
    for (auto entry = taken.rbegin(); entry != taken.rend(); ++entry)
        if (!(*entry)->IsAbsolute())
            COwningArray<CRelocationEntry>::Add(std::move(*entry));
}
