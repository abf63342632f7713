#pragma once
// One stretch of at most 16 program bytes at an address: the unit in which a
// program image is read, sorted, merged and written.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ErrorText.h"

class CHexBlock {
public:
    static constexpr std::uint32_t kMaxBytes = 16;

    // Stores the address; with at most 16 bytes also the bytes and the count.
    // More than 16 is a caller's fault and reported as a critical error.
    [[nodiscard]] bool Load(const std::uint8_t* data, std::uint32_t address, std::uint32_t count);

    std::uint32_t GetAddress() const { return m_address; }
    std::uint32_t GetCount() const { return m_count; }
    const std::uint8_t* Bytes() const { return m_bytes.data(); }

    // Copies min(max, count) bytes.
    bool GetBytes(std::uint8_t* out, std::uint32_t max, std::uint32_t* got) const;

    // Sort order by address: negative, 0 or positive. Addresses compare as
    // unsigned numbers, so blocks far apart never order by a wrapped difference.
    int Compare(const CHexBlock& other) const;

    // Copies the bytes that fall inside [bufferAddress, bufferAddress +
    // bufferLength - 1] to their place in the buffer; nothing overlapping
    // (an empty block or buffer included) is a success.
    [[nodiscard]] bool Merge(std::uint8_t* buffer, std::uint32_t bufferAddress,
                             std::uint32_t bufferLength);

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    bool CriticalError(const char* operation, const char* failure);

    platform::ErrorText m_error;
    std::uint32_t m_address = 0;
    std::uint32_t m_count = 0;
    std::array<std::uint8_t, kMaxBytes> m_bytes{};
};
