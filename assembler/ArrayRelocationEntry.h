#pragma once
// The relocation entries of a section (or its pending jumps), owned, in the
// order in which they were made.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assembler/RelocationEntry.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

namespace platform {
class ByteWriter;
}

class CArrayRelocationEntry : public COwningArray<CRelocationEntry> {
public:
    // Appends and returns the entry.
    CRelocationEntry* Add(uint32_t address, std::string_view expression);

    // Every entry in order; at the first failure the entry class's text
    // becomes this list's (emptying the class text).
    [[nodiscard]] bool Write(platform::ByteWriter& file);
    // Removes and deletes every entry marked absolute.
    void RemoveAbsolute();
    void RemoveAll() { DeleteAll(); }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    platform::ErrorText m_error;
};
