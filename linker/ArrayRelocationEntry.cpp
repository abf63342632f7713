/*
 * Loads one section's relocation records through the shared record-table reader and keeps its
 * message when the table does not fit or cannot be read.
 */
#include "linker/ArrayRelocationEntry.h"

#include "linker/RecordTable.h"
#include "platform/CoffFormat.h"

bool CArrayRelocationEntry::Load(platform::ByteReader& reader, std::uint32_t offset,
                                 std::uint16_t count) {
    std::string error;
    if (LoadRecordTable(reader, offset, count, coff::kRelocationSize,
                        "Relocation table outside the file", *this, error))
        return true;
    m_error.Set(error);
    return false;
}
