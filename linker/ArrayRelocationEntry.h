#pragma once
// The relocation table of one object section; owns its entries.
#include <cstdint>
#include <string>

#include "linker/RelocationEntry.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CArrayRelocationEntry : public COwningArray<CRelocationEntry> {
public:
    // count 10-byte records from offset. The whole table is checked against
    // the data before anything is read; false when it does not fit.
    [[nodiscard]] bool Load(platform::ByteReader& reader, std::uint32_t offset,
                            std::uint16_t count);

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
