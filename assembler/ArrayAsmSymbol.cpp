#include "assembler/ArrayAsmSymbol.h"

#include <algorithm>

#include "assembler/SymbolCache.h"
#include "platform/Format.h"

std::size_t CArrayAsmSymbol::LowerBound(std::string_view name) const {
    // std::string_view compares bytes as unsigned characters, as strcmp does.
    const auto position =
        std::lower_bound(m_symbols.begin(), m_symbols.end(), name,
                         [](const std::unique_ptr<CAsmSymbol>& symbol, std::string_view key) {
                             return std::string_view(symbol->GetName()) < key;
                         });
    return std::size_t(position - m_symbols.begin());
}

int CArrayAsmSymbol::Add(std::unique_ptr<CAsmSymbol> symbol) {
    const std::size_t position = LowerBound(symbol->GetName());
    if (position < m_symbols.size() && m_symbols[position]->GetName() == symbol->GetName()) {
        m_error.Set(platform::Format("Symbol %s already defined", symbol->GetName().c_str()));
        return -1;
    }
    m_symbols.insert(m_symbols.begin() + std::ptrdiff_t(position), std::move(symbol));
    return int(position);
}

CAsmSymbol* CArrayAsmSymbol::Find(std::string_view name) const {
    const std::size_t position = LowerBound(name);
    if (position < m_symbols.size() && m_symbols[position]->GetName() == name)
        return m_symbols[position].get();
    return nullptr;
}

bool CArrayAsmSymbol::AddConstant(std::string_view name, uint32_t value) {
    auto symbol = std::make_unique<CAsmSymbol>(name, CAsmSymbol::kConstant, 0);
    symbol->SetValue(value);
    return Add(std::move(symbol)) >= 0;
}

bool CArrayAsmSymbol::AddLabel(std::string_view name, uint32_t value, uint16_t section) {
    auto symbol = std::make_unique<CAsmSymbol>(name, CAsmSymbol::kLabel, section);
    symbol->SetValue(value);
    return Add(std::move(symbol)) >= 0;
}

bool CArrayAsmSymbol::GetConstantValue(std::string_view name, uint32_t& value) {
    const CAsmSymbol* symbol = Find(name);
    if (symbol == nullptr) {
        m_error.Set(platform::Format("Symbol %.*s not defined", int(name.size()), name.data()));
        return false;
    }
    if (symbol->GetKind() != CAsmSymbol::kConstant) {
        m_error.Set(platform::Format("Symbol %.*s is not constant", int(name.size()), name.data()));
        return false;
    }
    value = symbol->GetValue();
    return true;
}

bool CArrayAsmSymbol::WriteAll(CSymbolCache& cache) {
    for (const auto& symbol : m_symbols) {
        if (!symbol->Write(cache))
            return platform::RelayError(m_error, cache);
    }
    return true;
}
