#pragma once
// A section's image: its address space from a root address up to a maximum
// in 1024-byte pages filled with 0xFF, created only up to the highest
// address stored, so a section costs memory only for what it uses. Pages are
// indexed directly by address, so a store never walks a chain.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ByteWriter;
}

class CMemoryBlock {
public:
    static constexpr uint32_t kPageSize = 1024;
    static constexpr uint8_t kFill = 0xFF;

    CMemoryBlock(uint32_t root, uint32_t maximum);

    [[nodiscard]] bool SetByte(uint32_t address, uint8_t value);
    bool GetByte(uint32_t address, uint8_t& value);
    // Little-endian: low byte at address.
    [[nodiscard]] bool SetWord(uint32_t address, uint16_t value);
    bool GetWord(uint32_t address, uint16_t& value);
    // Appends the bytes from the root address up to end (exclusive).
    [[nodiscard]] bool Write(std::vector<uint8_t>& out, uint32_t end) const;
    [[nodiscard]] bool Write(platform::ByteWriter& out, uint32_t end) const;

    // The class-wide last-error text: copies it out and empties it.
    [[nodiscard]] static std::string GetError();

private:
    using Page = std::array<uint8_t, kPageSize>;
    // The page that holds address, created with those before it as needed;
    // null with the error text when the address is out of range.
    Page* PageFor(uint32_t address, bool create);

    uint32_t m_root;
    uint32_t m_maximum;
    std::vector<std::unique_ptr<Page>> m_pages;
};
