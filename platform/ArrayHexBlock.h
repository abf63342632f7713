#pragma once
// The blocks of one program image; the list owns them.
#include <cstdint>

#include "platform/HexBlock.h"
#include "platform/OwningArray.h"

class CArrayHexBlock : public COwningArray<CHexBlock> {
public:
    // Cuts the bytes into blocks of 16 and a last shorter one and appends
    // them. A block that cannot be loaded is dropped and the result is false;
    // the blocks appended before it stay.
    [[nodiscard]] bool AddData(const std::uint8_t* data, std::uint32_t address,
                               std::uint32_t count);

    // Ascending address; blocks at one address keep their order. The mode is
    // not used.
    void Sort(int mode = 0);
};
