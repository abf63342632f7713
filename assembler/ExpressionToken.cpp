/*
 * Sets up an expression token's class, value and symbol link; Classify derives role and precedence
 * from the class, and MakeNumber turns a resolved name into a number operand.
 */
#include "assembler/ExpressionToken.h"

#include "assembler/AsmSymbol.h"

CExpressionToken::CExpressionToken(int tokenClass, std::string_view text)
    : m_text(text), m_class(tokenClass) {}

void CExpressionToken::SetSymbol(CAsmSymbol* symbol) {
    m_symbol = symbol;
    // A null symbol leaves the previous value in place.
    if (symbol != nullptr)
        SetValue(symbol->GetValue());
}

void CExpressionToken::MakeNumber(uint32_t value, const ExactValue& exact) {
    SetValue(value, exact);
    m_symbol = nullptr;
    Classify(kTokenNumber);
}

void CExpressionToken::Classify(int tokenClass) {
    m_class = tokenClass;
    // Parentheses count as operators here, yet they get the operand precedence 100 because
    // PrecedenceOf has no case for them.
    m_role = tokenClass == kTokenName || tokenClass == kTokenNumber ? kRoleOperand : kRoleOperator;
    m_precedence = PrecedenceOf(tokenClass);
}

int CExpressionToken::PrecedenceOf(int tokenClass) {
    // Lower numbers bind tighter, from the unary operators at 1 to OR at 9.
    switch (tokenClass) {
    case kTokenNegate:
    case kTokenInvert:
    case kTokenNot:
        return 1;
    case kTokenMultiply:
    case kTokenDivide:
    case kTokenModulo:
        return 2;
    case kTokenPlus:
    case kTokenMinus:
        return 3;
    case kTokenShiftLeft:
    case kTokenShiftRight:
        return 4;
    case kTokenLess:
    case kTokenLessEqual:
    case kTokenGreater:
    case kTokenGreaterEqual:
        return 5;
    case kTokenEqual:
    case kTokenNotEqual:
        return 6;
    case kTokenAnd:
        return 7;
    case kTokenXor:
        return 8;
    case kTokenOr:
        return 9;
    default:
        return kPrecedenceOperand;
    }
}
