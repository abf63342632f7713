/*
 * Adapts one opcode-table row to the current line. Prepare checks the .b/.w suffix against the
 * row, then rewrites the operand text according to the row's kind, joining the template and the
 * line's operands with a comma. The results stay in the row until the next line uses it.
 */
#include "assembler/AsmOpcode.h"

#include <utility>

#include "platform/Format.h"

CAsmOpcode::CAsmOpcode(std::string mnemonic, uint16_t baseOpcode, int kind, bool sizeAllowed,
                       std::string operandTemplate)
    : m_mnemonic(std::move(mnemonic)), m_baseOpcode(baseOpcode), m_kind(kind),
      m_sizeAllowed(sizeAllowed), m_template(std::move(operandTemplate)) {}

bool CAsmOpcode::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

bool CAsmOpcode::Prepare(char sizeLetter, std::string_view operandText) {
    return CheckSize(sizeLetter) && ExpandOperands(operandText);
}

bool CAsmOpcode::CheckSize(char sizeLetter) {
    // Reset on every call, so a .b from an earlier line that used this row does not linger.
    m_byte = false;
    if (sizeLetter == 0)
        return true;
    if (!m_sizeAllowed)
        return Fail(platform::Format("Opcode %s does not allow .b/.w spec", m_mnemonic.c_str()));
    switch (sizeLetter) {
    case 'w':
    case 'W':
        return true;
    case 'b':
    case 'B':
        m_byte = true;
        return true;
    default:
        return Fail(platform::Format("Unrecognized opcode parameter %c", sizeLetter));
    }
}

bool CAsmOpcode::ExpandOperands(std::string_view text) {
    m_operandText.clear();
    switch (m_kind) {
    case TemplateFirst:
        // For example, template T with operands R5 gives "T,R5"; TemplateLast gives "R5,T" and
        // OperandTwice gives "R5,R5".
        m_operandText.append(m_template).append(1, ',').append(text);
        break;
    case TemplateLast:
        m_operandText.append(text).append(1, ',').append(m_template);
        break;
    case OperandTwice:
        m_operandText.append(text).append(1, ',').append(text);
        break;
    case NoOperands:
        if (!text.empty()) {
            // On refusal the view points at the just-cleared text, so it is empty.
            m_operandView = m_operandText;
            return Fail(
                platform::Format("Invalid operand(s) '%.*s'", int(text.size()), text.data()));
        }
        m_operandText = m_template;
        break;
    default:
        m_operandView = text;
        return true;
    }
    m_operandView = m_operandText;
    return true;
}
