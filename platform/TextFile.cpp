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
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file";
        close(descriptor);
        return false;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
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
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(m_file)) {
        m_failed = true;
        m_error = SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
    if (!any)
        return false;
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

// ---------------------------------------------------------------- writing

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

bool AtomicFileWriter::Fail(const std::string& what) {
    m_failed = true;
    m_error = what;
    return false;
}

bool AtomicFileWriter::Open(const std::string& path) {
    Discard();
    m_failed = false;
    m_error.clear();
    m_target = path;
    const FileStatus target = GetFileStatus(path);
    if (target.exists && !target.regular)
        return Fail(target.directory ? "Is a directory" : "Not a regular file");
    std::string folder = PathDirectory(path);
    if (folder.empty())
        folder = ".";
    std::string error;
    if (!CreateTemporaryFile(folder, "." + PathFileName(path) + ".", m_temporary, error)) {
        m_temporary.clear();
        return Fail(error);
    }
    // Keep the permissions the file would get (or already has), not mkstemp's 0600.
    mode_t mode = 0666;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    chmod(m_temporary.c_str(), mode);
    m_file = std::fopen(m_temporary.c_str(), "wb");
    if (m_file == nullptr) {
        const std::string reason = SystemErrorText(errno);
        RemoveFile(m_temporary);
        m_temporary.clear();
        return Fail(reason);
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_file == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (m_failed)
        return false;
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size)
        return Fail(SystemErrorText(errno != 0 ? errno : EIO));
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size());
}

// No fsync: the rename replaces the file as a whole, and a tool run that
// synced every object and listing would spend most of its time waiting on the disk.
bool AtomicFileWriter::Commit() {
    if (m_file == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (!m_failed && std::fflush(m_file) != 0)
        Fail(SystemErrorText(errno));
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (!m_failed && closed != 0)
        Fail(SystemErrorText(errno));
    if (m_failed) {
        RemoveFile(m_temporary);
        m_temporary.clear();
        return false;
    }
    std::string error;
    if (!RenameFile(m_temporary, m_target, error)) {
        RemoveFile(m_temporary);
        m_temporary.clear();
        return Fail(error);
    }
    m_temporary.clear();
    return true;
}

void AtomicFileWriter::Discard() {
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    if (!m_temporary.empty())
        RemoveFile(m_temporary);
    m_temporary.clear();
}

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
    for (std::size_t i = 0; ok && i < lines.size(); ++i)
        ok = writer.WriteLine(lines[i]);
    ok = ok && writer.Commit();
    if (!ok)
        error = writer.Error();
    return ok;
}

} // namespace platform
