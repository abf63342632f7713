/*
 * Writes one relocation record for a word that still depends on a symbol, and keeps the source
 * position so a failure can be reported at its line. Errors go to one text shared by every entry:
 * the constructor empties it, and a refused Write fills it.
 */
#include "assembler/RelocationEntry.h"

#include <utility>

#include "assembler/AsmSymbol.h"
#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"
#include "platform/BinaryIO.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"

namespace {

// A function-local static, so the shared text exists on first use whatever the order of static
// initialization.
platform::ErrorText& ClassError() {
    static platform::ErrorText text;
    return text;
}

} // namespace

CRelocationEntry::CRelocationEntry(uint32_t address, std::string_view expression)
    : m_address(address), m_expression(expression) {
    ClassError().Clear();
}

bool CRelocationEntry::Fail(std::string message) {
    ClassError().Set(std::move(message));
    return false;
}

std::string CRelocationEntry::GetError() {
    return ClassError().Take();
}

void CRelocationEntry::SetSourcePosition() {
    const CSourceLine* line = GetCurrentLine();
    if (line == nullptr)
        SetSourcePosition("Unknown", 0);
    else
        SetSourcePosition(line->GetFileName(), line->GetLineNumber());
}

void CRelocationEntry::SetSourcePosition(std::string_view file, int line) {
    m_sourceFile.assign(file);
    m_sourceLine = line;
    // The order is taken together with the position, so a later message about this entry keeps its
    // line's place among the others.
    m_messageOrder = TakeMessageOrder();
}

bool CRelocationEntry::Write(platform::ByteWriter& file) {
    if (m_symbol == nullptr)
        return Fail(platform::Format("Cannot resolve symbolic reference %s", m_expression.c_str()));
    // A negative index marks a symbol that was never written to the table.
    const int index = m_symbol->GetIndex();
    if (index < 0)
        return Fail(platform::Format("Missing symbolic reference %s", m_expression.c_str()));
    // The record has 16 bits for the index: a larger one would name another
    // symbol.
    if (index > kMaxSymbolIndex)
        return Fail(platform::Format(
            "Symbol index %d of reference %s exceeds the object format's limit of %d", index,
            m_expression.c_str(), kMaxSymbolIndex));
    m_symbolIndex = uint16_t(index);
    coff::RelocationRecord record;
    record.address = m_address;
    record.symbolIndex = m_symbolIndex;
    record.reserved = m_reserved;
    record.type = coff::kRelocationWord16;
    // The encoder lays the fields out as the record's bytes, which are appended in one call.
    const coff::RelocationBytes bytes = coff::EncodeRelocation(record);
    file.Bytes(bytes.data(), bytes.size());
    return true;
}
