/*
 * ReadAt loops over pread at offset plus the bytes already read, until size bytes are in or the
 * file ends, retrying calls interrupted by a signal.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>

namespace platform {

ssize_t ReadAt(int descriptor, void* buffer, std::size_t size, off_t offset) {
    char* const bytes = static_cast<char*>(buffer);
    std::size_t have = 0;
    while (have < size) {
        const ssize_t got = pread(descriptor, bytes + have, size - have, offset + off_t(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // Zero means end of file: the shorter count is returned, not -1.
        if (got == 0)
            break;
        have += std::size_t(got);
    }
    return ssize_t(have);
}

} // namespace platform
