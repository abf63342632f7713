/*
 * Loads, relocates and prints the line-number records of one object section. Loading goes through
 * the shared record-table reader, and this list keeps only that reader's failure message.
 */
#include "linker/ArrayLineNumberEntry.h"

#include "linker/OutputFile.h"
#include "linker/RecordTable.h"
#include "platform/CoffFormat.h"

bool CArrayLineNumberEntry::Load(platform::ByteReader& reader, std::uint32_t offset,
                                 std::uint16_t count) {
    std::string error;
    // LoadRecordTable reads count records of kLineNumberSize bytes from offset into this list, or
    // fills error and returns false.
    if (LoadRecordTable(reader, offset, count, coff::kLineNumberSize,
                        "Line number table outside the file", *this, error))
        return true;
    m_error.Set(error);
    return false;
}

void CArrayLineNumberEntry::Relocate(std::int32_t displacement) {
    for (const auto& entry : *this)
        entry->Relocate(displacement);
}

void CArrayLineNumberEntry::WriteRows(COutputFile& file, int fileNumber) const {
    // Every row carries the same fileNumber, so the caller numbers the files and this list numbers
    // nothing.
    for (const auto& entry : *this)
        file.FormatLine("%04X,%d,%d", unsigned(entry->GetAddress()), fileNumber,
                        int(entry->GetLine()));
}
