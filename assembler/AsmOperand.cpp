/*
 * Parses one operand text into an addressing mode, a register number, an expression and, when
 * constant, its value. It then packs mode and register into instruction bits for a single operand,
 * a source or a destination. Parse clears all state and dispatches on the first character: # for
 * immediate, & for absolute, @ for indirect or auto-increment, and anything else for register,
 * indexed or symbolic. Afterwards it tries a constant evaluation of any expression not yet
 * evaluated. Known immediates are mapped onto constant-generator encodings that need no extension
 * word, and warnings go to the current source line.
 */
#include "assembler/AsmOperand.h"

#include <utility>

#include "assembler/AsmContext.h"
#include "assembler/AsmSymbol.h"
#include "assembler/AsmSyntax.h"
#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

namespace {

constexpr uint16_t kStatusRegister = 2;
constexpr uint16_t kConstantRegister = 3;
constexpr int kSymbolicModeWarning = 2006;
constexpr int kIndexedConstantGeneratorWarning = 2009;

} // namespace

CAsmOperand::CAsmOperand(CAsmContext* context) : m_context(context) {}

bool CAsmOperand::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

// A failed look-up is no error: the registers are searched directly so that
// every operand that is no register does not build a message.
bool CAsmOperand::LookupRegister(std::string_view name, uint16_t& number) {
    const CAsmSymbol* reg = name.empty() ? nullptr : m_context->GetRegisters()->Find(name);
    if (!reg)
        return false;
    // Only the low four bits of the stored number are kept; for example, a value of 17 gives
    // register 1.
    number = uint16_t(reg->GetValue() & 0x0F);
    return true;
}

bool CAsmOperand::IsNonConstantName(const CAsmContext& context, std::string_view text) {
    // A lone name that is no constant is left unevaluated by EvaluateValue, since EvaluateConstant
    // resolves constants only.
    return CAsmSyntax::IsName(text) && context.GetConstants()->Find(text) == nullptr;
}

bool CAsmOperand::Parse(std::string_view text) {
    m_mode = kNoMode;
    m_register = 0;
    m_expression.clear();
    m_value = 0;
    m_fullValue = 0;
    m_trace = ValueTrace();
    m_valueKnown = false;
    m_extensionWord = false;
    m_evaluationTried = false;
    m_immediate = false;
    m_indexed = false;
    if (text.empty())
        return Fail("Empty operands not allowed");
    if (text.size() > kMaxTextLength)
        return Fail(platform::Format("Exceeded maximum operand size of %d", int(kMaxTextLength)));
    bool ok = false;
    switch (text[0]) {
    case '#':
        ok = ParseImmediate(text.substr(1));
        break;
    case '&':
        ok = ParseAbsolute(text.substr(1));
        break;
    case '@':
        // A trailing + means auto-increment only when the text is longer than "@". "@R5+" looks up
        // R5, "@+" looks up an empty name and fails, and "@" alone goes to ParseIndirect with
        // empty text.
        ok = text.back() == '+' && text.size() > 1 ? ParseAutoIncrement(text.substr(1))
                                                   : ParseIndirect(text.substr(1));
        break;
    default:
        ok = ParseRegisterOrIndexed(text);
        break;
    }
    // Register forms mark the value known and immediates evaluate on their own, so only absolute,
    // indexed and symbolic expressions are evaluated here.
    if (ok && !m_valueKnown && !m_evaluationTried)
        EvaluateValue();
    return ok;
}

bool CAsmOperand::ParseIndirect(std::string_view rest) {
    if (!LookupRegister(rest, m_register))
        return Fail(platform::Format("Expected a register instead of '%.*s'", int(rest.size()),
                                     rest.data()));
    m_mode = kIndirectMode;
    m_valueKnown = true;
    return true;
}

bool CAsmOperand::ParseAutoIncrement(std::string_view rest) {
    const std::string_view name = rest.substr(0, rest.size() - 1);
    if (!LookupRegister(name, m_register))
        return Fail(platform::Format("Expected a register instead of '%.*s'", int(name.size()),
                                     name.data()));
    m_mode = kAutoIncrementMode;
    m_valueKnown = true;
    return true;
}

