#pragma once
// A list of object symbols. An object file's lists own their symbols; the
// link's global symbol table only refers to symbols that their files own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "linker/ObjectSymbol.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CObjectFile;
class COutputFile;

class CArrayObjectSymbol {
public:
    // A list that refers to symbols without owning them (the global table).
    CArrayObjectSymbol() = default;
    // A list that owns its symbols and keeps those of symbolClass at load
    // (0: no extra class).
    CArrayObjectSymbol(CObjectFile* owner, int symbolClass)
        : m_symbolClass(symbolClass), m_owner(owner) {}

    // count entries from offset (auxiliary entries included), each symbol
    // sorted into this list, sectionSymbols (class 3) or dropped.
    [[nodiscard]] bool Load(platform::ByteReader& reader, std::uint32_t offset, std::uint32_t count,
                            std::span<const std::uint8_t> strings,
                            CArrayObjectSymbol& sectionSymbols);

    // Stable, ascending: mode 0 by name, mode 1 by address.
    void Sort(int mode);
    // The first symbol in list order with exactly that name, or null. After
    // Sort by name the look-up bisects and still finds the first.
    [[nodiscard]] CObjectSymbol* FindByName(std::string_view name) const;
    // The symbol with that table index, or null. An object's lists are in
    // index order, so this bisects.
    [[nodiscard]] CObjectSymbol* FindByIndex(int index) const;
    // The first symbol in list order whose section number is section, or null.
    [[nodiscard]] CObjectSymbol* FindBySection(std::int16_t section) const;

    // The map's GLOBAL SYMBOLS block: by name, then by address. Leaves the
    // list sorted by address, as the second half of the block needs.
    void WriteMap(COutputFile& file);

    // Owning list: takes the symbol. Referring list: only use AddReference.
    void Add(std::unique_ptr<CObjectSymbol> symbol);
    void AddReference(CObjectSymbol* symbol);
    std::size_t GetSize() const { return m_symbols.size(); }
    CObjectSymbol* GetAt(std::size_t index) const { return m_symbols[index]; }
    // Empties the list. A referring list (the global table) deletes nothing;
    // an owning list never handed its symbols out, so they go with it.
    void RemoveAll();
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    void Keep(std::unique_ptr<CObjectSymbol> symbol, CArrayObjectSymbol& sectionSymbols);

    std::vector<CObjectSymbol*> m_symbols;
    // The first symbol of each section number, made when first asked for.
    mutable std::unordered_map<std::int16_t, CObjectSymbol*> m_bySection;
    mutable bool m_bySectionValid = false;
    std::vector<std::unique_ptr<CObjectSymbol>> m_owned;
    platform::ErrorText m_error;
    bool m_sortedByName = false;
    int m_symbolClass = 0;
    CObjectFile* m_owner = nullptr;
};
