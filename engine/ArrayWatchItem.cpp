/*
 * Finds the first child of a composite watch item that a memory write touches, and creates empty
 * composites.
 */
#include "engine/ArrayWatchItem.h"

#include <algorithm>

int CArrayWatchItem::FindOverlap(std::uint32_t address, bool isByte, int first, int count) const {
    const std::int64_t size = GetSize();
    const std::int64_t from = std::max(first, 0);
    // The bounds are 64-bit so first + count cannot overflow. For example, first 2 and count 3 on
    // five children checks 2 through 4; count -1 runs to the end.
    std::int64_t last = count >= 0 ? std::int64_t{first} + count - 1 : size - 1;
    last = std::min(last, size - 1);
    for (std::int64_t i = from; i <= last; ++i)
        if (m_children.GetAt(static_cast<int>(i))->FindOverlap(address, isByte, 0, -1) != -1)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CWatchItem> CArrayWatchItem::CreateNew() const {
    return std::make_unique<CArrayWatchItem>();
}
