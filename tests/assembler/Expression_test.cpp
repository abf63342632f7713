/*
 * Tests the expression evaluator in two ways. A CArrayExpressionToken tokenizes text and evaluates
 * it as a constant against a CArrayAsmSymbol table; a CAsmContext evaluates operand text that may
 * keep one relocatable symbol beside a constant. Constant cases go through Tokenize and then
 * EvaluateConstant, and check either the 32-bit result or the exact error text. An optional
 * ValueTrace follows the value as written beyond 32 bits and records where a cut to 32 bits
 * changed it. Each fixture's table and token array are reused across all cases of a test, so every
 * case also shows that the previous one left nothing behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/ArrayExpressionToken.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSymbol.h"

namespace {

// One case: the text, whether it must evaluate, the expected 32-bit value when it does, and the
// exact error text when it does not.
struct ConstantCase {
    std::string text;
    bool ok;
    uint32_t value;
    std::string error;
};

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TEN and X are plain constants. lab is added as a label, not a constant, so naming it in
        // a constant expression must be refused.
        ASSERT_TRUE(m_constants.AddConstant("TEN", 10));
        ASSERT_TRUE(m_constants.AddConstant("X", 3));
        ASSERT_TRUE(m_constants.AddLabel("lab", 0x100, 1));
    }

    void Check(const ConstantCase& c) {
        // The value starts nonzero, so a success that never writes it cannot pass as an expected
        // result of 0.
        uint32_t value = 12345;
        // && skips EvaluateConstant when Tokenize fails, and GetError then holds the tokenizer's
        // message, so errors from both stages are checked the same way.
        const bool ok =
            m_expression.Tokenize(c.text) && m_expression.EvaluateConstant(&m_constants, value);
        EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
        if (ok) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        } else {
            EXPECT_EQ(m_expression.GetError(), c.error) << "'" << c.text << "'";
        }
    }

    CArrayAsmSymbol m_constants;
    CArrayExpressionToken m_expression;
};

TEST_F(ExpressionTest, ConstantEvaluationTable) {
    // Precedence read from the rows: * binds over +, and + over <<, so 2<<3+1 is 2<<4 = 32. &
    // binds over ^, and ^ over |, so 1|2^3&2 is 1|(2^2) = 1. Comparisons sit below +, and a single
    // = compares like ==. Comparisons are unsigned, so 0-1>5 holds, and 1<<33 gives 2, acting as a
    // shift by 1.
    const ConstantCase cases[] = {
        // precedence and grouping
        {"1+2*3", true, 7, ""},
        {"(1+2)*3", true, 9, ""},
        {"8-2-1", true, 5, ""},
        {"2<<3+1", true, 32, ""},
        {"100/10/5", true, 2, ""},
        {"1|2^3&2", true, 1 | (2 ^ (3 & 2)), ""},
        {"1+2==3", true, 1, ""},
        {"3=3", true, 1, ""},
        {"2<3==1", true, 1, ""},
        {"((((7))))", true, 7, ""},
        // comparisons, unsigned
        {"5<=5", true, 1, ""},
        {"6<=5", true, 0, ""},
        {"5>=6", true, 0, ""},
        {"5<>6", true, 1, ""},
        {"5!=5", true, 0, ""},
        {"0-1>5", true, 1, ""},
        {"4<5", true, 1, ""},
        {"4>5", true, 0, ""},
        // 32-bit unsigned arithmetic
        {"0-1", true, 0xFFFFFFFFu, ""},
        {"0FFFFFFFFh/2", true, 0x7FFFFFFFu, ""},
        {"0FFFFFFFFh>>31", true, 1, ""},
        {"1<<33", true, 2, ""},
        {"0FFFFFFFFh+2", true, 1, ""},
        {"17%5", true, 2, ""},
        // unary operators
        {"-1", true, 0xFFFFFFFFu, ""},
        {"~0", true, 0xFFFFFFFFu, ""},
        {"!0", true, 1, ""},
        {"!7", true, 0, ""},
        {"- -2", true, 2, ""},
        {"2*-3+1", true, uint32_t(-5), ""},
        {"-1+2", true, 1, ""},
        {"(-1)", true, 0xFFFFFFFFu, ""},
        {"3*(-2)", true, uint32_t(-6), ""},
        // numbers and names
        {"10B", true, 2, ""},
        {"17q+0Ah", true, 25, ""},
        {"TEN*X", true, 30, ""},
        {"  TEN \t+ 1 ", true, 11, ""},
        // failures
        {"7/0", false, 0, "Divide by zero"},
        {"7%0", false, 0, "Divide by zero"},
        {"", false, 0, "Unrecognized null expression"},
        {"   ", false, 0, "Unrecognized null expression"},
        {"nothing", false, 0, "Symbol nothing not defined"},
        {"lab+1", false, 0, "Symbol lab is not constant"},
        {"FFh", false, 0, "Symbol FFh not defined"},
        {"1 2", false, 0, "Expression syntax error near 2"},
        {"1+*2", false, 0, "Expression syntax error near *"},
        {"(1)2", false, 0, "Expression syntax error near 2"},
        {"(1+2", false, 0, "Unmatched open parentheses"},
        {"1+2)", false, 0, "Unmatched close parentheses"},
        {")", false, 0, "Unmatched close parentheses"},
        {"1#2", false, 0, "Unrecognized character # in expression"},
        {"12x", false, 0, "Unrecognized character x in expression"},
        {"19q", false, 0, "Unrecognized character 9 in octal constant 19q"},
        {"1AD", false, 0, "Unrecognized character A in decimal constant 1AD"},
    };
    // Number suffixes used by the rows: B is binary (10B = 2), q is octal (17q = 15, plus 0Ah = 10
    // gives 25), and h is hex but must start with a digit, since FFh is looked up as a symbol.
    for (const ConstantCase& c : cases)
        Check(c);
}

// Beside the 32-bit arithmetic the value as written is followed: a result
// beyond 32 bits is known to be cut, a negative one that fits is not.
TEST_F(ExpressionTest, ExactValueTellsResultsBeyond32Bits) {
    CAsmSymbol* minusOne = nullptr;
    ASSERT_TRUE(m_constants.AddConstant("MINUS", 0xFFFFFFFF));
    // MINUS is stored as 0xFFFFFFFF but marked negative, so its exact value is -1 and MINUS*2
    // traces as -2 rather than 0x1FFFFFFFE.
    minusOne = m_constants.Find("MINUS");
    ASSERT_NE(minusOne, nullptr);
    minusOne->SetNegative(true);
    struct ExactCase {
        const char* text;
        bool fits;          // the 32 bits are the value written
        long long exact;    // when known
        bool known;
    };
    // The cases pin both ends of FitsIn32Bits: 4294967295 fits and 4294967296 does not; -80000000h
    // fits and -80000001h does not. 3<<31 is exactly 0x180000000 and so does not fit. 23 nines go
    // beyond what the trace can hold, and the exact value is then unknown.
    const ExactCase cases[] = {
        {"4294967295", true, 4294967295LL, true},
        {"4294967296", false, 4294967296LL, true},
        {"100000000h", false, 0x100000000LL, true},
        {"99999999999", false, 99999999999LL, true},
        {"99999999999999999999999", false, 0, false},
        {"-1", true, -1, true},
        {"0-1", true, -1, true},
        {"~0", true, -1, true},
        {"-1*2", true, -2, true},
        {"MINUS*2", true, -2, true},
        {"65536*65536", false, 0x100000000LL, true},
        {"0FFFFFFFFh+1", false, 0x100000000LL, true},
        {"(0FFFFFFFFh+1)-1", true, 0xFFFFFFFFLL, true},
        {"1<<31", true, 0x80000000LL, true},
        {"3<<31", false, 0x180000000LL, true},
        {"-80000000h", true, -0x80000000LL, true},
        {"-80000001h", false, -0x80000001LL, true},
        {"4294967296/2", false, 0, false}, // a 32-bit quotient of a cut value
        {"4294967296&0FFFFh", true, 0, true},
        {"10/3", true, 3, true},
    };
    for (const ExactCase& c : cases) {
        uint32_t value = 0;
        ValueTrace trace;
        ASSERT_TRUE(m_expression.Tokenize(c.text) &&
                    m_expression.EvaluateConstant(&m_constants, value, &trace))
            << c.text;
        const ExactValue& exact = trace.exact;
        EXPECT_EQ(FitsIn32Bits(exact), c.fits) << c.text;
        EXPECT_EQ(exact.known, c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(exact.value, c.exact) << c.text;
            EXPECT_EQ(value, uint32_t(c.exact)) << c.text; // the 32 bits are its low bits
        }
    }
}

// A missing operand is refused wherever it is missing, with the texts that
// the reduction of relocatable values gives; every shape with all its
// operands keeps its value.
TEST_F(ExpressionTest, OperatorsWithoutTheirOperandsAreRefused) {
    // Each missing operand is named with its operator and the side it lacks: a trailing - lacks a
    // right operand, *2 lacks a left one, and an empty () counts as '(' lacking a left operand.
    // Chains of unary operators stay valid: -~1 is -(0xFFFFFFFE) = 2, and ~-1 is 0.
    const ConstantCase cases[] = {
        {"1+", false, 0, "Operator + must have a right operand"},
        {"2*", false, 0, "Operator * must have a right operand"},
        {"(4+)", false, 0, "Operator + must have a right operand"},
        {"*2", false, 0, "Operator * must have a left operand"},
        {"()", false, 0, "Operator '(' must have a left operand"},
        {"(())", false, 0, "Operator '(' must have a left operand"},
        {"-", false, 0, "Operator - must have a right operand"},
        {"~", false, 0, "Operator ~ must have a right operand"},
        {"!", false, 0, "Operator ! must have a right operand"},
        {"1+-", false, 0, "Operator - must have a right operand"},
        {"%", false, 0, "Operator % must have a left operand"},
        {"2/", false, 0, "Operator / must have a right operand"},
        {"1<", false, 0, "Operator < must have a right operand"},
        {"1<<", false, 0, "Operator << must have a right operand"},
        {"1>>", false, 0, "Operator >> must have a right operand"},
        {"1==", false, 0, "Operator == must have a right operand"},
        {"1<>", false, 0, "Operator <> must have a right operand"},
        {"1>=", false, 0, "Operator >= must have a right operand"},
        {"1&", false, 0, "Operator & must have a right operand"},
        {"|1", false, 0, "Operator | must have a left operand"},
        {"(1)+", false, 0, "Operator + must have a right operand"},
        {"TEN-", false, 0, "Operator - must have a right operand"},
        // well-formed shapes
        {"--1", true, 1, ""},
        {"-~1", true, 2, ""},
        {"~-1", true, 0, ""},
        {"!!5", true, 1, ""},
        {"1-(-1)", true, 2, ""},
        {"((2))", true, 2, ""},
        {"-(1)", true, 0xFFFFFFFFu, ""},
        {"~(0)", true, 0xFFFFFFFFu, ""},
        {"2*(3+4)", true, 14, ""},
        {"1-1-1", true, 0xFFFFFFFFu, ""},
        {"7%4*2", true, 6, ""},
        {"1<<2<<3", true, 32, ""},
        {"16>>2", true, 4, ""},
        {"3>=3", true, 1, ""},
        {"6&3|8^1", true, (6 & 3) | (8 ^ 1), ""},
    };
    for (const ConstantCase& c : cases)
        Check(c);
}

// A number or an intermediate result beyond 32 bits that changed the
// result is named, with where it stands: not the whole expression, and not
// when the result is what was written all the same.
TEST_F(ExpressionTest, TheCutBeyond32BitsIsNamed) {
    // cut is the substring the trace points at through its offset and length; cutValue is the
    // 32-bit value that substring was cut to.
    struct CutCase {
        const char* text;
        bool evaluates;
        const char* cut; // "" when nothing is told
        uint32_t cutValue;
    };
    // Traced: in 0FFFFFFFFh*2 > 0 the product 0x1FFFFFFFE is cut to 0xFFFFFFFE, and the trace
    // names the product, not the comparison or the trailing space. (0FFFFFFFFh+1)-1 and
    // 4294967296&0FFFFh end at the value written, so nothing is named. In
    // (4294967296*2)/4294967296 the divisor cuts to 0 and evaluation fails, yet a 4294967296
    // literal is still named.
    const CutCase cases[] = {
        {"5<100000000h", true, "100000000h", 0},
        {"(5<100000000h)", true, "100000000h", 0},
        {"100000000h/2", true, "100000000h", 0},
        {"0FFFFFFFFh*2 > 0", true, "0FFFFFFFFh*2", 0xFFFFFFFE},
        {"65536*65536+2", true, "65536*65536", 0},
        {"(0FFFFFFFFh+1)-1", true, "", 0},
        {"4294967296&0FFFFh", true, "", 0},
        {"1+ ( 3<<31 ) *2", true, "3<<31", 0x80000000},
        {"-80000001h", true, "-80000001h", 0x7FFFFFFF},
        {"(4294967296*2)/4294967296", false, "4294967296", 0},
        {"7/(4294967296)", false, "4294967296", 0},
        {"7/0", false, "", 0},
        {"100000000h+", false, "100000000h", 0},
    };
    for (const CutCase& c : cases) {
        uint32_t value = 0;
        ValueTrace trace;
        ASSERT_TRUE(m_expression.Tokenize(c.text)) << c.text;
        EXPECT_EQ(m_expression.EvaluateConstant(&m_constants, value, &trace), c.evaluates)
            << c.text;
        const std::string text(c.text);
        // substr with the trace's offset and length must give exactly the named text, and an empty
        // string when nothing was cut.
        EXPECT_EQ(text.substr(trace.cut.offset, trace.cut.length), c.cut) << c.text;
        EXPECT_EQ(trace.cut.Happened(), *c.cut != '\0') << c.text;
        if (trace.cut.Happened()) {
            EXPECT_EQ(trace.cut.value, c.cutValue) << c.text;
        }
    }
    ASSERT_TRUE(m_expression.Tokenize("5<100000000h"));
    uint32_t value = 0;
    ValueTrace trace;
    ASSERT_TRUE(m_expression.EvaluateConstant(&m_constants, value, &trace));
    // The message quotes the cut text, its full value in hex and the 32 bits kept.
    EXPECT_EQ(CutMessage("5<100000000h", trace.cut),
              "Value '100000000h' (100000000h) does not fit in 32 bits, cut to 00000000h");
}

TEST_F(ExpressionTest, TokensAtAndPastTheirLengthLimit) {
    // A 1023-character name is the longest token accepted. At 1024 characters, and for a
    // 5000-digit number, evaluation stops with the size error.
    ASSERT_TRUE(m_constants.AddConstant(std::string(1023, 'n'), 5));
    Check({std::string(1023, 'n') + "+1", true, 6, ""});
    Check({std::string(1024, 'n'), false, 0, "Maximum expression token size of 1024 exceeded"});
    Check({std::string(5000, '1'), false, 0, "Maximum expression token size of 1024 exceeded"});
}

TEST_F(ExpressionTest, DeepNestingAndLongChainsNeitherCrashNorRecurse) {
    // 200000 levels of parentheses, of unary minus and of additions must all evaluate. The even
    // count of minus signs gives back 1, the chain sums to 200001, and the same depth left
    // unclosed still gives the plain parentheses error.
    const int depth = 200000;
    Check({std::string(depth, '(') + "1" + std::string(depth, ')'), true, 1, ""});
    Check({std::string(depth, '-') + "1", true, 1, ""});
    std::string chain = "1";
    for (int i = 0; i < depth; ++i)
        chain += "+1";
    Check({chain, true, uint32_t(depth + 1), ""});
    Check({std::string(depth, '('), false, 0, "Unmatched open parentheses"});
}

TEST_F(ExpressionTest, TheArrayIsReusable) {
    // Two failing cases come first on the same array, so the final success shows it keeps nothing
    // from them.
    Check({"1+", false, 0, "Operator + must have a right operand"});
    Check({"(2", false, 0, "Unmatched open parentheses"});
    Check({"4*4", true, 16, ""});
}

// Relocatable evaluation through the context, the way operands use it.
class RelocatableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // start and next share the third argument 1 while buf has 2, which the different-sections
        // refusal relies on. ext and ext2 are external references, and undef is only declared.
        ASSERT_TRUE(m_context.DefineConstantValue("K", 4));
        ASSERT_TRUE(m_context.DefineLabel("start", 0x10, 1));
        ASSERT_TRUE(m_context.DefineLabel("next", 0x30, 1));
        ASSERT_TRUE(m_context.DefineLabel("buf", 0x200, 2));
        ASSERT_TRUE(m_context.DeclareRef("ext"));
        ASSERT_TRUE(m_context.DeclareRef("ext2"));
        ASSERT_TRUE(m_context.DeclareDef("undef"));
    }

    CAsmContext m_context;
};

TEST_F(RelocatableTest, ResultsCarryOneSymbolAndTheConstantPart) {
    // symbol is the one symbol the result may keep, or nullptr; constant is what remains beside
    // it.
    struct Case {
        const char* text;
        const char* symbol; // nullptr: a plain value
        uint32_t constant;
    };
    // next-start is 30h - 10h = 20h with no symbol, since both labels share a section. start-2
    // keeps start with -2 as 32 bits, and ext+K keeps the external symbol with 4.
    const Case cases[] = {
        {"start", "start", 0},         {"start+2", "start", 2},
        {"2+start", "start", 2},       {"start+K*2", "start", 8},
        {"(start+1)", "start", 1},     {"start-2", "start", uint32_t(-2)},
        {"next-start", nullptr, 0x20}, {"ext+K", "ext", 4},
        {"K<<2", nullptr, 16},         {"-K", nullptr, uint32_t(-4)},
    };
    for (const Case& c : cases) {
        CAsmSymbol* symbol = nullptr;
        // constant starts at 99, so a success that never writes it cannot match an expected value.
        uint32_t constant = 99;
        ASSERT_TRUE(m_context.Evaluate(c.text, symbol, constant))
            << c.text << ": " << m_context.GetError();
        if (c.symbol == nullptr) {
            EXPECT_EQ(symbol, nullptr) << c.text;
        } else {
            ASSERT_NE(symbol, nullptr) << c.text;
        }
        if (symbol != nullptr && c.symbol != nullptr) {
            EXPECT_EQ(symbol->GetName(), c.symbol) << c.text;
        }
        EXPECT_EQ(constant, c.constant) << c.text;
    }
}

TEST_F(RelocatableTest, SymbolRulesRefuseWhatCannotBeRelocated) {
    // The refusals show what cannot stay relocatable: a symbol subtracted from a value, two
    // symbols added, a difference across sections or linkage, two external references, an
    // undefined declared symbol, and * or unary - applied to a symbol. Every message through the
    // context ends with the expression it came from.
    const std::pair<const char*, const char*> cases[] = {
        {"2-start", "Unable to subtract symbol start from value 2 in expression '2-start'"},
        {"start+next", "Unable to add symbol next to symbol start in expression 'start+next'"},
        {"buf-start", "Unable to subtract symbol start from symbol buf, different sections in "
                      "expression 'buf-start'"},
        {"ext-start", "Unable to subtract symbol start from symbol ext, different linkage in "
                      "expression 'ext-start'"},
        {"ext-ext2", "Unable to subtract symbol ext2 from symbol ext, both are external references "
                     "in expression 'ext-ext2'"},
        {"undef-start", "Unable to use symbol undef in expression 'undef-start'"},
        {"start*2", "operator * cannot be used with symbol start in expression 'start*2'"},
        {"-start", "operator - cannot be used with symbol start in expression '-start'"},
        {"1+", "Operator + must have a right operand in expression '1+'"},
        {"5-", "Operator - must have a right operand in expression '5-'"},
        {"()", "Operator '(' must have a left operand in expression '()'"},
        {"*2", "Operator * must have a left operand in expression '*2'"},
        {"start<<", "Operator << must have a right operand in expression 'start<<'"},
        {"-", "Operator - must have a right operand in expression '-'"},
        {"~", "Operator ~ must have a right operand in expression '~'"},
        {"K/0", "Divide by zero in expression 'K/0'"},
        {"missing+1", "Label missing not defined in expression 'missing+1'"},
        {"(1", "Unmatched open parentheses in expression '(1'"},
    };
    for (const auto& [text, message] : cases) {
        // Both outputs start as nonzero markers, so each refusal must reset them to nullptr and 0.
        // The pointer 1 is only compared, never dereferenced.
        CAsmSymbol* symbol = reinterpret_cast<CAsmSymbol*>(1);
        uint32_t constant = 99;
        EXPECT_FALSE(m_context.Evaluate(text, symbol, constant)) << text;
        EXPECT_EQ(m_context.GetError(), message) << text;
        EXPECT_EQ(symbol, nullptr) << text;
        EXPECT_EQ(constant, 0u) << text;
    }
}

TEST_F(RelocatableTest, ConstantEvaluationThroughTheContextMessagesAsTheyAre) {
    uint32_t value = 7;
    EXPECT_TRUE(m_context.EvaluateConstant("K*K", value));
    EXPECT_EQ(value, 16u);
    // Through the context, a label in a constant expression is reported as not defined, unlike the
    // token array's not-constant text, and the value is reset to 0.
    EXPECT_FALSE(m_context.EvaluateConstant("start", value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(m_context.GetError(), "Symbol start not defined");
}

} // namespace
