#pragma once
// Expressions: a character-driven tokenizer, an operator tree built by
// precedence, and two evaluations over it, all in 32-bit unsigned
// arithmetic:
//   constant     = Tokenize, EvaluateConstant (every name a constant);
//   relocatable  = Tokenize, SubstituteConstants, BindLabels, Reduce (the
//                  result may carry one label or external symbol).
// Precedence, tightest first: unary - ~ ! | * / % | + - | << >> |
// < <= > >= | == = != <> | & | ^ | "|". Equal precedence groups from the
// left. Evaluation walks the tree without recursion, so nesting depth is
// bounded only by the text.
//
// One array is meant to be kept and reused: its storage is kept between
// expressions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/ExpressionToken.h"
#include "platform/ErrorText.h"

class CArrayAsmSymbol;
class CAsmSymbol;

class CArrayExpressionToken {
public:
    // A token holds at most this many characters.
    static constexpr std::size_t kMaxTokenLength = 1023;

    CArrayExpressionToken();

    // Keeps the text, tokenises it, classifies the tokens, builds the tree
    // and checks the parentheses.
    [[nodiscard]] bool Tokenize(std::string_view text);
    // Every name must be a constant of the list; value is the tree's value.
    // Messages are returned as they are. An operator without the operands it
    // needs is refused ("Operator + must have a right operand"), as in a
    // reduction: a missing operand never counts as 0.
    // trace (when given) receives the value as written and the number or
    // part beyond 32 bits that was cut on the way to it (or, on failure, to
    // the step that failed), with its place in the text.
    [[nodiscard]] bool EvaluateConstant(const CArrayAsmSymbol* constants, uint32_t& value,
                                        ValueTrace* trace = nullptr);
    // Every name that is a constant becomes a number token.
    void SubstituteConstants(const CArrayAsmSymbol* constants);
    // Every remaining name must be a label-list symbol ("Label %s not
    // defined"); the token then carries it and its value.
    [[nodiscard]] bool BindLabels(const CArrayAsmSymbol* labels);
    // Reduces the tree to one operand by the symbol rules. Failures read
    // "%s in expression '%s'".
    [[nodiscard]] bool Reduce(CAsmSymbol*& symbol, uint32_t& value, ValueTrace* trace = nullptr);

    // Copies the last-error text and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void RemoveAll();

    int GetSize() const { return int(m_tokens.size()); }
    const CExpressionToken& GetAt(int index) const { return m_tokens[std::size_t(index)]; }
    const std::string& GetExpression() const { return m_expression; }

private:
    enum class State { Start, Name, Number, Bang, Less, Greater, Equals };

    bool Fail(std::string message);
    [[nodiscard]] bool FeedCharacter(char c);
    [[nodiscard]] bool FeedStart(char c);
    [[nodiscard]] bool FeedOperator(char c);
    [[nodiscard]] bool FeedPendingOperator(char c);
    [[nodiscard]] bool AddToToken(char c);
    [[nodiscard]] bool EndName();
    [[nodiscard]] bool EndNumber();
    void AppendToken(int tokenClass, std::string_view text);
    static bool IsOperatorCharacter(char c);

    void ClassifyTokens();
    [[nodiscard]] bool BuildTree();
    [[nodiscard]] bool AttachClose(int close);
    [[nodiscard]] bool AttachToken(int token);
    void InsertOperator(int op);
    void ReplaceChild(int parent, int oldChild, int newChild);
    [[nodiscard]] bool CheckParentheses();
    void CollectPostOrder();

    [[nodiscard]] static bool Compute(int tokenClass, uint32_t left, uint32_t right,
                                      uint32_t& result);
    // The exact value of an operation's result, from its operands' exact
    // values and the 32-bit result.
    [[nodiscard]] static ExactValue ComputeExact(int tokenClass, const ExactValue& left,
                                                 const ExactValue& right, uint32_t rightValue,
                                                 uint32_t result);
    uint32_t OperandValue(int index) const;
    ExactValue OperandExact(int index) const;
    // "Operator %s must have a left operand" (or "... a right operand")
    // when node lacks an operand it needs; "" otherwise.
    static std::string MissingOperandMessage(const CExpressionToken& node);
    // The node below node where a value beyond 32 bits was cut: down through
    // the first operand beyond 32 bits until no operand is; node itself when
    // none of its operands is.
    int FindCutNode(int node) const;
    // The first and the last token of node's subtree, in the text's order.
    int FirstTokenOf(int node) const;
    int LastTokenOf(int node) const;
    // The cut at node, with the place of its subtree in the expression.
    ValueCut DescribeCut(int node) const;
    // What trace receives: the value of node (the root, or the step that
    // failed) and the cut on the way to it.
    void TraceResult(int node, bool failed, ValueTrace* trace) const;
    // A node's result: its 32 bits and its exact value.
    void SetResult(CExpressionToken& node, uint32_t result);
    [[nodiscard]] bool ReduceNode(CExpressionToken& node);
    [[nodiscard]] bool ReduceAdd(CExpressionToken& node);
    [[nodiscard]] bool ReduceSubtract(CExpressionToken& node);
    bool FailReduce(CExpressionToken& node, std::string message);

    std::vector<CExpressionToken> m_tokens;
    State m_state = State::Start;
    platform::ErrorText m_error;
    std::string m_token;
    int m_root = CExpressionToken::kNone;
    int m_current = CExpressionToken::kNone;
    std::string m_expression;
    std::vector<int> m_order; // post-order of the tree, reused
    std::vector<int> m_stack; // working storage of CollectPostOrder
};
