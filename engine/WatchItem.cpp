#include "engine/WatchItem.h"

int CWatchItem::FindOverlap(std::uint32_t address, bool isByte, int first, int /*count*/) const {
    if (first != 0)
        return -1;
    // Taken in 64 bits: an item of size 0, or one at the top of the range,
    // must not wrap round and seem to cover every address.
    const std::uint64_t itemFirst = m_address;
    const std::uint64_t itemLast = itemFirst + m_byteSize; // one past the last byte
    const std::uint64_t writeFirst = address;
    const std::uint64_t writeLast = writeFirst + (isByte ? 0 : 1);
    if (writeFirst >= itemLast)
        return -1;
    if (writeLast < itemFirst)
        return -1;
    return 0;
}

std::unique_ptr<CWatchItem> CWatchItem::Clone() const {
    auto copy = CreateNew();
    CopyTo(*copy);
    return copy;
}

int CWatchItem::Compare(const CWatchItem& /*item*/, int /*mode*/) const {
    return 0;
}

std::unique_ptr<CWatchItem> CWatchItem::CreateNew() const {
    return std::make_unique<CWatchItem>();
}

void CWatchItem::CopyTo(CWatchItem& copy) const {
    copy.m_name = m_name;
    copy.m_format = m_format;
    copy.m_address = m_address;
    copy.m_byteSize = m_byteSize;
}
