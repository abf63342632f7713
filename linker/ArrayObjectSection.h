#pragma once
// The kept sections of one object file, in file order; owns them. The
// sections of size 0 are kept apart: they bring nothing to the image or the
// map, but their labels still need the address where they would have been.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "linker/ObjectSection.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CObjectFile;

class CArrayObjectSection : public COwningArray<CObjectSection> {
public:
    explicit CArrayObjectSection(CObjectFile* owner = nullptr) : m_owner(owner) {}

    // count headers from the reader's position, then every kept section's
    // data and tables. Sections of size 0 are dropped from the list but keep
    // their number, and are kept among the empty sections.
    [[nodiscard]] bool Load(platform::ByteReader& reader, std::uint16_t count);
    // A section with bytes joins the list, one of size 0 the empty sections.
    int Add(std::unique_ptr<CObjectSection> section);

    // The first kept section of exactly that name, or null.
    [[nodiscard]] CObjectSection* FindByName(std::string_view name) const;
    [[nodiscard]] CObjectSection* FindByNumber(std::int16_t number) const;
    // The same among the sections of size 0.
    [[nodiscard]] CObjectSection* FindEmptyByName(std::string_view name) const;
    [[nodiscard]] CObjectSection* FindEmptyByNumber(std::int16_t number) const;
    // The sections of size 0, in file order.
    const COwningArray<CObjectSection>& GetEmptySections() const { return m_empty; }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    struct Index {
        std::unordered_map<std::string_view, CObjectSection*> byName;
        std::unordered_map<std::uint16_t, CObjectSection*> byNumber;
        void Add(CObjectSection* section);
        void Clear();
    };

    void Clear();

    platform::ErrorText m_error;
    CObjectFile* m_owner;
    COwningArray<CObjectSection> m_empty;
    Index m_keptIndex;
    Index m_emptyIndex;
};
