#include "assembler/AsmSymbol.h"

#include "assembler/SymbolCache.h"
#include "platform/CoffFormat.h"

CAsmSymbol::CAsmSymbol(std::string_view name, int kind, uint16_t section)
    : m_name(name), m_section(section), m_kind(uint8_t(kind)) {}

void CAsmSymbol::SetType(std::string_view typeText, uint32_t size) {
    m_typeText = typeText.empty() ? nullptr : std::make_unique<std::string>(typeText);
    m_size = size;
}

const std::string& CAsmSymbol::GetTypeText() const {
    static const std::string none;
    return m_typeText ? *m_typeText : none;
}

uint8_t CAsmSymbol::GetStorageClass() const {
    switch (m_kind) {
    case kRegisterAlias:
        return coff::kClassRegisterAlias;
    case kExportedLabel:
        return coff::kClassExportedLabel;
    case kExternalReference:
        return coff::kClassExternalReference;
    case kLabel:
        return coff::kClassLabel;
    case kSection:
        return coff::kClassSection;
    default:
        return 0;
    }
}

bool CAsmSymbol::Write(CSymbolCache& cache) {
    if (m_kind != kRegisterAlias && m_kind != kExportedLabel && m_kind != kExternalReference &&
        m_kind != kLabel)
        return true;
    m_index = int(cache.GetCount());
    // A typed-label entry needs a type text: without one the entry would be
    // read back as pointing into the string table.
    if (m_size != 0 && m_typeText)
        return cache.AddTypedSymbol(m_name, m_section, m_value, GetStorageClass(), *m_typeText,
                                    m_size);
    return cache.AddSimpleSymbol(m_name, m_section, m_value, GetStorageClass());
}
