#pragma once
// The line-number table of one object section; owns its entries.
#include <cstdint>
#include <string>

#include "linker/LineNumberEntry.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class COutputFile;

class CArrayLineNumberEntry : public COwningArray<CLineNumberEntry> {
public:
    // count 6-byte records from offset, checked against the data first.
    [[nodiscard]] bool Load(platform::ByteReader& reader, std::uint32_t offset,
                            std::uint16_t count);
    void Relocate(std::int32_t displacement);
    // The debug-information rows "%04X,%d,%d": address, file number, line.
    void WriteRows(COutputFile& file, int fileNumber) const;

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
