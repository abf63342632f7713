/*
 * Reads one fixed-size COFF relocation record into address, symbol index and type, using
 * coff::DecodeRelocation.
 */
#include "linker/RelocationEntry.h"

#include "platform/CoffFormat.h"

bool CRelocationEntry::Read(platform::ByteReader& reader) {
    coff::RelocationBytes bytes{};
    // A short read leaves the previous fields in place.
    if (!reader.Bytes(bytes.data(), bytes.size())) {
        m_error.Set("Relocation entry cut short");
        return false;
    }
    coff::RelocationRecord record;
    coff::DecodeRelocation(bytes, record);
    m_address = record.address;
    m_symbolIndex = record.symbolIndex;
    m_type = record.type;
    return true;
}
