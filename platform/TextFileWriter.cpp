/*
 * Writes a text file through m_writer, converting line ends on the way. WriteLine appends the
 * chosen ending, and Write rewrites each "\n" when CRLF is chosen. The whole-file helper opens,
 * writes every line and commits, stopping at the first failure.
 */
#include "platform/TextFileWriter.h"

namespace platform {

bool TextFileWriter::Open(const std::string& path, LineEnd lineEnd, Durability durability) {
    m_lineEnd = lineEnd;
    return m_writer.Open(path, durability);
}

bool TextFileWriter::WriteLine(std::string_view text) {
    return m_writer.Write(text) && m_writer.Write(m_lineEnd == LineEnd::CRLF ? "\r\n" : "\n");
}

bool TextFileWriter::Write(std::string_view text) {
    if (m_lineEnd == LineEnd::LF)
        return m_writer.Write(text);
    std::size_t start = 0;
    for (;;) {
        // A "\r\n" already in the text becomes "\r\r\n".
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
    // Opens with the default Flushed durability.
    bool ok = writer.Open(path, lineEnd);
    for (std::size_t i = 0; ok && i < lines.size(); ++i)
        ok = writer.WriteLine(lines[i]);
    ok = ok && writer.Commit();
    if (!ok)
        error = writer.Error();
    return ok;
}

} // namespace platform
