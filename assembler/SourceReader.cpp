#include "assembler/SourceReader.h"

#include <algorithm>
#include <array>
#include <bit>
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
    m_labelLines = CountLabelLines();
    return true;
}

void CSourceReader::Close() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_begin = 0;
    m_end = 0;
    m_labelLines = 0;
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

namespace {

bool IsLabelStart(char c) {
    return c != '$' && CAsmSyntax::IsNameStart(c);
}

// Sixteen bytes at a time, so that counting costs a small part of reading.
using Bytes = unsigned char __attribute__((vector_size(16)));

Bytes LoadBytes(const char* text) {
    Bytes bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// The label starts among text[1] to text[count]: the bytes that follow a
// line feed and begin a name other than a local one.
std::size_t CountLabelStarts(const char* text, std::size_t count) {
    std::size_t found = 0;
    std::size_t i = 0;
    while (i + sizeof(Bytes) <= count) {
        // A lane counts at most 255 before it is added up.
        Bytes lanes{};
        const std::size_t stop = std::min(count - sizeof(Bytes) + 1, i + 255 * sizeof(Bytes));
        for (; i < stop; i += sizeof(Bytes)) {
            const Bytes before = LoadBytes(text + i);
            const Bytes next = LoadBytes(text + i + 1);
            const Bytes letter = (next | 0x20) - 'a';
            const auto start = (letter < 26) | (next == '_');
            lanes -= std::bit_cast<Bytes>((before == '\n') & start);
        }
        for (const unsigned char lane : std::bit_cast<std::array<unsigned char, sizeof(Bytes)>>(lanes))
            found += lane;
    }
    for (; i < count; ++i)
        found += text[i] == '\n' && IsLabelStart(text[i + 1]);
    return found;
}

} // namespace

std::size_t CSourceReader::CountLabelLines() {
    std::size_t count = 0;
    char last = '\n'; // the byte before the block: the file begins a line
    for (off_t offset = 0;;) {
        const ssize_t read = ::pread(m_descriptor, m_buffer.get(), kBlockSize, offset);
        if (read < 0 && errno == EINTR)
            continue;
        // A read that fails here fails again when the lines are read, which
        // reports it; the count is only a hint.
        if (read <= 0)
            return count;
        offset += read;
        const char* const block = m_buffer.get();
        if (last == '\n' && IsLabelStart(block[0]))
            ++count;
        count += CountLabelStarts(block, std::size_t(read) - 1);
        last = block[read - 1];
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
    cut = false;
    if (m_descriptor < 0 || m_failed) {
        line.clear();
        return false;
    }
    // Most lines lie whole in the block read already.
    const char* const start = m_buffer.get() + m_begin;
    if (const void* const found = std::memchr(start, '\n', m_end - m_begin)) {
        std::size_t length = std::size_t(static_cast<const char*>(found) - start);
        m_begin += length + 1;
        if (length > 0 && start[length - 1] == '\r')
            --length; // the CR of a CR LF belongs to the line end
        cut = length > limit;
        line.assign(start, cut ? limit : length);
        return true;
    }
    return ReadLineAcrossBlocks(line, limit, cut);
}

bool CSourceReader::ReadLineAcrossBlocks(std::string& line, std::size_t limit, bool& cut) {
    line.clear();
    bool any = false;
    std::size_t beyond = 0; // bytes of the line past the limit, not kept
    char last = '\0';       // the line's last byte, kept or not
    for (;;) {
        if (m_begin == m_end && !Fill())
            break;
        any = true;
        const char* const start = m_buffer.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        const char* const end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length = end != nullptr ? std::size_t(end - start) : available;
        if (length > 0)
            last = start[length - 1];
        const std::size_t room = limit - line.size();
        const std::size_t kept = length < room ? length : room;
        line.append(start, kept);
        beyond += length - kept;
        m_begin += length;
        if (end != nullptr) {
            ++m_begin;
            break;
        }
    }
    if (m_failed || !any)
        return false;
    // The CR of a CR LF (or of a last line that ends in one) belongs to the
    // line end: also when it is the one byte past the limit, or the last
    // byte of a block whose LF opens the next.
    if (last == '\r') {
        if (beyond > 0)
            --beyond;
        else
            line.pop_back();
    }
    cut = beyond > 0;
    return true;
}
