#include "linker/ArrayRelocationEntry.h"

#include "assembler/CoffFormat.h"

bool CArrayRelocationEntry::Load(platform::ByteReader& reader, std::uint32_t offset,
                                 std::uint16_t count) {
    m_entries.clear();
    // The whole table must be in the file before anything is allocated for it.
    if (std::uint64_t(offset) + std::uint64_t(count) * coff::kRelocationSize > reader.Size() ||
        !reader.Seek(offset)) {
        m_error.Set("Relocation table outside the file");
        return false;
    }
    m_entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CRelocationEntry>();
        if (!entry->Read(reader)) {
            std::string text;
            entry->GetError(text);
            m_error.Set(text);
            m_entries.clear();
            return false;
        }
        m_entries.push_back(std::move(entry));
    }
    return true;
}
