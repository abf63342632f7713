/*
 * Builds a symbol that points at its name's text rather than copying it, keeps an optional type
 * record apart from the packed fields, and writes the label-like kinds into a CSymbolCache with
 * the storage class their kind maps to.
 */
#include "assembler/AsmSymbol.h"

#include "assembler/SymbolCache.h"
#include "platform/CoffFormat.h"

static_assert(sizeof(void*) != 8 || sizeof(CAsmSymbol) == 32, "a symbol fills half a cache line");

CAsmSymbol::CAsmSymbol(std::string_view name, int kind, uint16_t section)
    : m_nameText(name.data()), m_nameLength(uint32_t(name.size())), m_section(section),
      m_kind(uint8_t(kind)) {}

void CAsmSymbol::SetType(std::string_view typeText, uint32_t size) {
    // Only empty text with size 0 drops the record; either part alone still makes one, and Write
    // then writes that symbol as a simple entry.
    if (typeText.empty() && size == 0)
        m_type.reset();
    else
        m_type = std::make_unique<Type>(Type{std::string(typeText), size});
}

const std::string& CAsmSymbol::GetTypeText() const {
    static const std::string none;
    return m_type ? m_type->text : none;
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
    // Every other kind, sections included, answers true and leaves its index as it was.
    if (m_kind != kRegisterAlias && m_kind != kExportedLabel && m_kind != kExternalReference &&
        m_kind != kLabel)
        return true;
    // Read before the add, so a cache already holding 5 entries gives this symbol index 5.
    m_index = int(cache.GetCount());
    // A typed-label entry needs a type text: without one the entry would be
    // read back as pointing into the string table.
    if (m_type && m_type->size != 0 && !m_type->text.empty())
        return cache.AddTypedSymbol(GetName(), m_section, m_value, GetStorageClass(),
                                    m_type->text, m_type->size);
    return cache.AddSimpleSymbol(GetName(), m_section, m_value, GetStorageClass());
}
