/*
 * Holds a section's bytes in 1024-byte pages created on demand from the root address upward. Reads
 * of uncreated pages answer the fill value, and stores beyond the maximum or below the root fail.
 * Out-of-range addresses are reported through one error text shared by every block in the program.
 * Write appends the image from the root up to a given end to an output buffer, padding past the
 * last page with the fill value.
 */
#include "assembler/MemoryBlock.h"

#include <algorithm>
#include <utility>

#include "platform/BinaryIO.h"
#include "platform/Format.h"

namespace {
std::string g_memoryBlockError;
}

CMemoryBlock::CMemoryBlock(uint32_t root, uint32_t maximum) : m_root(root), m_maximum(maximum) {
    // The error text is shared, so constructing any block clears an error another block left
    // unread.
    g_memoryBlockError.clear();
}

std::string CMemoryBlock::GetError() {
    return std::exchange(g_memoryBlockError, std::string());
}

CMemoryBlock::Page* CMemoryBlock::PageFor(uint32_t address, bool create) {
    if (address < m_root) {
        g_memoryBlockError = platform::Format("Requested address %08X underflows root address %08X",
                                              unsigned(address), unsigned(m_root));
        return nullptr;
    }
    if (address > m_maximum) {
        g_memoryBlockError =
            platform::Format("Requested address %08X overflows maximum address %08X",
                             unsigned(address), unsigned(m_maximum));
        return nullptr;
    }
    // Example: root 0x8000, address 0x8805. The distance is 2053, which gives page index 2 and
    // offset 5 within it.
    const std::size_t index = (address - m_root) / kPageSize;
    if (index >= m_pages.size()) {
        // A read past the last page is not an error: null comes back without touching the error
        // text.
        if (!create)
            return nullptr;
        // Storing into page 2 of an empty block creates pages 0, 1 and 2, each filled with 0xFF.
        // The page count is thus always the highest index used plus one.
        while (m_pages.size() <= index) {
            auto page = std::make_unique<Page>();
            page->fill(kFill);
            m_pages.push_back(std::move(page));
        }
    }
    return m_pages[index].get();
}

bool CMemoryBlock::SetByte(uint32_t address, uint8_t value) {
    Page* page = PageFor(address, true);
    if (!page)
        return false;
    (*page)[(address - m_root) % kPageSize] = value;
    return true;
}

// A byte of a page not yet created reads as the fill value.
bool CMemoryBlock::GetByte(uint32_t address, uint8_t& value) {
    value = kFill;
    // Clearing first lets the return tell the two null cases apart. An uncreated page succeeds
    // with the fill value, while an out-of-range address fails with the error set.
    g_memoryBlockError.clear();
    Page* page = PageFor(address, false);
    if (page)
        value = (*page)[(address - m_root) % kPageSize];
    return page || g_memoryBlockError.empty();
}

bool CMemoryBlock::SetWord(uint32_t address, uint16_t value) {
    // Each byte is range-checked on its own. A word at the maximum address stores its low byte
    // before the high byte fails.
    return SetByte(address, uint8_t(value)) && SetByte(address + 1, uint8_t(value >> 8));
}

bool CMemoryBlock::GetWord(uint32_t address, uint16_t& value) {
    uint8_t low = 0, high = 0;
    if (!GetByte(address, low) || !GetByte(address + 1, high))
        return false;
    value = uint16_t(low | (high << 8));
    return true;
}

// Bytes beyond the last page were never stored (an .even at the end of a
// section moves past them) and are written as the fill value.
bool CMemoryBlock::Write(std::vector<uint8_t>& out, uint32_t end) const {
    if (end <= m_root)
        return true;
    const uint32_t count = end - m_root;
    // Growing by what this block needs alone would copy the whole image
    // again for every section behind it.
    if (out.capacity() - out.size() < count)
        out.reserve(std::max(out.size() + count, 2 * out.capacity()));
    uint32_t left = count;
    for (const auto& page : m_pages) {
        // Pages are in address order, and each gives a whole page except the last one needed. A
        // count of 2500 takes 1024, 1024 and 452 bytes.
        const uint32_t part = left < kPageSize ? left : kPageSize;
        out.insert(out.end(), page->begin(), page->begin() + part);
        left -= part;
        if (left == 0)
            return true;
    }
    out.insert(out.end(), left, kFill);
    return true;
}

bool CMemoryBlock::Write(platform::ByteWriter& out, uint32_t end) const {
    return Write(out.Data(), end);
}
