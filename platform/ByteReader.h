#pragma once
// Reads a little-endian byte record field by field, checking every access
// against the data it has.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}
    // Each read fails (and leaves the position) when too few bytes remain.
    [[nodiscard]] bool U8(uint8_t& v);
    [[nodiscard]] bool U16(uint16_t& v);
    [[nodiscard]] bool U32(uint32_t& v);
    [[nodiscard]] bool Bytes(void* out, std::size_t size);
    [[nodiscard]] bool Skip(std::size_t size);
    [[nodiscard]] bool Seek(std::size_t position);
    bool CanRead(std::size_t size) const { return size <= m_data.size() - m_position; }
    std::size_t Position() const { return m_position; }
    std::size_t Size() const { return m_data.size(); }
    std::span<const uint8_t> Data() const { return m_data; }

private:
    std::span<const uint8_t> m_data;
    std::size_t m_position = 0;
};

} // namespace platform
