#include "assembler/ArrayAsmSymbol.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "assembler/SymbolCache.h"
#include "platform/Format.h"

namespace {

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

// The pool keeps readable bytes behind every name (CSymbolPool::kReadable):
// the first eight are had in one load, the bytes past a short name masked
// off, rather than copied a piece at a time and then read back whole.
uint64_t PrefixOf(std::string_view name) {
    static_assert(CSymbolPool::kReadable >= 8);
    uint64_t word;
    std::memcpy(&word, name.data(), sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        if (name.size() < 8)
            word &= (uint64_t(1) << (8 * name.size())) - 1;
        return __builtin_bswap64(word);
    } else {
        if (name.size() < 8)
            word &= ~(~uint64_t(0) >> (8 * name.size()));
        return word;
    }
}

bool KeyBefore(const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    return std::string_view(a.symbol->GetName()) < std::string_view(b.symbol->GetName());
}

// Below this many keys a comparison sort is as quick.
constexpr std::size_t kRadixFrom = 64;
// This many keys (256 KB) and their spare room stay in the processor's
// caches while they are sorted a byte at a time.
constexpr std::size_t kInCache = 16384;

unsigned ByteOf(uint64_t prefix, unsigned byte) {
    return unsigned(prefix >> (56 - 8 * byte)) & 0xFFu;
}

// The prefix bytes in which the keys differ, a bit each (bit 0 the most
// significant byte): found in one pass, so that the bytes all keys share
// (the letter most labels begin with, the padding of short names) are
// neither counted nor sorted by.
unsigned VaryingBytes(const SortKey* keys, std::size_t count) {
    uint64_t all = ~uint64_t(0);
    uint64_t any = 0;
    for (std::size_t i = 0; i < count; ++i) {
        all &= keys[i].prefix;
        any |= keys[i].prefix;
    }
    const uint64_t differing = all ^ any;
    unsigned varying = 0;
    for (unsigned byte = 0; byte < 8; ++byte)
        if (ByteOf(differing, byte) != 0)
            varying |= 1u << byte;
    return varying;
}

// Sorts keys by their prefix bytes from byte on (0 the most significant),
// the last byte first, the bytes all keys share skipped.
void SortLeastFirst(SortKey* keys, SortKey* spare, std::size_t count, unsigned byte) {
    const unsigned varying = VaryingBytes(keys, count) >> byte << byte;
    if (varying == 0)
        return; // one prefix: the names sort beyond it
    // Keys side by side often share a byte: two tables, one for the keys at
    // even places and one for those at odd places, so that one count need
    // not wait for the one before it.
    std::array<std::array<std::array<uint32_t, 256>, 8>, 2> counts{};
    for (std::size_t i = 0; i < count; ++i)
        for (unsigned b = byte; b < 8; ++b)
            if ((varying >> b & 1u) != 0)
                ++counts[i & 1][b][ByteOf(keys[i].prefix, b)];
    SortKey* from = keys;
    SortKey* to = spare;
    for (unsigned b = 8; b-- > byte;) {
        if ((varying >> b & 1u) == 0)
            continue;
        std::array<uint32_t, 256>& bucket = counts[0][b];
        for (std::size_t value = 0; value < 256; ++value)
            bucket[value] += counts[1][b][value];
        uint32_t position = 0;
        for (uint32_t& start : bucket)
            position += std::exchange(start, position);
        for (std::size_t i = 0; i < count; ++i)
            to[bucket[ByteOf(from[i].prefix, b)]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys)
        std::copy(from, from + count, keys);
}

// Sorts keys by their prefix bytes from byte on: split in place by that byte
// into parts that each fit the caches (and the spare room, kInCache keys),
// then each part sorted on its own.
void SortByPrefix(SortKey* keys, SortKey* spare, std::size_t count, unsigned byte) {
    if (byte == 8 || count < kRadixFrom) {
        std::sort(keys, keys + count, KeyBefore);
        return;
    }
    if (count <= kInCache) {
        SortLeastFirst(keys, spare, count, byte);
        return;
    }
    const unsigned varying = VaryingBytes(keys, count) >> byte << byte;
    if (varying == 0)
        return; // one prefix: the names sort beyond it
    byte = unsigned(std::countr_zero(varying));
    std::array<std::array<uint32_t, 257>, 2> counted{};
    for (std::size_t i = 0; i < count; ++i)
        ++counted[i & 1][ByteOf(keys[i].prefix, byte) + 1];
    std::array<uint32_t, 257>& starts = counted[0];
    for (std::size_t b = 0; b < 256; ++b)
        starts[b + 1] += starts[b] + counted[1][b + 1];
    // Each key is moved straight to the next free place of its part, the
    // key found there taken on in its stead.
    std::array<uint32_t, 256> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    for (unsigned b = 0; b < 256; ++b) {
        while (next[b] < starts[b + 1]) {
            SortKey key = keys[next[b]];
            for (unsigned home = ByteOf(key.prefix, byte); home != b;
                 home = ByteOf(key.prefix, byte))
                std::swap(key, keys[next[home]++]);
            keys[next[b]++] = key;
        }
    }
    for (std::size_t b = 0; b < 256; ++b)
        if (starts[b + 1] - starts[b] > 1)
            SortByPrefix(keys + starts[b], spare, starts[b + 1] - starts[b], byte + 1);
}

// The keys in name order: by their prefixes, then keys with one prefix,
// whose names differ only beyond it, by their whole names.
void SortKeys(std::vector<SortKey>& keys) {
    if (keys.size() < kRadixFrom) {
        std::sort(keys.begin(), keys.end(), KeyBefore);
        return;
    }
    const auto spare = std::make_unique_for_overwrite<SortKey[]>(std::min(keys.size(), kInCache));
    SortByPrefix(keys.data(), spare.get(), keys.size(), 0);
    for (auto run = keys.begin(); run != keys.end();) {
        auto next = run + 1;
        while (next != keys.end() && next->prefix == run->prefix)
            ++next;
        if (next - run > 1)
            std::sort(run, next, KeyBefore);
        run = next;
    }
}

} // namespace

void CArrayAsmSymbol::Order() const {
    const uint32_t count = m_pool.GetCount();
    if (m_ordered == count)
        return;
    std::vector<SortKey> keys;
    keys.reserve(count - m_ordered);
    for (uint32_t number = m_ordered; number < count; ++number) {
        CAsmSymbol& symbol = m_pool.At(number);
        keys.push_back({PrefixOf(symbol.GetName()), &symbol});
    }
    SortKeys(keys);
    m_symbols.reserve(count);
    for (const SortKey& key : keys)
        m_symbols.push_back(key.symbol);
    if (m_ordered > 0)
        std::inplace_merge(m_symbols.begin(), m_symbols.begin() + std::ptrdiff_t(m_ordered),
                           m_symbols.end(), NameBefore);
    m_ordered = count;
}

void CArrayAsmSymbol::ReportDuplicate(const CAsmSymbol& symbol) {
    m_error.Set(
        platform::Format("Symbol %s already defined", std::string(symbol.GetName()).c_str()));
}

void CArrayAsmSymbol::ReleaseIndex() {
    m_index.Clear();
    m_indexReleased = true;
}

void CArrayAsmSymbol::RestoreIndex() {
    m_indexReleased = false;
    const uint32_t count = m_pool.GetCount();
    m_index.Reserve(count);
    for (uint32_t number = 0; number < count; ++number)
        static_cast<void>(m_index.Insert(number));
}

CAsmSymbol* CArrayAsmSymbol::FindOrdered(std::string_view name) const {
    Order();
    const auto found = std::lower_bound(
        m_symbols.begin(), m_symbols.end(), name,
        [](const CAsmSymbol* symbol, std::string_view key) { return symbol->GetName() < key; });
    return found != m_symbols.end() && (*found)->GetName() == name ? *found : nullptr;
}

CAsmSymbol* CArrayAsmSymbol::FileLast(CAsmSymbol& symbol, uint32_t hash, CAsmSymbol*& existing) {
    existing = m_index.Insert(m_pool.GetCount() - 1, symbol.GetName(), hash);
    if (existing == nullptr)
        return &symbol;
    ReportDuplicate(*existing);
    m_pool.DropLast();
    return nullptr;
}

int CArrayAsmSymbol::Add(std::unique_ptr<CAsmSymbol> symbol) {
    if (m_indexReleased)
        RestoreIndex();
    if (m_index.Find(symbol->GetName()) != nullptr) {
        ReportDuplicate(*symbol);
        return -1;
    }
    Order();
    const auto position =
        std::lower_bound(m_symbols.begin(), m_symbols.end(), symbol.get(), NameBefore);
    const int index = int(position - m_symbols.begin());
    CAsmSymbol& adopted = m_pool.Adopt(std::move(*symbol));
    m_index.Insert(m_pool.GetCount() - 1);
    m_symbols.insert(position, &adopted);
    m_ordered = m_pool.GetCount();
    return index;
}

bool CArrayAsmSymbol::Insert(std::unique_ptr<CAsmSymbol> symbol) {
    if (m_indexReleased)
        RestoreIndex();
    CAsmSymbol& adopted = m_pool.Adopt(std::move(*symbol));
    CAsmSymbol* existing = nullptr;
    return FileLast(adopted, CSymbolIndex::Hash(adopted.GetName()), existing) != nullptr;
}

void CArrayAsmSymbol::Reserve(std::size_t count) {
    if (!m_indexReleased)
        m_index.Reserve(m_index.GetSize() + count);
    m_pool.Reserve(count);
}

CAsmSymbol* CArrayAsmSymbol::Find(std::string_view name) const {
    return m_indexReleased ? FindOrdered(name) : m_index.Find(name);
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
    m_index.Clear();
    m_indexReleased = false;
    m_pool.Clear();
    m_symbols.clear();
    m_ordered = 0;
}

CAsmSymbol* CArrayAsmSymbol::Create(std::string_view name, int kind, uint16_t section,
                                    CAsmSymbol*& existing) {
    return Create(name, CSymbolIndex::Hash(name), kind, section, existing);
}

CAsmSymbol* CArrayAsmSymbol::Create(std::string_view name, uint32_t hash, int kind,
                                    uint16_t section, CAsmSymbol*& existing) {
    if (m_indexReleased)
        RestoreIndex();
    return FileLast(m_pool.Make(name, kind, section), hash, existing);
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
    return AddLabel(name, CSymbolIndex::Hash(name), value, section, existing);
}

CAsmSymbol* CArrayAsmSymbol::AddLabel(std::string_view name, uint32_t hash, uint32_t value,
                                      uint16_t section, CAsmSymbol*& existing) {
    CAsmSymbol* symbol = Create(name, hash, CAsmSymbol::kLabel, section, existing);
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
    Order();
    // In name order the symbols lie anywhere in the pool: each is fetched
    // from memory a few symbols ahead of its turn.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_symbols.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(m_symbols[i + kAhead]);
        if (!m_symbols[i]->Write(cache))
            return platform::RelayError(m_error, cache);
    }
    return true;
}
