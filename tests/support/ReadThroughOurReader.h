#pragma once
// Opens a file as every program of ours reads one: through the platform's
// reader, which first completes an interrupted save beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BinaryIO.h"

namespace testsupport {

inline bool ReadThroughOurReader(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    return platform::ReadBinaryFile(path, bytes, error);
}

} // namespace testsupport
