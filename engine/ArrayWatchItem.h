#pragma once
// A composite watch item: an owned list of child items, asked in order
// which of them a memory write touches.
#include <memory>
#include <string>

#include "engine/WatchItem.h"
#include "platform/OwningArray.h"

class CArrayWatchItem : public CWatchItem {
public:
    int GetSize() const { return m_children.GetSize(); }
    // nullptr outside 0 to size - 1.
    [[nodiscard]] CWatchItem* GetAt(int index) const { return m_children.GetAt(index); }
    // Takes the child over and gives its index; -1 when the list refuses it.
    virtual int Add(std::unique_ptr<CWatchItem> item) { return m_children.Add(std::move(item)); }
    // The first child of that exact name, nullptr when none.
    [[nodiscard]] CWatchItem* FindByName(const std::string& name) const {
        return m_children.FindByName(name);
    }
    void DeleteAll() { m_children.DeleteAll(); }

    // The children from first (at least 0) through first + count - 1 (count
    // negative: through the last child) are asked in order; the index of the
    // first one touched, -1 when none is.
    [[nodiscard]] int FindOverlap(std::uint32_t address, bool isByte, int first,
                                  int count) const override;
    [[nodiscard]] std::unique_ptr<CWatchItem> CreateNew() const override;

protected:
    COwningArray<CWatchItem> m_children;
};
