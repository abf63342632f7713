#pragma once
// Reading a text file line by line. LF and CR LF are both accepted (one
// trailing CR is dropped), a read error is reported as an error rather than
// as the end of the file, and directories, named pipes and other files that
// are not regular are refused.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

class TextFileReader {
public:
    TextFileReader() = default;
    ~TextFileReader() { Close(); }
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False with Error() set when the file is missing, unreadable or not a
    // regular file. The descriptor is close-on-exec. An interrupted save of
    // the file is completed first (InterruptedSave.h).
    [[nodiscard]] bool Open(const std::string& path);
    // Next line without its line end. False at the end of the file or on a
    // read error; Failed() tells the two apart.
    [[nodiscard]] bool ReadLine(std::string& line);
    // The same, holding at most limit bytes of the line: the rest of a longer
    // line is read past without being kept, and cut is set.
    [[nodiscard]] bool ReadLine(std::string& line, std::size_t limit, bool& cut);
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
[[nodiscard]] bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines,
                                     std::string& error);

} // namespace platform
