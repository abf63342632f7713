#include "platform/BinaryIO.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
    data.clear();
    const int descriptor = OpenRegularFile(path, error);
    if (descriptor < 0)
        return false;
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        error = SystemErrorText(errno);
        close(descriptor);
        return false;
    }
    uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    const int savedErrno = errno;
    std::fclose(file);
    if (failed) {
        error = SystemErrorText(savedErrno != 0 ? savedErrno : EIO);
        data.clear();
        return false;
    }
    return true;
}

bool WriteBinaryFile(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    AtomicFileWriter writer;
    const bool ok = writer.Open(path) && writer.Write(data.data(), data.size()) && writer.Commit();
    if (!ok)
        error = writer.Error();
    return ok;
}

} // namespace platform
