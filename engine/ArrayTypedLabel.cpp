#include "engine/ArrayTypedLabel.h"

#include <algorithm>

namespace {

const CTypedLabel& AsLabel(const std::unique_ptr<CWatchItem>& item) {
    // Add lets nothing but typed labels in.
    return static_cast<const CTypedLabel&>(*item);
}

} // namespace

CTypedLabel* CArrayTypedLabel::GetAt(int index) const {
    return static_cast<CTypedLabel*>(CArrayWatchItem::GetAt(index));
}

int CArrayTypedLabel::Add(std::unique_ptr<CWatchItem> item) {
    if (dynamic_cast<CTypedLabel*>(item.get()) == nullptr)
        return -1;
    return CArrayWatchItem::Add(std::move(item));
}

int CArrayTypedLabel::Add(std::unique_ptr<CTypedLabel> label) {
    return CArrayWatchItem::Add(std::unique_ptr<CWatchItem>(std::move(label)));
}

void CArrayTypedLabel::Sort(int mode) {
    // A stable merge sort orders exactly as an insertion sort that moves a
    // label only before one it compares below, without the quadratic time.
    std::stable_sort(
        m_children.begin(), m_children.end(),
        [mode](const std::unique_ptr<CWatchItem>& a, const std::unique_ptr<CWatchItem>& b) {
            return AsLabel(a).Compare(AsLabel(b), mode) < 0;
        });
}

void CArrayTypedLabel::SetAllWatched(bool watched) {
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetWatched(watched);
}

std::unique_ptr<CWatchItem> CArrayTypedLabel::CreateNew() const {
    return std::make_unique<CArrayTypedLabel>();
}
