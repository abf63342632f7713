#pragma once
// Little-endian byte records, written and read field by field
// (ByteWriter, ByteReader), and whole binary files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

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

// The whole of a regular file. False with error set on any failure.
[[nodiscard]] bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& data,
                                  std::string& error);
// Through an unnamed file beside the target, named when complete (AtomicFileWriter).
[[nodiscard]] bool WriteBinaryFile(const std::string& path, std::span<const uint8_t> data,
                                   std::string& error);

} // namespace platform
