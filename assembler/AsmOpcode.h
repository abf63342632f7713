#pragma once
// One row of the opcode table: a mnemonic with its base opcode, its operand
// kind (native or one of the emulated forms with their fixed operand
// template) and whether it takes the .b/.w suffixes. The byte flag and the
// operand text belong to the line being assembled; a row is reused for every
// line that names it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

class CAsmOpcode {
public:
    enum Kind : int {
        Native = 1,
        TemplateFirst = 2, // "template,operand"
        TemplateLast = 3,  // "operand,template"
        OperandTwice = 4,  // "operand,operand"
        NoOperands = 5,    // "template"; the line must have no operands
    };

    CAsmOpcode(std::string mnemonic, uint16_t baseOpcode, int kind, bool sizeAllowed,
               std::string operandTemplate);

    // CheckSize, then ExpandOperands.
    [[nodiscard]] bool Prepare(char sizeLetter, std::string_view operandText);
    // 0 (no suffix), 'w' or 'b' for rows that allow sizes; any letter is
    // refused by a row that does not.
    [[nodiscard]] bool CheckSize(char sizeLetter);
    [[nodiscard]] bool ExpandOperands(std::string_view text);

    uint16_t GetOpcode() const { return m_baseOpcode; }
    bool IsByte() const { return m_byte; }
    // The operands for the native instruction: for a native row the text
    // handed to ExpandOperands itself, not copied, so it is valid while that
    // text lives and until the next expansion.
    std::string_view GetOperandText() const { return m_operandView; }
    const std::string& GetMnemonic() const { return m_mnemonic; }
    int GetKind() const { return m_kind; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    bool Fail(std::string message);

    platform::ErrorText m_error;
    std::string m_mnemonic;
    uint16_t m_baseOpcode;
    int m_kind;
    bool m_sizeAllowed;
    bool m_byte = false;
    std::string m_template;
    std::string m_operandText;
    std::string_view m_operandView;
};
