#pragma once
// A file descriptor owned by its scope: closed when the scope ends, so that
// no early return of a reader or writer leaves a file open.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int Get() const { return m_descriptor; }
    // Hands the descriptor over, to be closed by the caller (whose close
    // can then be checked).
    [[nodiscard]] int Release() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return descriptor;
    }

private:
    int m_descriptor;
};

// Reads up to size bytes at offset, across short and interrupted reads: the
// count read (less than size only at the end of the file), or -1 on an error.
ssize_t ReadAt(int descriptor, void* buffer, std::size_t size, off_t offset);

} // namespace platform
