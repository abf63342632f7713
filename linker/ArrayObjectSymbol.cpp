/*
 * Manages a list of symbol pointers that either owns its symbols or only refers to symbols owned
 * elsewhere. Load walks a symbol table and puts each record into this list or the section-symbol
 * list, or drops it. Two derived states speed up the look-ups: a flag that the list is in name
 * order, which lets FindByName bisect, and a section-number map built when first asked for. Every
 * change to the list clears both. WriteMap prints the list twice and leaves it in address order.
 */
#include "linker/ArrayObjectSymbol.h"

#include <algorithm>

#include "linker/ObjectFile.h"
#include "linker/OutputFile.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"

namespace {

// Classes 0 and 7 are kept alongside the named classes.
bool IsKeptClass(std::uint8_t storageClass) {
    switch (storageClass) {
    case 0:
    case coff::kClassExportedLabel:
    case coff::kClassRegisterAlias:
    case coff::kClassExternalReference:
    case coff::kClassLabel:
    case 7:
    case coff::kClassFile:
        return true;
    default:
        return false;
    }
}

} // namespace

void CArrayObjectSymbol::Add(std::unique_ptr<CObjectSymbol> symbol) {
    // m_symbols holds the order and m_owned the ownership, so an owning list fills both.
    m_symbols.push_back(symbol.get());
    m_owned.push_back(std::move(symbol));
    m_sortedByName = false;
    m_bySectionValid = false;
}

void CArrayObjectSymbol::AddReference(CObjectSymbol* symbol) {
    m_symbols.push_back(symbol);
    m_sortedByName = false;
    m_bySectionValid = false;
}

void CArrayObjectSymbol::RemoveAll() {
    m_symbols.clear();
    // An owning list never hands its symbols out, so they go with it.
    m_owned.clear();
    m_sortedByName = false;
    m_bySectionValid = false;
}

void CArrayObjectSymbol::Keep(std::unique_ptr<CObjectSymbol> symbol,
                              CArrayObjectSymbol& sectionSymbols) {
    const std::uint8_t storageClass = symbol->GetStorageClass();
    // Absolute symbols never take part in relocation or the map.
    if (symbol->GetSection() == coff::kSectionAbsolute)
        return;
    // A symbol of the list's own class or of a kept class joins this list. A section symbol joins
    // sectionSymbols. Any other symbol is destroyed with its unique_ptr when Keep returns.
    if ((m_symbolClass != 0 && storageClass == m_symbolClass) || IsKeptClass(storageClass))
        Add(std::move(symbol));
    else if (storageClass == coff::kClassSection)
        sectionSymbols.Add(std::move(symbol));
}

bool CArrayObjectSymbol::Load(platform::ByteReader& reader, std::uint32_t offset,
                              std::uint32_t count, std::span<const std::uint8_t> strings,
                              CArrayObjectSymbol& sectionSymbols) {
    RemoveAll();
    // An empty table needs no seek, so any offset is accepted.
    if (count == 0)
        return true;
    if (!reader.Seek(offset)) {
        m_error.Set(platform::Format("Bad or truncated object file %s in object symbol",
                                     m_owner != nullptr ? m_owner->GetShortName().c_str() : ""));
        return false;
    }
    // Auxiliary entries take up table slots but make no symbol: a symbol at index 5 with two
    // auxiliary entries puts the next symbol at index 8. The 64-bit index keeps 1 + auxCount from
    // wrapping.
    for (std::uint64_t index = 0; index < count;) {
        // Each symbol keeps its table index, which FindByIndex bisects on.
        auto symbol = std::make_unique<CObjectSymbol>(m_owner, int(index));
        std::uint32_t auxCount = 0;
        if (!symbol->Read(reader, strings, &auxCount)) {
            m_error.Set(CObjectSymbol::GetError());
            // A failed read empties the list, so no partial table stays behind.
            RemoveAll();
            return false;
        }
        index += 1 + auxCount;
        Keep(std::move(symbol), sectionSymbols);
    }
    return true;
}

void CArrayObjectSymbol::Sort(int mode) {
    // A stable sort of a list already in name order leaves it as it is.
    if (mode == CObjectSymbol::kCompareByName && m_sortedByName)
        return;
    std::stable_sort(m_symbols.begin(), m_symbols.end(),
                     [mode](const CObjectSymbol* a, const CObjectSymbol* b) {
                         return a->Compare(*b, mode) < 0;
                     });
    // Only a sort by name sets the flag, and a sort by address clears it.
    m_sortedByName = mode == CObjectSymbol::kCompareByName;
    m_bySectionValid = false;
}

CObjectSymbol* CArrayObjectSymbol::FindByName(std::string_view name) const {
    if (m_sortedByName) {
        // lower_bound finds the first symbol with the name, and the stable sort kept list order
        // among equal names, so the result matches the linear scan.
        const auto found = std::lower_bound(m_symbols.begin(), m_symbols.end(), name,
                                            [](const CObjectSymbol* symbol, std::string_view key) {
                                                return symbol->GetName() < key;
                                            });
        return found != m_symbols.end() && (*found)->GetName() == name ? *found : nullptr;
    }
    for (CObjectSymbol* symbol : m_symbols)
        if (symbol->GetName() == name)
            return symbol;
    return nullptr;
}

CObjectSymbol* CArrayObjectSymbol::FindByIndex(int index) const {
    // Loaded lists are in table order, so their indexes ascend.
    const auto found = std::lower_bound(
        m_symbols.begin(), m_symbols.end(), index,
        [](const CObjectSymbol* symbol, int key) { return symbol->GetIndex() < key; });
    // With indexes 0, 3 and 8, asking for 3 lands on it, while asking for 4 lands on 8 and gives
    // null.
    if (found != m_symbols.end() && (*found)->GetIndex() == index)
        return *found;
    return nullptr;
}

CObjectSymbol* CArrayObjectSymbol::FindBySection(std::int16_t section) const {
    // The map is built lazily in a const method, hence the mutable members. emplace keeps the
    // first symbol of each section number, as the linear order would.
    if (!m_bySectionValid) {
        m_bySection.clear();
        for (CObjectSymbol* symbol : m_symbols)
            m_bySection.emplace(symbol->GetSection(), symbol);
        m_bySectionValid = true;
    }
    const auto found = m_bySection.find(section);
    return found != m_bySection.end() ? found->second : nullptr;
}

void CArrayObjectSymbol::WriteMap(COutputFile& file) {
    const auto writeRows = [this, &file]() {
        file.WriteLine("Addr  Name");
        file.WriteLine("----  ----");
        for (const CObjectSymbol* symbol : m_symbols)
            symbol->WriteMap(file);
        file.WriteLine("");
    };
    file.WriteLine("GLOBAL SYMBOLS");
    file.WriteLine("");
    // The sort by name is skipped when the list is already in name order, and the sort by address
    // that follows leaves the list in that order.
    Sort(CObjectSymbol::kCompareByName);
    writeRows();
    Sort(CObjectSymbol::kCompareByAddress);
    writeRows();
}
