/*
 * Each read advances a position through the span one field at a time. It first asks CanRead
 * whether the field fits in the bytes left, so a failed call leaves both the output and the
 * position unchanged. The position never passes Size, so the unsigned subtraction in CanRead
 * cannot wrap.
 */
#include "platform/ByteReader.h"

#include "platform/BinaryIO.h"

#include <cstring>

namespace platform {

bool ByteReader::U8(uint8_t& v) {
    if (!CanRead(1))
        return false;
    v = m_data[m_position++];
    return true;
}

bool ByteReader::U16(uint16_t& v) {
    if (!CanRead(2))
        return false;
    v = LoadLE16(m_data.data() + m_position);
    m_position += 2;
    return true;
}

bool ByteReader::U32(uint32_t& v) {
    if (!CanRead(4))
        return false;
    v = LoadLE32(m_data.data() + m_position);
    m_position += 4;
    return true;
}

bool ByteReader::Bytes(void* out, std::size_t size) {
    if (!CanRead(size))
        return false;
    // A zero-size read copies nothing, so out may then be null, and it still succeeds even at the
    // end of the data.
    if (size > 0)
        std::memcpy(out, m_data.data() + m_position, size);
    m_position += size;
    return true;
}

bool ByteReader::Skip(std::size_t size) {
    if (!CanRead(size))
        return false;
    m_position += size;
    return true;
}

// Position may equal Size, the end; after that only zero-size reads and skips succeed.
bool ByteReader::Seek(std::size_t position) {
    if (position > m_data.size())
        return false;
    m_position = position;
    return true;
}

} // namespace platform
