#pragma once
// The relocation entries of a section (or its pending jumps), owned, in the
// order in which they were made.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/RelocationEntry.h"
#include "platform/ErrorText.h"

namespace platform {
class ByteWriter;
}

class CArrayRelocationEntry {
public:
    CArrayRelocationEntry() = default;
    CArrayRelocationEntry(const CArrayRelocationEntry&) = delete;
    CArrayRelocationEntry& operator=(const CArrayRelocationEntry&) = delete;

    // Appends and returns the entry.
    CRelocationEntry* Add(std::unique_ptr<CRelocationEntry> entry);
    CRelocationEntry* Add(uint32_t address, std::string_view expression);

    // Every entry in order; at the first failure the entry class's text
    // becomes this list's (emptying the class text).
    bool Write(platform::ByteWriter& file);
    // Removes and deletes every entry marked absolute.
    void RemoveAbsolute();
    void RemoveAll() { m_entries.clear(); }
    void RemoveAt(int index) { m_entries.erase(m_entries.begin() + index); }

    int GetSize() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    CRelocationEntry* GetAt(int index) const { return m_entries[std::size_t(index)].get(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    void GetError(std::string& out) { out = m_lastError.Take(); }
    std::string GetError() { return m_lastError.Take(); }

private:
    std::vector<std::unique_ptr<CRelocationEntry>> m_entries;
    platform::ErrorText m_lastError;
};
