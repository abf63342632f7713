/*
 * Keeps symbols in a list of vectors, each reserved once to its block's capacity and only appended
 * to while it has room, so a symbol never moves and its number maps to a block and an offset by
 * arithmetic alone. Make and Adopt copy the name into the newest text chunk, append through Room,
 * and only then raise m_count, which PlaceOf reads in NextRoom as the number of the symbol being
 * placed. DropLast undoes the newest symbol, and its text when that is the newest. Reserve can
 * size the full blocks only until the first of them exists.
 */
#include "assembler/SymbolPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/MemoryPages.h"

namespace {

constexpr uint32_t kFirstBlock = 16;
constexpr uint32_t kGrowingBlocks = 7;                                            // 16 .. 1024
// Capacities 16 << b for b = 0..6 sum to 16 * (2^7 - 1) = 2032, the number of the first symbol in
// a full block.
constexpr uint32_t kInGrowingBlocks = kFirstBlock * ((1u << kGrowingBlocks) - 1); // 2032
// Full blocks hold 2^10 symbols (32 KB) to 2^20 (32 MB).
constexpr uint32_t kLeastFullShift = 10;
constexpr uint32_t kMostFullShift = 20;

// Text chunks grow from 256 bytes (a block's few local labels) to 64 KB.
constexpr std::size_t kFirstText = 256;
constexpr std::size_t kLastText = 64 * 1024;

} // namespace

// Block b of the growing ones starts at 16 * (2^b - 1).
CSymbolPool::Place CSymbolPool::PlaceOf(uint32_t number) const {
    if (number >= kInGrowingBlocks) {
        const uint32_t rest = number - kInGrowingBlocks;
        // Past 2032 all blocks are one size: with m_fullShift 10, number 3056 has rest 1024, so
        // block 8, offset 0.
        return {kGrowingBlocks + (rest >> m_fullShift), rest & ((1u << m_fullShift) - 1)};
    }
    // Example: number 40 gives (40 >> 4) + 1 = 3 and bit width 2, so block 1, which starts at 16
    // and holds 32, at offset 24.
    const uint32_t block = uint32_t(std::bit_width((number >> 4) + 1)) - 1;
    return {block, number - kFirstBlock * ((1u << block) - 1)};
}

uint32_t CSymbolPool::CapacityOf(std::size_t block) const {
    return block < kGrowingBlocks ? kFirstBlock << block : 1u << m_fullShift;
}

void CSymbolPool::Reserve(std::size_t count) {
    const std::size_t total = std::size_t(m_count) + count;
    m_expected = std::max(m_expected, total);
    // Once a full block exists its capacity is fixed, and PlaceOf must keep the same shift for it,
    // even after Clear, which keeps the blocks.
    if (m_blocks.size() > kGrowingBlocks || total <= kInGrowingBlocks)
        return; // the full blocks' size is fixed by the first of them
    // The smallest power of two that holds the symbols beyond the growing blocks: a total of
    // 100,000 gives bit width 17 for 97,967, so one block of 131,072.
    const auto shift = uint32_t(std::bit_width(total - kInGrowingBlocks - 1));
    m_fullShift = std::clamp(shift, kLeastFullShift, kMostFullShift);
}

std::vector<CAsmSymbol>& CSymbolPool::NextRoom() {
    const Place place = PlaceOf(m_count);
    // A lower block number is a block kept by Clear, already empty with its capacity, and it is
    // reused as is.
    if (place.block == m_blocks.size()) {
        std::vector<CAsmSymbol>& block = m_blocks.emplace_back();
        // Reserved once to its full capacity; Room never lets it grow past that, so no
        // reallocation moves a symbol.
        block.reserve(CapacityOf(place.block));
        // The part of a full block that the symbols expected will fill is
        // mapped at once rather than page by page as they come.
        if (place.block >= kGrowingBlocks && m_expected > m_count)
            platform::MapForWriting(
                block.data(),
                std::min<std::size_t>(block.capacity(), m_expected - m_count) * sizeof(CAsmSymbol));
    }
    m_filling = &m_blocks[place.block];
    return *m_filling;
}

std::string_view CSymbolPool::KeepName(std::string_view name) {
    const std::size_t need = name.size() + 1;
    // The room left in the old chunk is abandoned.
    if (m_text.empty() || m_text.back().room - m_textUsed < need) {
        const std::size_t grown =
            m_text.empty() ? kFirstText : std::min(2 * m_text.back().room, kLastText);
        const std::size_t room = std::max(grown, need);
        auto text = std::make_unique_for_overwrite<char[]>(room + kReadable);
        // The allocation's bytes are left unset; zeroing the kReadable bytes past room lets an
        // 8-byte read from a name at the chunk's end stay in the allocation.
        std::memset(text.get() + room, 0, kReadable);
        m_text.push_back({std::move(text), room});
        m_textUsed = 0;
    }
    char* const kept = m_text.back().text.get() + m_textUsed;
    std::memcpy(kept, name.data(), name.size());
    kept[name.size()] = '\0';
    m_textUsed += need;
    return {kept, name.size()};
}

void CSymbolPool::ForgetName(std::string_view name) {
    // Only a name that ends exactly at the used mark of the newest chunk gives its text back; one
    // in an older chunk keeps it.
    if (!m_text.empty() && name.data() + name.size() + 1 == m_text.back().text.get() + m_textUsed)
        m_textUsed -= name.size() + 1;
}

CAsmSymbol& CSymbolPool::Make(std::string_view name, int kind, uint16_t section) {
    CAsmSymbol& symbol = Room().emplace_back(KeepName(name), kind, section);
    ++m_count;
    return symbol;
}

CAsmSymbol& CSymbolPool::Adopt(CAsmSymbol&& symbol) {
    CAsmSymbol& adopted = Room().emplace_back(std::move(symbol));
    // The moved symbol's name still points at the caller's text until it is pointed at the pool's
    // copy.
    adopted.MoveNameTo(KeepName(adopted.GetName()));
    ++m_count;
    return adopted;
}

void CSymbolPool::DropLast() {
    // Needs at least one symbol. The name view points into a text chunk, so it stays valid after
    // pop_back.
    --m_count;
    std::vector<CAsmSymbol>& block = m_blocks[PlaceOf(m_count).block];
    const std::string_view name = block.back().GetName();
    block.pop_back();
    // Pointing m_filling back at this block makes the next symbol take the freed number in the
    // place PlaceOf gives it.
    m_filling = &block;
    ForgetName(name);
}

void CSymbolPool::Clear() {
    if (m_count == 0)
        return;
    const uint32_t last = PlaceOf(m_count - 1).block;
    // Blocks past the last one used are already empty.
    for (uint32_t block = 0; block <= last; ++block)
        m_blocks[block].clear();
    m_count = 0;
    m_expected = 0;
    // Null makes the next Room go through NextRoom, which starts again at block 0.
    m_filling = nullptr;
    // The first chunk stays for the next names (a local block's labels).
    if (m_text.size() > 1)
        m_text.resize(1);
    m_textUsed = 0;
}

CAsmSymbol& CSymbolPool::At(uint32_t number) const {
    const Place place = PlaceOf(number);
    // No bounds check: number must be below GetCount().
    return m_blocks[place.block][place.offset];
}
