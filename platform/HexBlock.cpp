/*
 * A block keeps its address, a count and a fixed 16-byte array. Its bytes are copied out whole by
 * GetBytes, or by Merge into the part of a larger image buffer they overlap. Compare gives the
 * address order for sorting. Each inconsistency goes through platform::ReportCriticalError,
 * becomes the block's error text, and the call answers false.
 */
#include "platform/HexBlock.h"

#include <algorithm>
#include <cstring>

#include "platform/MessageHook.h"

// Always false, so a caller can return it directly.
bool CHexBlock::CriticalError(const char* operation, const char* failure) {
    m_error.Set(platform::ReportCriticalError("CHexBlock", operation, failure));
    return false;
}

// The address is stored before the checks, so a rejected Load still moves the block but keeps its
// old bytes and count.
bool CHexBlock::Load(const std::uint8_t* data, std::uint32_t address, std::uint32_t count) {
    m_address = address;
    if (count > kMaxBytes)
        return CriticalError("Load", "Passed too many bytes");
    if (count > 0 && data == nullptr)
        return CriticalError("Load", "Passed no bytes");
    if (count > 0)
        std::memcpy(m_bytes.data(), data, count);
    m_count = count;
    return true;
}

// got is 0 whenever out is null, even when the block holds bytes; the answer is always true.
bool CHexBlock::GetBytes(std::uint8_t* out, std::uint32_t max, std::uint32_t* got) const {
    const std::uint32_t n = std::min(max, m_count);
    if (n > 0 && out != nullptr)
        std::memcpy(out, m_bytes.data(), n);
    if (got != nullptr)
        *got = (out != nullptr) ? n : 0;
    return true;
}

int CHexBlock::Compare(const CHexBlock& other) const {
    if (m_address < other.m_address)
        return -1;
    return m_address > other.m_address ? 1 : 0;
}

bool CHexBlock::Merge(std::uint8_t* buffer, std::uint32_t bufferAddress,
                      std::uint32_t bufferLength) {
    if (m_count == 0 || bufferLength == 0)
        return true;
    // The ends are taken in 64 bits: a block or buffer reaching the top of
    // the 32-bit range must not wrap round and appear to overlap address 0.
    const std::uint64_t blockFirst = m_address;
    // m_count is at least 1 here; at 0xFFFFFFF8 with 16 bytes the last address is 0x100000007,
    // which 32 bits would wrap to 7.
    const std::uint64_t blockLast = blockFirst + m_count - 1;
    const std::uint64_t bufferFirst = bufferAddress;
    const std::uint64_t bufferLast = bufferFirst + bufferLength - 1;
    if (blockLast < bufferFirst || bufferLast < blockFirst)
        return true;
    if (buffer == nullptr)
        return CriticalError("Merge", "Error in buffer math(2)");

    // For example, a block at 0x1008 with 16 bytes and a 16-byte buffer at 0x1000 give low 0x1008,
    // high 0x100F and n 8, so block bytes 0 to 7 land at buffer offsets 8 to 15.
    const std::uint64_t low = std::max(blockFirst, bufferFirst);
    const std::uint64_t high = std::min(blockLast, bufferLast);
    // These checks make sure the overlap fits both the buffer and the block from their offsets
    // before memcpy writes.
    if (high < low)
        return CriticalError("Merge", "Error in buffer math(1)");
    const std::uint64_t n = high - low + 1;
    if (n > bufferLength)
        return CriticalError("Merge", "Error in buffer math(2)");
    if (n > m_count)
        return CriticalError("Merge", "Error in buffer math(3)");
    const std::uint64_t bufferOffset = low - bufferFirst;
    const std::uint64_t blockOffset = low - blockFirst;
    if (bufferOffset + n > bufferLength)
        return CriticalError("Merge", "Error in buffer math(4)");
    if (blockOffset + n > m_count)
        return CriticalError("Merge", "Error in buffer math(5)");
    std::memcpy(buffer + bufferOffset, m_bytes.data() + blockOffset, n);
    return true;
}
