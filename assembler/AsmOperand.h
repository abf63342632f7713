#pragma once
// One instruction operand in the MSP430's addressing-mode syntax: chooses the
// mode and register fields, uses the constant generator for the immediates
// the CPU produces without an extension word, and tells the encoder and the
// section emitter whether an extension word follows and what it holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/ValueFit.h"
#include "platform/ErrorText.h"

class CAsmContext;

class CAsmOperand {
public:
    // Addressing modes as the As field encodes them.
    static constexpr int kNoMode = -1;
    static constexpr int kRegisterMode = 0;
    static constexpr int kIndexedMode = 1; // also absolute and symbolic
    static constexpr int kIndirectMode = 2;
    static constexpr int kAutoIncrementMode = 3; // also immediate
    static constexpr std::size_t kMaxTextLength = 1024;

    explicit CAsmOperand(CAsmContext* context);

    [[nodiscard]] bool Parse(std::string_view text);
    // Format II: As in bits 5-4, register in bits 3-0. The CPU cannot take
    // the constants 4 and 8 from R2 in a single-operand instruction, so
    // those two become an immediate with an extension word here.
    [[nodiscard]] bool EncodeSingle(std::string_view text, uint16_t& bits);
    // Format I source: register in bits 11-8, As in bits 5-4.
    [[nodiscard]] bool EncodeSource(std::string_view text, uint16_t& bits);
    // Format I destination: Ad in bit 7, register in bits 3-0. Only register
    // and indexed (absolute, symbolic) modes; an immediate is refused even
    // when the constant generator could produce it.
    [[nodiscard]] bool EncodeDestination(std::string_view text, uint16_t& bits);

    [[nodiscard]] bool NeedsExtensionWord() const { return m_extensionWord; }
    bool IsValueKnown() const { return m_valueKnown; }
    uint16_t GetValue() const { return m_value; }
    // The expression's whole 32-bit value, when it is known.
    uint32_t GetFullValue() const { return m_fullValue; }
    // The expression's value as written, beside its 32 bits, and what was
    // cut beyond 32 bits on the way (its place in GetExpression()).
    const ValueTrace& GetTrace() const { return m_trace; }
    bool IsImmediate() const { return m_immediate; }
    const std::string& GetExpression() const { return m_expression; }
    uint16_t GetRegister() const { return m_register; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

    // True when text is a single name that no constant has: its constant
    // evaluation could only fail, so the per-operand path skips it.
    static bool IsNonConstantName(const CAsmContext& context, std::string_view text);

private:
    bool Fail(std::string message);
    [[nodiscard]] bool LookupRegister(std::string_view name, uint16_t& number);
    [[nodiscard]] bool ParseImmediate(std::string_view rest);
    [[nodiscard]] bool ParseAbsolute(std::string_view rest);
    [[nodiscard]] bool ParseIndirect(std::string_view rest);
    [[nodiscard]] bool ParseAutoIncrement(std::string_view rest);
    [[nodiscard]] bool ParseRegisterOrIndexed(std::string_view text);
    [[nodiscard]] bool ParseSymbolic(std::string_view text);
    // "r16", "R99": a register's spelling with a number from 16 on, which
    // the processor does not have, and no symbol of that name.
    [[nodiscard]] bool IsInvalidRegister(std::string_view name) const;
    [[nodiscard]] bool FailInvalidRegister(std::string_view name);
    // Warning 2009 for x(R3): R3 is the constant generator, so the mode
    // gives no memory operand and the index word is never fetched.
    void WarnIfIndexedConstantGenerator(std::string_view text, bool destination) const;
    void ChooseConstantGenerator();
    void EvaluateValue();

    platform::ErrorText m_error;
    std::string m_expression;
    CAsmContext* m_context;
    int m_mode = kNoMode;
    uint16_t m_register = 0;
    uint16_t m_value = 0;
    uint32_t m_fullValue = 0;
    ValueTrace m_trace;
    bool m_valueKnown = false;
    bool m_extensionWord = false;
    bool m_evaluationTried = false;
    bool m_immediate = false;
    bool m_indexed = false; // written as x(Rn)
};
