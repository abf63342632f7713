/*
 * Loads a whole file into memory, and saves one through AtomicFileWriter so that a failed save
 * leaves the old file. Both put the system's error text in error and return false on failure.
 */
#include "platform/BinaryIO.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
    data.clear();
    const int descriptor = OpenRegularFile(path, error);
    if (descriptor < 0)
        return false;
    // One read of the size the file has; a file that grows meanwhile is read
    // on to its end, one that shrinks ends early.
    struct stat info {};
    std::size_t size = 0;
    if (fstat(descriptor, &info) == 0 && info.st_size > 0)
        size = static_cast<std::size_t>(info.st_size);
    std::vector<uint8_t> bytes;
    std::size_t have = 0;
    int failure = 0;
    try {
        // One spare byte lets the read that meets the end find room: a 100-byte file fills 100 of
        // 101, then the next read returns 0 without a resize.
        bytes.resize(size + 1);
        for (;;) {
            if (have == bytes.size())
                bytes.resize(bytes.size() + bytes.size() / 2 + 65536);
            const ssize_t got = read(descriptor, bytes.data() + have, bytes.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failure = errno;
                break;
            }
            if (got == 0)
                break;
            have += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        failure = ENOMEM;
    }
    close(descriptor);
    // On failure data stays empty, as cleared on entry.
    if (failure != 0) {
        error = SystemErrorText(failure);
        return false;
    }
    bytes.resize(have);
    data = std::move(bytes);
    return true;
}

bool WriteBinaryFile(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    AtomicFileWriter writer;
    // Stops at the first failure; the writer's destructor then discards the new file.
    const bool ok = writer.Open(path) && writer.Write(data.data(), data.size()) && writer.Commit();
    if (!ok)
        error = writer.Error();
    return ok;
}

} // namespace platform
