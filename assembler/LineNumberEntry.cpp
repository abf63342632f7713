/*
 * Turns one address/line pair into a line-number record of the object format and refuses a line
 * number that does not fit its 16 bits. The refusal text lives in one error text shared by all
 * entries. GetError hands it out and empties it, and a new entry clears it only while s_errorSet
 * says it holds something.
 */
#include "assembler/LineNumberEntry.h"

#include <cstring>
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

void CLineNumberEntry::ClearError() {
    ClassError().Clear();
    s_errorSet = false;
}

std::string CLineNumberEntry::GetError() {
    s_errorSet = false;
    return ClassError().Take();
}

bool CLineNumberEntry::Encode(uint8_t* out) const {
    // The record has 16 bits for the line: a cut number would point the
    // debugger at the wrong line.
    if (m_line > std::numeric_limits<uint16_t>::max()) {
        ClassError().Set(platform::Format(
            "Line number %u at address %04X exceeds the object format's limit of 65535",
            unsigned(m_line), unsigned(m_address)));
        s_errorSet = true;
        return false;
    }
    coff::LineNumberRecord record;
    record.address = m_address;
    record.line = uint16_t(m_line);
    const coff::LineNumberBytes bytes = coff::EncodeLineNumber(record);
    std::memcpy(out, bytes.data(), bytes.size());
    return true;
}

bool CLineNumberEntry::Write(platform::ByteWriter& file) const {
    // The record is encoded into this buffer first, so a refused line writes nothing to the file.
    uint8_t bytes[coff::kLineNumberSize];
    if (!Encode(bytes))
        return false;
    file.Bytes(bytes, sizeof bytes);
    return true;
}
