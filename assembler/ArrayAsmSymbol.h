#pragma once
// A list of symbols that owns them and keeps them in ascending byte order of
// their names (case-sensitive, as strcmp) at every insertion; look-ups bisect.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/AsmSymbol.h"
#include "platform/ErrorText.h"

class CSymbolCache;

class CArrayAsmSymbol {
public:
    CArrayAsmSymbol() = default;
    CArrayAsmSymbol(const CArrayAsmSymbol&) = delete;
    CArrayAsmSymbol& operator=(const CArrayAsmSymbol&) = delete;

    // Ordered insertion; the symbol's position, or -1 with "Symbol %s already
    // defined" when the name is present (the symbol is then dropped).
    int Add(std::unique_ptr<CAsmSymbol> symbol);
    // The symbol of that name, or null.
    [[nodiscard]] CAsmSymbol* Find(std::string_view name) const;

    // Create a constant (kind 1) or label (kind 7) and Add it.
    [[nodiscard]] bool AddConstant(std::string_view name, uint32_t value);
    [[nodiscard]] bool AddLabel(std::string_view name, uint32_t value, uint16_t section);
    // "Symbol %s not defined" / "Symbol %s is not constant".
    bool GetConstantValue(std::string_view name, uint32_t& value);

    // CAsmSymbol::Write for every symbol in order; at the first failure the
    // cache's text becomes the list's.
    [[nodiscard]] bool WriteAll(CSymbolCache& cache);

    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void RemoveAll() { m_symbols.clear(); }

    int GetSize() const { return int(m_symbols.size()); }
    bool IsEmpty() const { return m_symbols.empty(); }
    CAsmSymbol* GetAt(int index) const { return m_symbols[std::size_t(index)].get(); }
    auto begin() const { return m_symbols.begin(); }
    auto end() const { return m_symbols.end(); }

private:
    // Position of the first symbol whose name does not sort before name.
    std::size_t LowerBound(std::string_view name) const;

    std::vector<std::unique_ptr<CAsmSymbol>> m_symbols;
    platform::ErrorText m_error;
};
