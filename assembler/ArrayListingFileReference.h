#pragma once
// The listing's references, owned, in order of creation. Their addresses
// stay fixed while the array grows: sections keep pointers to them.
#include <memory>
#include <string>

#include "assembler/ListingFileReference.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CArrayListingFileReference : public COwningArray<CListingFileReference> {
public:
    CListingFileReference* Add(int column, bool word) {
        return GetAt(COwningArray<CListingFileReference>::Add(
            std::make_unique<CListingFileReference>(column, word)));
    }
    void RemoveAll() { DeleteAll(); }
    // Copies the last-error text out; it stays.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
