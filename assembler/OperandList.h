#pragma once
// Splits the operand field of an instruction or directive into its operands:
// commas separate them, a double-quoted string may contain commas. One list
// serves every line of a run, so its buffers are reused.
#include <array>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

class COperandList {
public:
    static constexpr int kMaxOperands = 64;
    static constexpr std::size_t kMaxOperandLength = 1023;

    [[nodiscard]] bool Split(std::string_view text);
    int GetCount() const { return m_count; }
    // The operand at index, trimmed; "" outside 0 to count - 1.
    const std::string& GetOperand(int index) const;
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    // The operands of text up to its end or its first NUL; end is where
    // the list ended.
    [[nodiscard]] bool SplitUpTo(std::string_view text, std::size_t& end);
    bool Fail(const std::string& message);
    bool FailTooLong();

    platform::ErrorText m_error;
    std::array<std::string, kMaxOperands> m_operands;
    int m_count = 0;
};
