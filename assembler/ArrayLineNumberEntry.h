#pragma once
// The line-number entries of a section, in the order of assembly.
#include <cstddef>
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

    void Add(uint32_t address, uint32_t line) {
        // Room for a block of instructions at once rather than doubling
        // from one.
        if (m_entries.size() == m_entries.capacity())
            m_entries.reserve(m_entries.size() < kFirstRoom ? kFirstRoom : 2 * m_entries.size());
        m_entries.emplace_back(address, line);
    }

    // Every entry in order, encoded in place behind what the file holds; at
    // the first failure the entry class's text becomes this list's (the
    // file then holds the records before it).
    [[nodiscard]] bool Write(platform::ByteWriter& file);
    void RemoveAll() { m_entries.clear(); }

    int GetSize() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CLineNumberEntry& GetAt(int index) const { return m_entries[std::size_t(index)]; }

    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    static constexpr std::size_t kFirstRoom = 256;

    std::vector<CLineNumberEntry> m_entries;
    platform::ErrorText m_error;
};
