#pragma once
// A little-endian byte record built field by field.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class ByteWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(const void* data, std::size_t size);
    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // Fixed-width field: the text cut or zero-padded to width bytes.
    void FixedText(std::string_view text, std::size_t width);
    // Overwrite a field written before; the offset must lie inside the record.
    void PatchU16(std::size_t offset, uint16_t v);
    void PatchU32(std::size_t offset, uint32_t v);
    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t>& Data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace platform
