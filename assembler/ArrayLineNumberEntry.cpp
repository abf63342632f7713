/*
 * Appends a section's line-number records to the writer's buffer: the buffer grows once to hold
 * all of them, and each record is encoded in place.
 */
#include "assembler/ArrayLineNumberEntry.h"

#include "platform/ByteWriter.h"
#include "platform/CoffFormat.h"

bool CArrayLineNumberEntry::Write(platform::ByteWriter& file) {
    std::vector<uint8_t>& bytes = file.Data();
    const std::size_t start = bytes.size();
    bytes.resize(start + m_entries.size() * coff::kLineNumberSize);
    uint8_t* out = bytes.data() + start;
    for (const CLineNumberEntry& entry : m_entries) {
        if (!entry.Encode(out)) {
            // The failed record and the room reserved after it are cut off, so only the records
            // encoded before the failure remain.
            bytes.resize(std::size_t(out - bytes.data()));
            m_error.Set(CLineNumberEntry::GetError());
            return false;
        }
        out += coff::kLineNumberSize;
    }
    return true;
}
