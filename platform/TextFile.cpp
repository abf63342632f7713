/*
 * Reads text files line by line through a stdio stream and writes them through m_writer, turning
 * errno values into the system's messages. Open checks that the path is a regular file before
 * wrapping its descriptor in a FILE. ReadLine keeps a read error in m_failed so later calls stop.
 * The whole-file helpers drive each class in a fixed order: open, loop over lines, then check
 * Failed or call Commit.
 */
#include "platform/TextFile.h"

#include "platform/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string SystemErrorText(int errorNumber) {
    char buffer[256];
    // The GNU form returns the text, which may not be the buffer.
    return std::string(strerror_r(errorNumber, buffer, sizeof buffer));
}

// ---------------------------------------------------------------- reading

TextFileReader::~TextFileReader() {
    Close();
}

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
    // Opened without blocking, so a named pipe is refused instead of waiting for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        m_error = SystemErrorText(errno);
        return false;
    }
    struct stat info {};
    // When fstat fails, info stays zeroed, so that case is reported as "Not a regular file"; only
    // a directory gets its own text.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file";
        close(descriptor);
        return false;
    }
    // Clears O_NONBLOCK again once the file is known to be regular, so the stream reads in
    // ordinary blocking mode.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns the descriptor and Close releases it through fclose; on failure the
    // descriptor is still ours and must be closed by hand.
    m_file = fdopen(descriptor, "rb");
    if (m_file == nullptr) {
        m_error = SystemErrorText(errno);
        close(descriptor);
        return false;
    }
    return true;
}

bool TextFileReader::ReadLine(std::string& line) {
    line.clear();
    if (m_file == nullptr || m_failed)
        return false;
    bool any = false;
    for (;;) {
        const int c = getc_unlocked(m_file);
        if (c == EOF)
            break;
        // any records that a byte was read, so a last line without a newline still counts while a
        // bare end of file does not: "a\nb" yields "a", then "b", then false.
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    // A read error is told apart from end of file here; once m_failed is set, every later ReadLine
    // returns false at once.
    if (std::ferror(m_file)) {
        m_failed = true;
        m_error = SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
    if (!any)
        return false;
    // Only one CR before the LF is dropped, so "x\r\r\n" gives "x\r".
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
    // ReadLine's false covers both end of file and error, so Failed decides whether the collected
    // lines are the whole file.
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool TextFileWriter::Open(const std::string& path, LineEnd lineEnd) {
    m_lineEnd = lineEnd;
    return m_writer.Open(path);
}

bool TextFileWriter::WriteLine(std::string_view text) {
    return m_writer.Write(text) && m_writer.Write(m_lineEnd == LineEnd::CRLF ? "\r\n" : "\n");
}

bool TextFileWriter::Write(std::string_view text) {
    if (m_lineEnd == LineEnd::LF)
        return m_writer.Write(text);
    // For CRLF each "\n" is written as the text before it plus "\r\n": "a\nb" becomes "a", "\r\n",
    // "b", and a "\r\n" already in the text becomes "\r\r\n".
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos)
            return m_writer.Write(text.substr(start));
        if (!m_writer.Write(text.substr(start, newline - start)) || !m_writer.Write("\r\n"))
            return false;
        start = newline + 1;
    }
}

bool WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines,
                        LineEnd lineEnd, std::string& error) {
    TextFileWriter writer;
    bool ok = writer.Open(path, lineEnd);
    // The loop stops at the first failed write, and Commit runs only when every write succeeded,
    // so error holds the first failure's text.
    for (std::size_t i = 0; ok && i < lines.size(); ++i)
        ok = writer.WriteLine(lines[i]);
    ok = ok && writer.Commit();
    if (!ok)
        error = writer.Error();
    return ok;
}

} // namespace platform
