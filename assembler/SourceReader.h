#pragma once
// Reads a source file line by line for the assembler: LF and CR LF both end
// a line (the CR of a CR LF is no part of the line), a read error is an
// error rather than the end of the file, and only regular files are opened.
// The file is read in large blocks and each line found in the block with one
// search, since every source line of a run passes through here.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class CSourceReader {
public:
    // The file is read this many bytes at a time.
    static constexpr std::size_t kBlockSize = 64 * 1024;

    CSourceReader() = default;
    ~CSourceReader() { Close(); }
    CSourceReader(const CSourceReader&) = delete;
    CSourceReader& operator=(const CSourceReader&) = delete;

    // False with Error() set when the file is missing, unreadable or not a
    // regular file.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_descriptor >= 0; }

    // The next line without its line end, holding at most limit bytes of
    // it: the rest of a longer line is read past and cut is set. False at
    // the end of the file or on a read error; Failed() tells the two apart.
    [[nodiscard]] bool ReadLine(std::string& line, std::size_t limit, bool& cut);
    // The name characters the next line begins with, as far as they are
    // read already: a hint of the label that line may define.
    [[nodiscard]] std::string_view PeekLeadingName() const;
    // The count of the file's lines that begin with a name other than a
    // local one ("$..."), so at most the labels the file defines: counted
    // when the file is opened, handed out once (0 afterwards), so that the
    // symbol tables can be sized for them before the first line.
    [[nodiscard]] std::size_t TakeLabelLineCount() { return std::exchange(m_labelLines, 0); }
    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }

private:
    // The next block into the buffer; false at the end of the file or on a
    // read error.
    bool Fill();
    // The rest of ReadLine, for a line that the block read so far does not
    // hold to its end.
    bool ReadLineAcrossBlocks(std::string& line, std::size_t limit, bool& cut);
    // Reads the whole file once, through the buffer, without moving the
    // place the lines are read from.
    std::size_t CountLabelLines();

    int m_descriptor = -1;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0; // first byte not yet handed out
    std::size_t m_end = 0;   // end of the bytes read
    std::size_t m_labelLines = 0;
    bool m_failed = false;
    std::string m_error;
};
