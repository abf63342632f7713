#include "engine/ArrayWatchItem.h"

#include <algorithm>

CWatchItem* CArrayWatchItem::GetAt(int index) const {
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

int CArrayWatchItem::Add(std::unique_ptr<CWatchItem> item) {
    if (!item)
        return -1;
    m_children.push_back(std::move(item));
    return GetSize() - 1;
}

CWatchItem* CArrayWatchItem::FindByName(const std::string& name) const {
    for (const auto& child : m_children)
        if (child->GetName() == name)
            return child.get();
    return nullptr;
}

int CArrayWatchItem::FindOverlap(std::uint32_t address, bool isByte, int first, int count) const {
    const std::int64_t size = GetSize();
    const std::int64_t from = std::max(first, 0);
    std::int64_t last = count >= 0 ? std::int64_t{first} + count - 1 : size - 1;
    last = std::min(last, size - 1);
    for (std::int64_t i = from; i <= last; ++i)
        if (m_children[static_cast<std::size_t>(i)]->FindOverlap(address, isByte, 0, -1) != -1)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CWatchItem> CArrayWatchItem::CreateNew() const {
    return std::make_unique<CArrayWatchItem>();
}
