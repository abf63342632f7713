/*
 * Loads one object file's section table and keeps two look-up indexes, by name and by number. One
 * index covers the sections with bytes and one the empty sections. Load reads all headers before
 * any data, and any failure clears everything so no partial list remains. The indexes hold raw
 * pointers into the owned sections, so Clear empties them together with the sections.
 */
#include "linker/ArrayObjectSection.h"

namespace {

CObjectSection* Find(const auto& map, const auto& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : nullptr;
}

} // namespace

void CArrayObjectSection::Index::Add(CObjectSection* section) {
    // The first of a name is the one found.
    byName.emplace(section->GetName(), section);
    // emplace never replaces, so for a repeated name or number the first section added is the one
    // found.
    byNumber.emplace(section->GetNumber(), section);
}

void CArrayObjectSection::Index::Clear() {
    byName.clear();
    byNumber.clear();
}

void CArrayObjectSection::Clear() {
    m_keptIndex.Clear();
    m_emptyIndex.Clear();
    DeleteAll();
    m_empty.DeleteAll();
}

bool CArrayObjectSection::Load(platform::ByteReader& reader, std::uint16_t count) {
    Clear();
    // The counter is 32-bit, so a count of 65535 ends the loop instead of wrapping a 16-bit
    // counter back to 0.
    for (std::uint32_t number = 1; number <= count; ++number) {
        auto section = std::make_unique<CObjectSection>(m_owner);
        // Sections are numbered from 1 in header order, and an empty section still takes its
        // number.
        if (!section->ReadHeader(reader, std::uint16_t(number))) {
            Clear();
            return platform::RelayError(m_error, *section);
        }
        Add(std::move(section));
    }
    // Data is read only in the second pass, after every header, and only for the sections with
    // bytes.
    for (const auto& section : *this) {
        if (!section->LoadData(reader)) {
            platform::RelayError(m_error, *section);
            Clear();
            return false;
        }
    }
    return true;
}

int CArrayObjectSection::Add(std::unique_ptr<CObjectSection> section) {
    // An empty section leaves the list at once; its number stays taken.
    if (section->GetSize() == 0) {
        m_emptyIndex.Add(section.get());
        return m_empty.Add(std::move(section));
    }
    m_keptIndex.Add(section.get());
    return COwningArray::Add(std::move(section));
}

CObjectSection* CArrayObjectSection::FindByName(std::string_view name) const {
    return Find(m_keptIndex.byName, name);
}

CObjectSection* CArrayObjectSection::FindByNumber(std::int16_t number) const {
    // Numbers 0 and below name no section, so the look-up returns null without consulting the
    // index.
    return number > 0 ? Find(m_keptIndex.byNumber, std::uint16_t(number)) : nullptr;
}

CObjectSection* CArrayObjectSection::FindEmptyByName(std::string_view name) const {
    return Find(m_emptyIndex.byName, name);
}

CObjectSection* CArrayObjectSection::FindEmptyByNumber(std::int16_t number) const {
    return number > 0 ? Find(m_emptyIndex.byNumber, std::uint16_t(number)) : nullptr;
}
