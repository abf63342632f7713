#pragma once
// The kept sections of one object file, in file order; owns them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "linker/ObjectSection.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CObjectFile;

class CArrayObjectSection {
public:
    explicit CArrayObjectSection(CObjectFile* owner = nullptr) : m_owner(owner) {}

    // count headers from the reader's position, then every kept section's
    // data and tables. Sections of size 0 are dropped but keep their number.
    bool Load(platform::ByteReader& reader, std::uint16_t count);

    CObjectSection* FindByName(std::string_view name) const;
    CObjectSection* FindByNumber(std::int16_t number) const;

    void Add(std::unique_ptr<CObjectSection> section) { m_sections.push_back(std::move(section)); }
    std::size_t GetSize() const { return m_sections.size(); }
    CObjectSection* GetAt(std::size_t index) const { return m_sections[index].get(); }
    void DeleteAll() { m_sections.clear(); }
    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    std::vector<std::unique_ptr<CObjectSection>> m_sections;
    platform::ErrorText m_error;
    CObjectFile* m_owner;
};
