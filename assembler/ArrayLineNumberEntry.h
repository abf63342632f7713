#pragma once
// The line-number entries of a section, in the order of assembly.
#include <cstdint>
#include <string>
#include <vector>

#include "assembler/LineNumberEntry.h"
#include "platform/ErrorText.h"

namespace platform {
class ByteWriter;
}

class CArrayLineNumberEntry {
public:
    CArrayLineNumberEntry() = default;
    CArrayLineNumberEntry(const CArrayLineNumberEntry&) = delete;
    CArrayLineNumberEntry& operator=(const CArrayLineNumberEntry&) = delete;

    void Add(uint32_t address, uint32_t line) { m_entries.emplace_back(address, line); }

    // Every entry in order; at the first failure the entry class's text
    // becomes this list's.
    [[nodiscard]] bool Write(platform::ByteWriter& file);
    void RemoveAll() { m_entries.clear(); }

    int GetSize() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CLineNumberEntry& GetAt(int index) const { return m_entries[std::size_t(index)]; }

    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    std::vector<CLineNumberEntry> m_entries;
    platform::ErrorText m_error;
};
