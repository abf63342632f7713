#pragma once
// One relocation record of an object section as the linker reads it: the
// address of a 16-bit word and the symbol whose relocation is added to it.
#include <cstdint>
#include <string>

#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CRelocationEntry {
public:
    // Reads the 10-byte record at the reader's position (the high half of the
    // symbol index is read and dropped). False when it is cut short.
    [[nodiscard]] bool Read(platform::ByteReader& reader);

    std::uint32_t GetAddress() const { return m_address; }
    std::uint16_t GetSymbolIndex() const { return m_symbolIndex; }
    std::uint16_t GetType() const { return m_type; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    std::uint32_t m_address = 0;
    std::uint16_t m_symbolIndex = 0;
    std::uint16_t m_type = 0;
    platform::ErrorText m_error;
};
