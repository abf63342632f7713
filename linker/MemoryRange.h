#pragma once
// One named range of the 16-bit address space from a MEMORY directive entry
// such as "ROM(RX): origin=0F000h length=01000h", and the sequential
// allocator that hands out its addresses.
#include <cstdint>
#include <string>
#include <string_view>

#include "linker/CommandToken.h"
#include "platform/ErrorText.h"

class COutputFile;

// The first even address at or above address.
inline std::uint64_t EvenAddress(std::uint64_t address) {
    return address + (address & 1);
}

class CMemoryRange {
public:
    static constexpr std::uint16_t kFlagRead = 1;
    static constexpr std::uint16_t kFlagWrite = 2;
    static constexpr std::uint16_t kFlagExecute = 4;
    static constexpr std::uint16_t kFlagInit = 8;
    static constexpr std::uint16_t kAllFlags = 15;
    static constexpr std::uint32_t kAddressSpace = 0x10000;

    CMemoryRange(std::string_view name, std::string_view source);

    // One token of the entry's line. The line-feed token ends the entry
    // (*done, true); a failing state ends it too (*done, false).
    [[nodiscard]] bool ProcessToken(const CCommandToken& token, bool* done);

    void SetFlags(std::uint16_t flags) { m_flags = flags; }
    void SetOrigin(std::uint32_t origin);
    void SetLength(std::uint32_t length);
    void SetFill(std::uint32_t fill);

    // Origin and length given, origin even, the range inside 64 KiB. The
    // reason of the first failing check is the last error.
    [[nodiscard]] bool Validate();
    // The next free even address for size bytes (the processor fetches
    // words and instructions only from even addresses, so an odd next free
    // address leaves one fill byte); a size of 0 takes the next free address
    // as it is. False when the range has no room.
    [[nodiscard]] bool Allocate(std::uint32_t size, std::uint32_t* address);
    // No address in common. An empty range shares no address with anything.
    [[nodiscard]] bool IsDisjoint(const CMemoryRange& other) const;
    // True when [address, address + size - 1] shares an address with the range.
    [[nodiscard]] bool Intersects(std::uint64_t address, std::uint64_t last) const;

    // The range's row of the map's MEMORY CONFIGURATION block.
    void WriteMap(COutputFile& file) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetSource() const { return m_source; }
    std::uint32_t GetOrigin() const { return m_origin; }
    std::uint32_t GetLength() const { return m_length; }
    std::uint32_t GetFill() const { return m_fill; }
    std::uint32_t GetNextFree() const { return m_nextFree; }
    std::uint16_t GetFlags() const { return m_flags; }
    [[nodiscard]] bool IsFillGiven() const { return m_fillGiven; }
    // End of the range, one past its last address, without 32-bit wrap.
    std::uint64_t GetEnd() const { return std::uint64_t(m_origin) + m_length; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    enum class State {
        AfterName,
        Flags,
        CloseParenthesis,
        Colon,
        Key,
        OriginEquals,
        LengthEquals,
        FillEquals,
        OriginValue,
        LengthValue,
        FillValue,
    };

    [[nodiscard]] bool ProcessInState(const CCommandToken& token);
    [[nodiscard]] bool ParseFlags(const CCommandToken& token);
    [[nodiscard]] bool ParseValue(const CCommandToken& token, const char* key,
                                  void (CMemoryRange::*set)(std::uint32_t));
    [[nodiscard]] bool SyntaxError(const CCommandToken& token, const std::string& what);

    State m_state = State::AfterName;
    std::uint32_t m_length = 0;
    std::uint32_t m_origin = 0;
    std::uint32_t m_fill = 0xFFFF;
    std::uint32_t m_nextFree = 0;
    std::uint16_t m_flags = kAllFlags;
    platform::ErrorText m_error;
    std::string m_name;
    std::string m_source;
    bool m_originGiven = false;
    bool m_lengthGiven = false;
    bool m_fillGiven = false;
};
