#pragma once
// The blocks of one program image; the list owns them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/HexBlock.h"

class CArrayHexBlock {
public:
    // Cuts the bytes into blocks of 16 and a last shorter one and appends
    // them. A block that cannot be loaded is dropped and the result is false;
    // the blocks appended before it stay.
    bool AddData(const std::uint8_t* data, std::uint32_t address, std::uint32_t count);
    void Add(std::unique_ptr<CHexBlock> block) { m_blocks.push_back(std::move(block)); }

    // Ascending address; blocks at one address keep their order. The mode is
    // not used.
    void Sort(int mode = 0);
    void DeleteAll() { m_blocks.clear(); }

    int GetSize() const { return static_cast<int>(m_blocks.size()); }
    // nullptr outside 0 to size - 1.
    CHexBlock* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<CHexBlock>> m_blocks;
};
