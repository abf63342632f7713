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
    // Empties the class-wide last-error text. One entry is made for every
    // instruction, so the text is touched only when it holds something. The
    // line is kept whole so that a number beyond the record's 16 bits is
    // refused when written rather than cut.
    CLineNumberEntry(uint32_t address, uint32_t line) : m_address(address), m_line(line) {
        if (s_errorSet)
            ClearError();
    }

    uint32_t GetAddress() const { return m_address; }

    // One 6-byte record; fails when the line number exceeds 65535.
    [[nodiscard]] bool Write(platform::ByteWriter& file) const;
    // The same record into the 6 bytes at out.
    [[nodiscard]] bool Encode(uint8_t* out) const;

    [[nodiscard]] static std::string GetError();

private:
    static void ClearError();

    // Whether the class-wide text holds something.
    static inline bool s_errorSet = false;

    uint32_t m_address;
    uint32_t m_line;
};
