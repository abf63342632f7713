#pragma once
// The relocation table of one object section; owns its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "linker/RelocationEntry.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CArrayRelocationEntry {
public:
    // count 10-byte records from offset. The whole table is checked against
    // the data before anything is read; false when it does not fit.
    bool Load(platform::ByteReader& reader, std::uint32_t offset, std::uint16_t count);

    std::size_t GetSize() const { return m_entries.size(); }
    const CRelocationEntry* GetAt(std::size_t index) const { return m_entries[index].get(); }
    void DeleteAll() { m_entries.clear(); }
    void GetError(std::string& out) const { out = m_error.Get(); }

private:
    std::vector<std::unique_ptr<CRelocationEntry>> m_entries;
    platform::ErrorText m_error;
};
