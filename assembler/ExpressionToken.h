#pragma once
// One token of an expression and, once the tree is built, one node of it.
// Nodes live in their CArrayExpressionToken and refer to each other by
// position in that array (-1 for none), so a tree costs no allocation once
// the array has grown to the size of the longest expression seen.
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/ValueFit.h"

class CAsmSymbol;

// Token classes.
enum ExpressionTokenClass : int {
    kTokenName = 1,
    kTokenNumber = 2,
    kTokenOpen = 3,  // (
    kTokenClose = 4, // )
    kTokenPlus = 5,
    kTokenMinus = 6,  // binary -
    kTokenNegate = 7, // unary -
    kTokenInvert = 8, // ~
    kTokenNot = 9,    // !
    kTokenMultiply = 10,
    kTokenDivide = 11,
    kTokenModulo = 12,
    kTokenShiftLeft = 13,
    kTokenShiftRight = 14,
    kTokenLess = 15,
    kTokenLessEqual = 16,
    kTokenGreater = 17,
    kTokenGreaterEqual = 18,
    kTokenEqual = 19,    // == and =
    kTokenNotEqual = 20, // != and <>
    kTokenAnd = 21,
    kTokenXor = 22,
    kTokenOr = 23,
};

enum ExpressionTokenRole : int {
    kRoleOperand = 1,  // names and numbers
    kRoleOperator = 2, // everything else, parentheses included
};

inline constexpr int kPrecedenceOperand = 100;

class CExpressionToken {
public:
    static constexpr int kNone = -1;

    CExpressionToken(int tokenClass, std::string_view text);

    int GetClass() const { return m_class; }
    const std::string& GetText() const { return m_text; }
    uint32_t GetValue() const { return m_value; }
    CAsmSymbol* GetSymbol() const { return m_symbol; }
    int GetRole() const { return m_role; }
    int GetPrecedence() const { return m_precedence; }

    // The value as written, followed beside the 32 bits.
    const ExactValue& GetExact() const { return m_exact; }

    // A value that is what it says: its exact value is the same.
    void SetValue(uint32_t value) { SetValue(value, ExactValue{int64_t(value), true}); }
    void SetValue(uint32_t value, const ExactValue& exact) {
        m_value = value;
        m_exact = exact;
    }
    // Sets the symbol and, when it is not null, the value to the symbol's.
    void SetSymbol(CAsmSymbol* symbol);
    // A name that turned out to be a constant becomes a number.
    void MakeNumber(uint32_t value, const ExactValue& exact);
    // Role and precedence from the class.
    void Classify(int tokenClass);

    bool IsBinaryOperator() const { return IsBinaryClass(m_class); }
    static bool IsBinaryClass(int tokenClass) {
        return tokenClass == kTokenPlus || tokenClass == kTokenMinus ||
               (tokenClass >= kTokenMultiply && tokenClass <= kTokenOr);
    }
    static int PrecedenceOf(int tokenClass);

    // Tree links: positions in the owning array.
    int m_parent = kNone;
    int m_left = kNone;  // for "(" the enclosed expression
    int m_right = kNone; // for "(" its ")"; for a unary operator its operand

private:
    friend class CArrayExpressionToken;

    std::string m_error;
    std::string m_text;
    int m_class;
    uint32_t m_value = 0;
    ExactValue m_exact;
    int m_role = kRoleOperand;
    int m_precedence = kPrecedenceOperand;
    CAsmSymbol* m_symbol = nullptr;
};