bool CAsmOperand::ParseAbsolute(std::string_view rest) {
    // Absolute &X is encoded as indexed mode on register 2, with X in the extension word.
    m_register = kStatusRegister;
    m_mode = kIndexedMode;
    m_expression.assign(rest);
    m_extensionWord = true;
    m_valueKnown = false;
    return true;
}

bool CAsmOperand::ParseRegisterOrIndexed(std::string_view text) {
    if (LookupRegister(text, m_register)) {
        m_mode = kRegisterMode;
        m_valueKnown = true;
        return true;
    }
    if (IsInvalidRegister(text))
        return FailInvalidRegister(text);
    if (text.back() == ')') {
        // For "4(R5)", the last '(' is at index 1 and the name between the parentheses is R5. The
        // check open > 0 requires a non-empty index expression, so "(R5)" ends in ParseSymbolic.
        const std::size_t open = text.rfind('(', text.size() - 1);
        if (open != std::string_view::npos && open > 0) {
            const std::string_view name = text.substr(open + 1, text.size() - open - 2);
            if (LookupRegister(name, m_register)) {
                m_mode = kIndexedMode;
                // Marks an index the user wrote, as distinct from the indexed mode the constant
                // generator chooses for #1.
                m_indexed = true;
                m_expression.assign(text.substr(0, open));
                m_extensionWord = true;
                m_valueKnown = false;
                return true;
            }
            if (IsInvalidRegister(name))
                return FailInvalidRegister(name);
        }
    }
    return ParseSymbolic(text);
}

bool CAsmOperand::IsInvalidRegister(std::string_view name) const {
    // Other spellings, such as R05, stay names like any other.
    if (name.size() < 3 || (name[0] != 'r' && name[0] != 'R') || name[1] == '0')
        return false;
    for (char c : name.substr(1))
        if (!CAsmSyntax::IsDigit(c))
            return false;
    return m_context->FindSymbol(name) == nullptr;
}

bool CAsmOperand::FailInvalidRegister(std::string_view name) {
    return Fail(platform::Format("Invalid register '%.*s': the registers are R0 to R15",
                                 int(name.size()), name.data()));
}

void CAsmOperand::WarnIfIndexedConstantGenerator(std::string_view text, bool destination) const {
    // Warns only for an explicitly written X(R3); #1 also uses indexed mode on register 3 but
    // gives no warning.
    if (!m_indexed || m_register != kConstantRegister)
        return;
    CSourceLine* line = GetCurrentLine();
    if (line == nullptr)
        return;
    const int size = int(text.size());
    if (destination)
        line->Warning(
            kIndexedConstantGeneratorWarning,
            platform::Format("R3 cannot be an indexed destination in '%.*s'", size, text.data()),
            "R3 is the constant generator; use another register");
    else
        line->Warning(kIndexedConstantGeneratorWarning,
                      platform::Format("Indexed mode on R3 in '%.*s' gives the constant 1, "
                                       "with no index word",
                                       size, text.data()),
                      "The index word is run as the next instruction; use another register");
}

// A bare expression addresses memory relative to PC on the device; this
// assembler encodes it as absolute, and says so, because the user most
// likely meant one of the explicit forms.
bool CAsmOperand::ParseSymbolic(std::string_view text) {
    // Without a current line the warning is skipped, and the operand is still encoded as absolute.
    if (CSourceLine* line = GetCurrentLine()) {
        const int size = int(text.size());
        const char* data = text.data();
        const std::string message =
            platform::Format("Possible unintentional use of symbolic mode with '%.*s'", size, data);
        const std::string hint = platform::Format(
            "Recommend absolute mode '&%.*s', immediate mode '#%.*s', or indexed mode %.*s(PC)",
            size, data, size, data, size, data);
        line->Warning(kSymbolicModeWarning, message, hint.c_str());
    }
    return ParseAbsolute(text);
}

