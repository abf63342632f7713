#include "assembler/LineNumberEntry.h"

#include <limits>

#include "platform/BinaryIO.h"
#include "platform/CoffFormat.h"
#include "platform/ErrorText.h"
#include "platform/Format.h"

namespace {

platform::ErrorText& ClassError() {
    static platform::ErrorText text;
    return text;
}

} // namespace

CLineNumberEntry::CLineNumberEntry(uint32_t address, uint32_t line)
    : m_address(address), m_line(line) {
    ClassError().Clear();
}

std::string CLineNumberEntry::GetError() {
    return ClassError().Take();
}

bool CLineNumberEntry::Write(platform::ByteWriter& file) {
    // The record has 16 bits for the line: a cut number would point the
    // debugger at the wrong line.
    if (m_line > std::numeric_limits<uint16_t>::max()) {
        ClassError().Set(platform::Format(
            "Line number %u at address %04X exceeds the object format's limit of 65535",
            unsigned(m_line), unsigned(m_address)));
        return false;
    }
    coff::LineNumberRecord record;
    record.address = m_address;
    record.line = uint16_t(m_line);
    const coff::LineNumberBytes bytes = coff::EncodeLineNumber(record);
    file.Bytes(bytes.data(), bytes.size());
    return true;
}
