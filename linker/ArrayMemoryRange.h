#pragma once
// The MEMORY ranges of a command file and, once the command files are read,
// of the whole link: defaults, validation, look-up by name and the
// containment check of placed sections. Owns its ranges.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "linker/MemoryRange.h"
#include "platform/ErrorText.h"

class CArrayMemoryRange {
public:
    void Add(std::unique_ptr<CMemoryRange> range) { m_ranges.push_back(std::move(range)); }
    std::size_t GetSize() const { return m_ranges.size(); }
    bool IsEmpty() const { return m_ranges.empty(); }
    CMemoryRange* GetAt(std::size_t index) const { return m_ranges[index].get(); }

    // Replaces the list with ROM 0xF000/0x1000 and RAM 0x0200/0x0100, source "(default)".
    void AddDefaults();
    // Every range valid, no two with the same name, no two overlapping; the
    // first fault is reported (code 3004) and gives false.
    bool Validate();
    // The first range of exactly that name, or null.
    CMemoryRange* FindByName(std::string_view name) const;
    // Appends all of other's ranges in their order and leaves other empty.
    bool TakeAll(CArrayMemoryRange& other);
    // A placed block of size bytes at address lies wholly inside one range;
    // the reason otherwise is the last error.
    bool CheckContains(std::uint32_t address, std::uint32_t size);

    // The map's MEMORY CONFIGURATION block.
    bool WriteMap(platform::TextFileWriter& file) const;

    void DeleteAll() { m_ranges.clear(); }
    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    std::vector<std::unique_ptr<CMemoryRange>> m_ranges;
    platform::ErrorText m_error;
};
