/*
 * Reads text files line by line through a stdio stream opened on a descriptor from
 * OpenRegularFile, which is handed m_error to report through. A failed read sets m_failed, after
 * which every ReadLine returns false. The line counter grows only for lines actually returned.
 */
#include "platform/TextFileReader.h"

#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

void TextFileReader::Close() {
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

bool TextFileReader::Open(const std::string& path) {
    Close();
    m_failed = false;
    m_lineNumber = 0;
    m_error.clear();
    const int descriptor = OpenRegularFile(path, m_error);
    if (descriptor < 0)
        return false;
    m_file = fdopen(descriptor, "rb");
    if (m_file == nullptr) {
        m_error = SystemErrorText(errno);
        close(descriptor);
        return false;
    }
    return true;
}

bool TextFileReader::ReadLine(std::string& line) {
    bool cut = false;
    // max_size as the limit means nothing is ever cut, so the flag is thrown away.
    return ReadLine(line, line.max_size(), cut);
}

bool TextFileReader::ReadLine(std::string& line, std::size_t limit, bool& cut) {
    line.clear();
    cut = false;
    if (m_file == nullptr || m_failed)
        return false;
    bool any = false;
    for (;;) {
        const int c = getc_unlocked(m_file);
        if (c == EOF)
            break;
        any = true;
        if (c == '\n')
            break;
        // Bytes past limit are still consumed up to the newline, so the next call starts on the
        // next line: "abcdef" with limit 3 gives "abc" with cut set.
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    if (std::ferror(m_file)) {
        m_failed = true;
        m_error = SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
    if (!any)
        return false;
    // The CR test runs on what was kept: with limit 3, "ab\r" gives "ab", while "abc\r" gives
    // "abc" with cut set because the CR was the excess byte.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++m_lineNumber;
    return true;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines,
                       std::string& error) {
    lines.clear();
    TextFileReader reader;
    if (!reader.Open(path)) {
        error = reader.Error();
        return false;
    }
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    return true;
}

} // namespace platform
