#include "platform/ArrayHexBlock.h"

#include <algorithm>
#include <memory>

bool CArrayHexBlock::AddData(const std::uint8_t* data, std::uint32_t address, std::uint32_t count) {
    if (count > 0 && data == nullptr)
        return false;
    for (std::uint32_t offset = 0; offset < count; offset += CHexBlock::kMaxBytes) {
        const std::uint32_t n = std::min(CHexBlock::kMaxBytes, count - offset);
        auto block = std::make_unique<CHexBlock>();
        if (!block->Load(data + offset, address + offset, n))
            return false;
        Add(std::move(block));
    }
    return true;
}

void CArrayHexBlock::Sort(int /*mode*/) {
    // A merge sort that keeps equal addresses in their order gives the same
    // result as an insertion sort, without its quadratic time on an image
    // whose lines come in descending order.
    StableSort([](const CHexBlock& a, const CHexBlock& b) { return a.Compare(b) < 0; });
}
