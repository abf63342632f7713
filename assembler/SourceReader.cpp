#include "assembler/SourceReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "assembler/AsmSyntax.h"
#include "platform/Path.h"
#include "platform/SystemError.h"

bool CSourceReader::Open(const std::string& path) {
    Close();
    m_failed = false;
    m_error.clear();
    m_descriptor = platform::OpenRegularFile(path, m_error);
    if (m_descriptor < 0)
        return false;
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
    return true;
}

void CSourceReader::Close() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_begin = 0;
    m_end = 0;
}

bool CSourceReader::Fill() {
    m_begin = 0;
    m_end = 0;
    for (;;) {
        errno = 0;
        const ssize_t count = ::read(m_descriptor, m_buffer.get(), kBlockSize);
        if (count > 0) {
            m_end = std::size_t(count);
            return true;
        }
        if (count == 0)
            return false;
        if (errno == EINTR)
            continue;
        m_failed = true;
        m_error = platform::SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
}

std::string_view CSourceReader::PeekLeadingName() const {
    const char* const start = m_buffer.get() + m_begin;
    const std::size_t available = m_end - m_begin;
    std::size_t length = 0;
    while (length < available && CAsmSyntax::IsNameChar(start[length]))
        ++length;
    return {start, length};
}

bool CSourceReader::ReadLine(std::string& line, std::size_t limit, bool& cut) {
    line.clear();
    cut = false;
    if (m_descriptor < 0 || m_failed)
        return false;
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !Fill())
            break;
        any = true;
        const char* const start = m_buffer.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        const char* const end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length = end != nullptr ? std::size_t(end - start) : available;
        const std::size_t room = limit - line.size();
        if (length > room)
            cut = true;
        line.append(start, length < room ? length : room);
        m_begin += length;
        if (end != nullptr) {
            ++m_begin;
            break;
        }
    }
    if (m_failed || !any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
