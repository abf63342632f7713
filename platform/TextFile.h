#pragma once
// Line-based text files. Readers accept LF and CR LF (one trailing CR is
// dropped), report a read error as an error rather than the end of the file,
// and refuse directories and other non-regular files. Writers go to a
// temporary file beside the target that replaces it only when every write
// and the close succeeded, so a failure leaves the old file intact.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFileWriter.h"

namespace platform {

enum class LineEnd { LF, CRLF };

class TextFileReader {
public:
    TextFileReader() = default;
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False with Error() set when the file is missing, unreadable or not a regular file.
    bool Open(const std::string& path);
    // Next line without its line end. False at the end of the file or on a
    // read error; Failed() tells the two apart.
    bool ReadLine(std::string& line);
    bool Failed() const { return m_failed; }
    bool IsOpen() const { return m_file != nullptr; }
    void Close();
    // Lines read so far: the number of the line ReadLine returned last.
    int LineNumber() const { return m_lineNumber; }
    const std::string& Error() const { return m_error; }

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    int m_lineNumber = 0;
    std::string m_error;
};

// The whole file as lines. False with error set on any failure.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines,
                       std::string& error);

class TextFileWriter {
public:
    bool Open(const std::string& path, LineEnd lineEnd = LineEnd::LF);
    // The text followed by the chosen line end.
    bool WriteLine(std::string_view text);
    // Text as it stands; any "\n" in it becomes the chosen line end.
    bool Write(std::string_view text);
    bool Commit() { return m_writer.Commit(); }
    void Discard() { m_writer.Discard(); }
    bool IsOpen() const { return m_writer.IsOpen(); }
    const std::string& Error() const { return m_writer.Error(); }

private:
    AtomicFileWriter m_writer;
    LineEnd m_lineEnd = LineEnd::LF;
};

bool WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines,
                        LineEnd lineEnd, std::string& error);

// The system's text for an errno value.
std::string SystemErrorText(int errorNumber);

} // namespace platform
