#include "assembler/SymbolPool.h"

#include <bit>
#include <utility>

namespace {

constexpr uint32_t kFirstBlock = 16;
constexpr uint32_t kLastBlock = 1024;
constexpr uint32_t kGrowingBlocks = 7;                                            // 16 .. 1024
constexpr uint32_t kInGrowingBlocks = kFirstBlock * ((1u << kGrowingBlocks) - 1); // 2032

struct Place {
    uint32_t block;
    uint32_t offset;
};

// Block b of the growing ones starts at 16 * (2^b - 1).
Place PlaceOf(uint32_t number) {
    if (number >= kInGrowingBlocks) {
        const uint32_t rest = number - kInGrowingBlocks;
        return {kGrowingBlocks + rest / kLastBlock, rest % kLastBlock};
    }
    const uint32_t block = uint32_t(std::bit_width((number >> 4) + 1)) - 1;
    return {block, number - kFirstBlock * ((1u << block) - 1)};
}

uint32_t CapacityOf(std::size_t block) {
    return block < kGrowingBlocks ? kFirstBlock << block : kLastBlock;
}

} // namespace

std::vector<CAsmSymbol>& CSymbolPool::Room() {
    const Place place = PlaceOf(m_count);
    if (place.block == m_blocks.size())
        m_blocks.emplace_back().reserve(CapacityOf(place.block));
    return m_blocks[place.block];
}

CAsmSymbol& CSymbolPool::Make(std::string_view name, int kind, uint16_t section) {
    CAsmSymbol& symbol = Room().emplace_back(name, kind, section);
    ++m_count;
    return symbol;
}

CAsmSymbol& CSymbolPool::Adopt(CAsmSymbol&& symbol) {
    CAsmSymbol& adopted = Room().emplace_back(std::move(symbol));
    ++m_count;
    return adopted;
}

void CSymbolPool::DropLast() {
    --m_count;
    m_blocks[PlaceOf(m_count).block].pop_back();
}

void CSymbolPool::Clear() {
    if (m_count == 0)
        return;
    const uint32_t last = PlaceOf(m_count - 1).block;
    for (uint32_t block = 0; block <= last; ++block)
        m_blocks[block].clear();
    m_count = 0;
}

CAsmSymbol& CSymbolPool::At(uint32_t number) const {
    const Place place = PlaceOf(number);
    return m_blocks[place.block][place.offset];
}
