#pragma once
// Little-endian byte records, written and read field by field. The reader
// checks every access against the data it has.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline uint16_t LoadLE16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

class ByteWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(const void* data, std::size_t size);
    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // Fixed-width field: the text cut or zero-padded to width bytes.
    void FixedText(std::string_view text, std::size_t width);
    void PatchU16(std::size_t offset, uint16_t v) { StoreLE16(&m_bytes.at(offset + 1) - 1, v); }
    void PatchU32(std::size_t offset, uint32_t v) { StoreLE32(&m_bytes.at(offset + 3) - 3, v); }
    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t>& Data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}
    // Each read fails (and leaves the position) when too few bytes remain.
    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool Bytes(void* out, std::size_t size);
    bool Skip(std::size_t size);
    bool Seek(std::size_t position);
    bool CanRead(std::size_t size) const { return size <= m_data.size() - m_position; }
    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const { return m_data.size() - m_position; }
    std::size_t Size() const { return m_data.size(); }
    std::span<const uint8_t> Data() const { return m_data; }

private:
    std::span<const uint8_t> m_data;
    std::size_t m_position = 0;
};

// The whole of a regular file. False with error set on any failure.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& data, std::string& error);
// Through a temporary file beside the target, renamed when complete.
bool WriteBinaryFile(const std::string& path, std::span<const uint8_t> data, std::string& error);

} // namespace platform
