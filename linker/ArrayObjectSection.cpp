#include "linker/ArrayObjectSection.h"

bool CArrayObjectSection::Load(platform::ByteReader& reader, std::uint16_t count) {
    m_sections.clear();
    for (std::uint32_t number = 1; number <= count; ++number) {
        auto section = std::make_unique<CObjectSection>(m_owner);
        if (!section->ReadHeader(reader, std::uint16_t(number))) {
            m_error.Set(section->GetError());
            m_sections.clear();
            return false;
        }
        // An empty section is dropped at once; its number stays taken.
        if (section->GetSize() != 0)
            m_sections.push_back(std::move(section));
    }
    for (const auto& section : m_sections) {
        if (!section->LoadData(reader)) {
            m_error.Set(section->GetError());
            m_sections.clear();
            return false;
        }
    }
    return true;
}

CObjectSection* CArrayObjectSection::FindByName(std::string_view name) const {
    for (const auto& section : m_sections)
        if (section->GetName() == name)
            return section.get();
    return nullptr;
}

CObjectSection* CArrayObjectSection::FindByNumber(std::int16_t number) const {
    for (const auto& section : m_sections)
        if (section->GetNumber() == std::uint16_t(number) && number > 0)
            return section.get();
    return nullptr;
}
