/*
 * Decodes one fixed-size COFF line-number record into an address and a source line, and moves the
 * address when its section is relocated.
 */
#include "linker/LineNumberEntry.h"

#include "platform/CoffFormat.h"

bool CLineNumberEntry::Read(platform::ByteReader& reader) {
    coff::LineNumberBytes bytes{};
    if (!reader.Bytes(bytes.data(), bytes.size())) {
        m_error.Set("Line number entry cut short");
        return false;
    }
    coff::LineNumberRecord record;
    coff::DecodeLineNumber(bytes, record);
    m_address = record.address;
    m_line = record.line;
    return true;
}

void CLineNumberEntry::Relocate(std::int32_t displacement) {
    // Addresses wrap within 16 bits. For example, 0xFFF0 moved by 0x20 gives 0x0010, and a
    // negative displacement wraps the same way through the unsigned sum.
    m_address = (m_address + std::uint32_t(displacement)) & 0xFFFFu;
}
