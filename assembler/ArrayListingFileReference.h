#pragma once
// The listing's references, owned, in order of creation. Their addresses
// stay fixed while the array grows: sections keep pointers to them.
#include <deque>
#include <memory>
#include <string>

#include "assembler/ListingFileReference.h"
#include "platform/ErrorText.h"

class CArrayListingFileReference {
public:
    CListingFileReference* Add(int column, bool word) {
        m_references.push_back(std::make_unique<CListingFileReference>(column, word));
        return m_references.back().get();
    }
    std::size_t GetSize() const { return m_references.size(); }
    CListingFileReference* GetAt(std::size_t index) const { return m_references.at(index).get(); }
    void RemoveAll() { m_references.clear(); }
    const std::string& GetError() const { return m_lastError.Get(); }

private:
    std::deque<std::unique_ptr<CListingFileReference>> m_references;
    platform::ErrorText m_lastError;
};
