#pragma once
// A list of typed labels: a composite watch item whose children are all
// CTypedLabel objects.
#include <memory>

#include "engine/ArrayWatchItem.h"
#include "engine/TypedLabel.h"

class CArrayTypedLabel : public CArrayWatchItem {
public:
    // nullptr outside 0 to size - 1.
    [[nodiscard]] CTypedLabel* GetAt(int index) const;
    // Only typed labels are taken (-1 for anything else).
    int Add(std::unique_ptr<CWatchItem> item) override;
    int Add(std::unique_ptr<CTypedLabel> label);

    // Stable by CTypedLabel::Compare in the mode: equal labels keep their order.
    void Sort(int mode);
    void SetAllWatched(bool watched);

    [[nodiscard]] std::unique_ptr<CWatchItem> CreateNew() const override;
};
