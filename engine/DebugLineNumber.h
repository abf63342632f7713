#pragma once
// One row of the line table of the debug information: the address at which
// the code of a source line starts.
#include <cstdint>
#include <string>

class CDebugLineNumber {
public:
    CDebugLineNumber() = default;
    CDebugLineNumber(std::uint32_t address, int fileIndex, int line)
        : m_address(address), m_fileIndex(fileIndex), m_line(line) {}

    // "address,file index,line" with the address in hex; all three must be read.
    [[nodiscard]] bool Parse(const std::string& text);
    // Negative, 0 or positive by address (unsigned).
    [[nodiscard]] int Compare(const CDebugLineNumber& other) const;

    std::uint32_t GetAddress() const { return m_address; }
    // 1-based index into the debug information's source file list.
    int GetFileIndex() const { return m_fileIndex; }
    int GetLine() const { return m_line; }

private:
    std::uint32_t m_address = 0;
    int m_fileIndex = 0;
    int m_line = 0;
};
