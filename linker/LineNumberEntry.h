#pragma once
// One line-number record of an object section: the address of an
// instruction's first word and the source line that produced it.
#include <cstdint>
#include <string>

#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CLineNumberEntry {
public:
    // Reads the 6-byte record at the reader's position; false when cut short.
    [[nodiscard]] bool Read(platform::ByteReader& reader);
    // Moves the address with its section, kept to 16 bits.
    void Relocate(std::int32_t displacement);

    std::uint32_t GetAddress() const { return m_address; }
    std::uint16_t GetLine() const { return m_line; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    std::uint32_t m_address = 0;
    std::uint16_t m_line = 0;
    platform::ErrorText m_error;
};
