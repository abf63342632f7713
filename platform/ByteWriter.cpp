/*
 * Each field is appended to the end of the vector, low byte first. PatchU16 and PatchU32 overwrite
 * a field already written, for a value known only later.
 */
#include "platform/ByteWriter.h"

#include "platform/BinaryIO.h"

namespace platform {

void ByteWriter::U16(uint16_t v) {
    m_bytes.push_back(uint8_t(v));
    m_bytes.push_back(uint8_t(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

// For example, "abc" at width 5 gives a, b, c, 0, 0, and "abcdef" at width 4 gives "abcd" with no
// terminator.
void ByteWriter::FixedText(std::string_view text, std::size_t width) {
    const std::size_t used = text.size() < width ? text.size() : width;
    Bytes(text.data(), used);
    Zeros(width - used);
}

void ByteWriter::PatchU16(std::size_t offset, uint16_t v) {
    // at() on the field's last byte throws std::out_of_range unless the whole field lies inside
    // the record; the pointer then steps back to its first byte.
    StoreLE16(&m_bytes.at(offset + 1) - 1, v);
}

void ByteWriter::PatchU32(std::size_t offset, uint32_t v) {
    StoreLE32(&m_bytes.at(offset + 3) - 3, v);
}

} // namespace platform
