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
#include "platform/OwningArray.h"

class CArrayMemoryRange : public COwningArray<CMemoryRange> {
public:
    int Add(std::unique_ptr<CMemoryRange> range) {
        m_indexed = false;
        return COwningArray::Add(std::move(range));
    }
    void DeleteAll() {
        m_indexed = false;
        COwningArray::DeleteAll();
    }

    // Replaces the list with ROM 0xF000/0x1000 and RAM 0x0200/0x0100, source "(default)".
    void AddDefaults();
    // Every range valid, no two with the same name, no two overlapping; the
    // first fault is reported (code 3004) and gives false.
    [[nodiscard]] bool Validate();
    // Appends all of other's ranges in their order and leaves other empty.
    void TakeAll(CArrayMemoryRange& other);
    // A placed block of size bytes at address lies wholly inside one range;
    // the reason otherwise is the last error.
    [[nodiscard]] bool CheckContains(std::uint32_t address, std::uint32_t size);

    // The map's MEMORY CONFIGURATION block.
    void WriteMap(COutputFile& file) const;

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    // The ranges with addresses, by origin, for the containment check.
    void Index();
    // The first range in list order that shares an address with the block.
    [[nodiscard]] const CMemoryRange* FindFirstIntersecting(std::uint64_t first,
                                                            std::uint64_t last);

    platform::ErrorText m_error;
    std::vector<std::pair<int, const CMemoryRange*>> m_byOrigin;
    bool m_indexed = false;
    int m_indexedSize = 0;
    bool m_disjoint = false;
};
