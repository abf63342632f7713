#pragma once
// The kept sections of one object file, in file order; owns them.
#include <cstdint>
#include <string>
#include <string_view>

#include "linker/ObjectSection.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CObjectFile;

class CArrayObjectSection : public COwningArray<CObjectSection> {
public:
    explicit CArrayObjectSection(CObjectFile* owner = nullptr) : m_owner(owner) {}

    // count headers from the reader's position, then every kept section's
    // data and tables. Sections of size 0 are dropped but keep their number.
    [[nodiscard]] bool Load(platform::ByteReader& reader, std::uint16_t count);

    [[nodiscard]] CObjectSection* FindByNumber(std::int16_t number) const;

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
    CObjectFile* m_owner;
};
