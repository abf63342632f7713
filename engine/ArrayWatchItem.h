#pragma once
// A composite watch item: an owned list of child items, asked in order
// which of them a memory write touches.
#include <memory>
#include <string>
#include <vector>

#include "engine/WatchItem.h"

class CArrayWatchItem : public CWatchItem {
public:
    int GetSize() const { return static_cast<int>(m_children.size()); }
    // nullptr outside 0 to size - 1.
    CWatchItem* GetAt(int index) const;
    // Takes the child over and gives its index; -1 when the list refuses it.
    virtual int Add(std::unique_ptr<CWatchItem> item);
    // The first child of that exact name, nullptr when none.
    CWatchItem* FindByName(const std::string& name) const;
    void DeleteAll() { m_children.clear(); }

    // The children from first (at least 0) through first + count - 1 (count
    // negative: through the last child) are asked in order; the index of the
    // first one touched, -1 when none is.
    int FindOverlap(std::uint32_t address, bool isByte, int first, int count) const override;
    std::unique_ptr<CWatchItem> CreateNew() const override;

protected:
    std::vector<std::unique_ptr<CWatchItem>> m_children;
};
