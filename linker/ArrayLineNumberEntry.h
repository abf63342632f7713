#pragma once
// The line-number table of one object section; owns its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "linker/LineNumberEntry.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

namespace platform {
class TextFileWriter;
}

class CArrayLineNumberEntry {
public:
    // count 6-byte records from offset, checked against the data first.
    bool Load(platform::ByteReader& reader, std::uint32_t offset, std::uint16_t count);
    void Relocate(std::int32_t displacement);
    // The debug-information rows "%04X,%d,%d": address, file number, line.
    bool WriteRows(platform::TextFileWriter& file, int fileNumber) const;

    std::size_t GetSize() const { return m_entries.size(); }
    const CLineNumberEntry* GetAt(std::size_t index) const { return m_entries[index].get(); }
    void DeleteAll() { m_entries.clear(); }
    void GetError(std::string& out) const { out = m_error.Get(); }

private:
    std::vector<std::unique_ptr<CLineNumberEntry>> m_entries;
    platform::ErrorText m_error;
};
