#pragma once
// The size argument of .bss and .usect: a byte count or a quoted type
// description, turned into a byte size and the compact type text that the
// object file, the linker's debug information and the watch windows carry.
//
// Sizes are computed in 64 bits and held at 0xFFFFFFFF at most, so an
// overflowing type never wraps into a small size: the section refuses it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

class CAsmContext;

class CTypedAllocation {
public:
    explicit CTypedAllocation(CAsmContext* context);

    // argument null: no size argument given (one byte, type b). typeText
    // and size are emptied and zeroed first.
    [[nodiscard]] bool Parse(const std::string* argument, std::string& typeText, uint32_t& size);
    [[nodiscard]] bool Parse(std::string_view argument, std::string& typeText, uint32_t& size);

    // Whether what a type text describes is read in words (its elements,
    // arrays aside, are pointers or of two bytes or more): on the device it
    // belongs at an even address.
    [[nodiscard]] static bool IsWordAccessed(std::string_view typeText);

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    enum State { Start, Element, Closing, ArrayOpen, ArrayCount, Done };
    [[nodiscard]] bool ParseByteCount(std::string_view argument);
    [[nodiscard]] bool ParseType(std::string_view argument);
    bool Step(char c);
    bool StepError(std::string detail);
    [[nodiscard]] bool ElementLetter(char c);
    [[nodiscard]] bool PointerLetter();
    [[nodiscard]] bool ArrayLetter();
    [[nodiscard]] bool CloseArrayCount();
    void Multiply(uint64_t factor);

    platform::ErrorText m_error;
    std::string m_detail;
    std::string m_typeText;
    std::string m_countText;
    uint64_t m_size = 1;
    CAsmContext* m_context;
    State m_state = Start;
    bool m_done = false;
    int m_pointerLevels = 0;
    int m_arrayLevels = 0;
};
