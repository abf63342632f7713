#include "linker/ArrayLineNumberEntry.h"

#include "assembler/CoffFormat.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

bool CArrayLineNumberEntry::Load(platform::ByteReader& reader, std::uint32_t offset,
                                 std::uint16_t count) {
    m_entries.clear();
    if (std::uint64_t(offset) + std::uint64_t(count) * coff::kLineNumberSize > reader.Size() ||
        !reader.Seek(offset)) {
        m_error.Set("Line number table outside the file");
        return false;
    }
    m_entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CLineNumberEntry>();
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

void CArrayLineNumberEntry::Relocate(std::int32_t displacement) {
    for (auto& entry : m_entries)
        entry->Relocate(displacement);
}

bool CArrayLineNumberEntry::WriteRows(platform::TextFileWriter& file, int fileNumber) const {
    for (const auto& entry : m_entries)
        if (!file.WriteLine(platform::Format("%04X,%d,%d", unsigned(entry->GetAddress()),
                                             fileNumber, int(entry->GetLine()))))
            return false;
    return true;
}
