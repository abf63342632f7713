#include "platform/BinaryIO.h"

#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void ByteWriter::FixedText(std::string_view text, std::size_t width) {
    const std::size_t used = text.size() < width ? text.size() : width;
    Bytes(text.data(), used);
    Zeros(width - used);
}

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

bool ByteReader::Seek(std::size_t position) {
    if (position > m_data.size())
        return false;
    m_position = position;
    return true;
}

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
    data.clear();
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file";
        close(descriptor);
        return false;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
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
