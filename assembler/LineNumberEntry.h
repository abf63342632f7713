#pragma once
// One instruction's place in the source: the address of its first word and
// the number of the source line that produced it.
#include <cstdint>
#include <string>

namespace platform {
class ByteWriter;
}

class CLineNumberEntry {
public:
    // Empties the class-wide last-error text. The line is kept whole so that
    // a number beyond the record's 16 bits is refused when written rather
    // than cut.
    CLineNumberEntry(uint32_t address, uint32_t line);

    uint32_t GetAddress() const { return m_address; }

    // One 6-byte record; fails when the line number exceeds 65535.
    [[nodiscard]] bool Write(platform::ByteWriter& file);

    [[nodiscard]] static std::string GetError();

private:
    uint32_t m_address;
    uint32_t m_line;
};
