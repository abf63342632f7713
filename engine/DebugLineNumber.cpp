/*
 * Parses line-table rows and orders them by address. The fields are stored only after all three
 * are read, so a failed Parse leaves the row unchanged.
 */
#include "engine/DebugLineNumber.h"

#include <string_view>

#include "platform/Scan.h"

bool CDebugLineNumber::Parse(const std::string& text) {
    std::string_view rest(text);
    std::uint32_t address = 0;
    int fileIndex = 0;
    int line = 0;
    std::size_t used = platform::ScanHex(rest, address);
    if (used == 0 || used >= rest.size() || rest[used] != ',')
        return false;
    rest.remove_prefix(used + 1);
    used = platform::ScanDecimal(rest, fileIndex);
    if (used == 0 || used >= rest.size() || rest[used] != ',')
        return false;
    rest.remove_prefix(used + 1);
    if (platform::ScanDecimal(rest, line) == 0)
        return false;
    m_address = address;
    m_fileIndex = fileIndex;
    m_line = line;
    return true;
}

int CDebugLineNumber::Compare(const CDebugLineNumber& other) const {
    // Yields -1, 0 or 1 from comparisons rather than a subtraction, so large unsigned addresses
    // cannot wrap.
    return (m_address > other.m_address) - (m_address < other.m_address);
}
