/*
 * Restricts a watch-item list to typed labels. The generic Add filters by dynamic type, so GetAt
 * and Sort can downcast statically without a check.
 */
#include "engine/ArrayTypedLabel.h"

#include "engine/StableSortOwning.h"

CTypedLabel* CArrayTypedLabel::GetAt(int index) const {
    // Add lets nothing but typed labels in.
    return static_cast<CTypedLabel*>(CArrayWatchItem::GetAt(index));
}

int CArrayTypedLabel::Add(std::unique_ptr<CWatchItem> item) {
    // A null item also fails the cast, so it is refused with -1 like any other kind of item.
    if (dynamic_cast<CTypedLabel*>(item.get()) == nullptr)
        return -1;
    return CArrayWatchItem::Add(std::move(item));
}

int CArrayTypedLabel::Add(std::unique_ptr<CTypedLabel> label) {
    return CArrayWatchItem::Add(std::unique_ptr<CWatchItem>(std::move(label)));
}

void CArrayTypedLabel::Sort(int mode) {
    // The stable sort keeps labels that compare equal in this mode in their previous order.
    StableSortOwning(m_children, [mode](const CWatchItem& a, const CWatchItem& b) {
        return static_cast<const CTypedLabel&>(a).Compare(static_cast<const CTypedLabel&>(b),
                                                          mode) < 0;
    });
}

void CArrayTypedLabel::SetAllWatched(bool watched) {
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetWatched(watched);
}

// Gives an empty typed-label list, so CreateNew called through a CWatchItem yields the same
// restricted kind of list.
std::unique_ptr<CWatchItem> CArrayTypedLabel::CreateNew() const {
    return std::make_unique<CArrayTypedLabel>();
}
