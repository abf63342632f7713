#include "linker/ArrayObjectSection.h"

bool CArrayObjectSection::Load(platform::ByteReader& reader, std::uint16_t count) {
    DeleteAll();
    for (std::uint32_t number = 1; number <= count; ++number) {
        auto section = std::make_unique<CObjectSection>(m_owner);
        if (!section->ReadHeader(reader, std::uint16_t(number))) {
            DeleteAll();
            return platform::RelayError(m_error, *section);
        }
        // An empty section is dropped at once; its number stays taken.
        if (section->GetSize() != 0)
            Add(std::move(section));
    }
    for (const auto& section : *this) {
        if (!section->LoadData(reader)) {
            platform::RelayError(m_error, *section);
            DeleteAll();
            return false;
        }
    }
    return true;
}

CObjectSection* CArrayObjectSection::FindByNumber(std::int16_t number) const {
    for (const auto& section : *this)
        if (section->GetNumber() == std::uint16_t(number) && number > 0)
            return section.get();
    return nullptr;
}
