#include "assembler/ArrayAsmSymbol.h"

#include <algorithm>

#include "assembler/SymbolCache.h"
#include "platform/Format.h"

namespace {

// Blocks grow from the first size to the last: the registers and a block's
// local labels take little room, a source's hundred thousand labels few
// blocks.
constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLastBlock = 1024;

// std::string_view compares bytes as unsigned characters, as strcmp does.
bool NameBefore(const CAsmSymbol* a, const CAsmSymbol* b) {
    return std::string_view(a->GetName()) < std::string_view(b->GetName());
}

// A symbol with its first eight name bytes as one big-endian number, so that
// most comparisons of a sort need not reach the symbol itself. Names hold no
// NUL, so the zeros that pad a short name sort it before its continuations.
struct SortKey {
    uint64_t prefix;
    CAsmSymbol* symbol;
};

uint64_t PrefixOf(std::string_view name) {
    uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < name.size() ? uint8_t(name[i]) : 0u);
    return prefix;
}

bool KeyBefore(const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    return std::string_view(a.symbol->GetName()) < std::string_view(b.symbol->GetName());
}

} // namespace

void CArrayAsmSymbol::Order() const {
    if (m_ordered == m_symbols.size())
        return;
    std::vector<SortKey> keys;
    keys.reserve(m_symbols.size() - m_ordered);
    for (std::size_t i = m_ordered; i < m_symbols.size(); ++i)
        keys.push_back({PrefixOf(m_symbols[i]->GetName()), m_symbols[i]});
    std::sort(keys.begin(), keys.end(), KeyBefore);
    for (std::size_t i = 0; i < keys.size(); ++i)
        m_symbols[m_ordered + i] = keys[i].symbol;
    const auto middle = m_symbols.begin() + std::ptrdiff_t(m_ordered);
    if (m_ordered > 0)
        std::inplace_merge(m_symbols.begin(), middle, m_symbols.end(), NameBefore);
    m_ordered = m_symbols.size();
}

void CArrayAsmSymbol::ReportDuplicate(const CAsmSymbol& symbol) {
    m_error.Set(platform::Format("Symbol %s already defined", symbol.GetName().c_str()));
}

int CArrayAsmSymbol::Add(std::unique_ptr<CAsmSymbol> symbol) {
    if (m_index.Find(symbol->GetName()) != nullptr) {
        ReportDuplicate(*symbol);
        return -1;
    }
    Order();
    const auto position =
        std::lower_bound(m_symbols.begin(), m_symbols.end(), symbol.get(), NameBefore);
    const int index = int(position - m_symbols.begin());
    m_index.Insert(symbol.get());
    m_symbols.insert(position, symbol.get());
    m_adopted.push_back(std::move(symbol));
    m_ordered = m_symbols.size();
    return index;
}

bool CArrayAsmSymbol::Insert(std::unique_ptr<CAsmSymbol> symbol) {
    if (m_index.Insert(symbol.get()) != nullptr) {
        ReportDuplicate(*symbol);
        return false;
    }
    m_symbols.push_back(symbol.get());
    m_adopted.push_back(std::move(symbol));
    return true;
}

CAsmSymbol* CArrayAsmSymbol::Find(std::string_view name) const {
    return m_index.Find(name);
}

CAsmSymbol* CArrayAsmSymbol::GetAt(int index) const {
    Order();
    return m_symbols[std::size_t(index)];
}

std::vector<CAsmSymbol*>::const_iterator CArrayAsmSymbol::begin() const {
    Order();
    return m_symbols.cbegin();
}

std::vector<CAsmSymbol*>::const_iterator CArrayAsmSymbol::end() const {
    Order();
    return m_symbols.cend();
}

void CArrayAsmSymbol::RemoveAll() {
    // A list emptied often (the labels of a local block) keeps its blocks.
    if (m_symbols.empty())
        return;
    m_index.Clear();
    m_symbols.clear();
    m_ordered = 0;
    m_adopted.clear();
    for (std::size_t i = 0; i <= m_block && i < m_blocks.size(); ++i)
        m_blocks[i].clear();
    m_block = 0;
}

CAsmSymbol& CArrayAsmSymbol::NewSymbol(std::string_view name, int kind, uint16_t section) {
    if (m_block < m_blocks.size() && m_blocks[m_block].size() == m_blocks[m_block].capacity())
        ++m_block;
    if (m_block == m_blocks.size()) {
        const std::size_t capacity =
            m_blocks.empty() ? kFirstBlock : std::min(kLastBlock, 2 * m_blocks.back().capacity());
        m_blocks.emplace_back().reserve(capacity);
    }
    return m_blocks[m_block].emplace_back(name, kind, section);
}

CAsmSymbol* CArrayAsmSymbol::Create(std::string_view name, int kind, uint16_t section,
                                    CAsmSymbol*& existing) {
    CAsmSymbol& symbol = NewSymbol(name, kind, section);
    existing = m_index.Insert(&symbol);
    if (existing != nullptr) {
        ReportDuplicate(symbol);
        m_blocks[m_block].pop_back();
        return nullptr;
    }
    m_symbols.push_back(&symbol);
    return &symbol;
}

bool CArrayAsmSymbol::AddConstant(std::string_view name, uint32_t value) {
    CAsmSymbol* existing = nullptr;
    CAsmSymbol* symbol = Create(name, CAsmSymbol::kConstant, 0, existing);
    if (symbol == nullptr)
        return false;
    symbol->SetValue(value);
    return true;
}

CAsmSymbol* CArrayAsmSymbol::AddLabel(std::string_view name, uint32_t value, uint16_t section) {
    CAsmSymbol* existing = nullptr;
    return AddLabel(name, value, section, existing);
}

CAsmSymbol* CArrayAsmSymbol::AddLabel(std::string_view name, uint32_t value, uint16_t section,
                                      CAsmSymbol*& existing) {
    CAsmSymbol* symbol = Create(name, CAsmSymbol::kLabel, section, existing);
    if (symbol != nullptr)
        symbol->SetValue(value);
    return symbol;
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
    for (const auto& symbol : *this) {
        if (!symbol->Write(cache))
            return platform::RelayError(m_error, cache);
    }
    return true;
}