bool CAsmOperand::ParseImmediate(std::string_view rest) {
    m_immediate = true;
    // The default immediate form is register 0 in auto-increment mode with the value in an
    // extension word. It is evaluated at once, so Parse does not evaluate it again.
    m_mode = kAutoIncrementMode;
    m_register = 0;
    m_expression.assign(rest);
    EvaluateValue();
    if (m_valueKnown)
        ChooseConstantGenerator();
    else
        m_extensionWord = true;
    return true;
}

void CAsmOperand::ChooseConstantGenerator() {
    m_extensionWord = false;
    // Only the low 16 bits are compared, so #65535 matches 0xFFFF and uses the constant generator.
    // Any other value, such as #3, keeps the extension word.
    switch (m_value) {
    case 0x0000:
        m_register = kConstantRegister, m_mode = kRegisterMode;
        break;
    case 0x0001:
        m_register = kConstantRegister, m_mode = kIndexedMode;
        break;
    case 0x0002:
        m_register = kConstantRegister, m_mode = kIndirectMode;
        break;
    case 0x0004:
        m_register = kStatusRegister, m_mode = kIndirectMode;
        break;
    case 0x0008:
        m_register = kStatusRegister, m_mode = kAutoIncrementMode;
        break;
    case 0xFFFF:
        m_register = kConstantRegister, m_mode = kAutoIncrementMode;
        break;
    default:
        m_register = 0, m_mode = kAutoIncrementMode;
        m_extensionWord = true;
        break;
    }
}

void CAsmOperand::EvaluateValue() {
    m_evaluationTried = true;
    uint32_t value = 0;
    if (IsNonConstantName(*m_context, m_expression))
        return;
    if (m_context->EvaluateConstant(m_expression, value, &m_trace)) {
        m_fullValue = value;
        // m_fullValue keeps all 32 bits while m_value keeps the low 16; for example, 0x12345 gives
        // 0x2345.
        m_value = uint16_t(value);
        m_valueKnown = true;
    } else {
        // A failed evaluation is no operand error: the context's message is dropped and the value
        // stays unknown.
        m_context->ClearError();
    }
}

bool CAsmOperand::EncodeSingle(std::string_view text, uint16_t& bits) {
    bits = 0;
    if (!Parse(text))
        return false;
    // Only in this encoding do immediates 4 and 8, which the constant generator maps to register
    // 2, fall back to the extension-word form.
    if (m_immediate && m_register == kStatusRegister) {
        m_register = 0;
        m_mode = kAutoIncrementMode;
        m_extensionWord = true;
    }
    if (m_mode < kRegisterMode || m_mode > kAutoIncrementMode)
        return Fail("Invalid operand combination");
    WarnIfIndexedConstantGenerator(text, false);
    // The mode goes from bit 4 up and the register fills the low bits.
    bits = uint16_t((m_mode << 4) | m_register);
    return true;
}

bool CAsmOperand::EncodeSource(std::string_view text, uint16_t& bits) {
    bits = 0;
    if (!Parse(text))
        return false;
    if (m_mode < kRegisterMode || m_mode > kAutoIncrementMode)
        return Fail("Invalid operand combination");
    WarnIfIndexedConstantGenerator(text, false);
    // The source register goes from bit 8 up and the mode from bit 4.
    bits = uint16_t((m_register << 8) | (m_mode << 4));
    return true;
}

bool CAsmOperand::EncodeDestination(std::string_view text, uint16_t& bits) {
    bits = 0;
    if (!Parse(text))
        return false;
    // The m_immediate test is needed because #0 becomes register mode and #1 indexed mode on
    // register 3, and both would otherwise pass as destinations.
    if (m_immediate || (m_mode != kRegisterMode && m_mode != kIndexedMode))
        return Fail("Invalid destination operand mode");
    WarnIfIndexedConstantGenerator(text, true);
    // The destination mode goes from bit 7 up, with the register in the low bits.
    bits = uint16_t((m_mode << 7) | m_register);
    return true;
}
