/*
 * Turns an expression's text into a tree of tokens and evaluates it in wrapping 32-bit unsigned
 * arithmetic, keeping an exact 64-bit value alongside. Tokenize runs a character state machine
 * that appends tokens to m_tokens, marks unary minus, links the tokens by index into an operator
 * tree (m_parent, m_left, m_right) by precedence, and checks parentheses. EvaluateConstant, or
 * SubstituteConstants, BindLabels and Reduce in that order, then walk the tree in post-order so
 * each operator sees finished operands. Failures go to m_error through Fail, and an optional
 * ValueTrace reports where a value went beyond 32 bits.
 */
#include "assembler/ArrayExpressionToken.h"

#include <algorithm>
#include <utility>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/AsmSymbol.h"
#include "assembler/AsmSyntax.h"
#include "platform/Format.h"

namespace {

// Shorthand for the index that means no token in root, current and child links.
constexpr int kNone = CExpressionToken::kNone;

// Class of a character that is a whole token by itself; 0 for anything else, including ! < > =,
// which may begin a two-character operator and go through the pending states instead.
int SingleCharacterClass(char c) {
    switch (c) {
    case '(':
        return kTokenOpen;
    case ')':
        return kTokenClose;
    case '+':
        return kTokenPlus;
    case '-':
        return kTokenMinus;
    case '~':
        return kTokenInvert;
    case '*':
        return kTokenMultiply;
    case '/':
        return kTokenDivide;
    case '%':
        return kTokenModulo;
    case '&':
        return kTokenAnd;
    case '^':
        return kTokenXor;
    case '|':
        return kTokenOr;
    default:
        return 0;
    }
}

// Relies on the numeric order of the token classes: every class from kTokenPlus to kTokenOr counts
// as one after which a "-" negates.
bool MakesUnaryMinus(int previousClass) {
    // An opening parenthesis also makes a following "-" unary, so that a
    // parenthesised negative value such as (-1) can be written.
    return previousClass == kTokenOpen ||
           (previousClass >= kTokenPlus && previousClass <= kTokenOr);
}

} // namespace

CArrayExpressionToken::CArrayExpressionToken() {
    // Room for the longest token AddToToken allows plus one, so building a token never grows the
    // string.
    m_token.reserve(kMaxTokenLength + 1);
}

// Stores the message and returns false, so callers can end with return Fail(...).
bool CArrayExpressionToken::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

// clear keeps the vectors' capacity, so a reused array does not reallocate; m_expression and
// m_order are overwritten later by Tokenize and CollectPostOrder instead.
void CArrayExpressionToken::RemoveAll() {
    m_tokens.clear();
    m_root = kNone;
    m_current = kNone;
    m_state = State::Start;
    m_token.clear();
}

// ---------------------------------------------------------------------------
// Tokenizer

bool CArrayExpressionToken::IsOperatorCharacter(char c) {
    return SingleCharacterClass(c) != 0 || c == '!' || c == '<' || c == '>' || c == '=';
}

// Each stage stops at its first failure with m_error set; tokens built up to that point stay in
// m_tokens.
bool CArrayExpressionToken::Tokenize(std::string_view text) {
    RemoveAll();
    // The text ends at its first NUL, as the C string it stands for would.
    const std::size_t end = text.find('\0');
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    m_expression.assign(text);
    for (char c : text) {
        if (!FeedCharacter(c))
            return false;
    }
    // A final NUL flushes whatever is in progress: it ends a pending name or number, emits a
    // pending one-character operator, and is otherwise skipped like a blank.
    if (!FeedCharacter('\0'))
        return false;
    // Classification needs the whole list, since whether "-" is unary depends on the token before
    // it.
    ClassifyTokens();
    return BuildTree() && CheckParentheses();
}

bool CArrayExpressionToken::FeedCharacter(char c) {
    switch (m_state) {
    case State::Start:
        return FeedStart(c);
    case State::Name:
        if (CAsmSyntax::IsNameChar(c))
            return AddToToken(c);
        if (c == '\0' || CAsmSyntax::IsBlank(c))
            return EndName();
        // An operator directly after a name ends it without a blank, as in a+1.
        if (IsOperatorCharacter(c))
            return EndName() && FeedOperator(c);
        // Any other character falls through to the shared unrecognized-character failure.
        break;
    case State::Number:
        if (CAsmSyntax::IsHexDigit(c))
            return AddToToken(c);
        // A suffix character closes the number at once, so whatever follows starts a new token.
        if (CAsmSyntax::IsNumberSuffix(c))
            return AddToToken(c) && EndNumber();
        if (c == '\0' || CAsmSyntax::IsBlank(c))
            return EndNumber();
        if (IsOperatorCharacter(c))
            return EndNumber() && FeedOperator(c);
        break;
    case State::Bang:
    case State::Less:
    case State::Greater:
    case State::Equals:
        // The character after !, <, > or = decides between a two-character and a one-character
        // operator.
        return FeedPendingOperator(c);
    }
    return Fail(platform::Format("Unrecognized character %c in expression", c));
}

bool CArrayExpressionToken::FeedStart(char c) {
    if (c == '\0' || CAsmSyntax::IsBlank(c))
        return true;
    if (CAsmSyntax::IsNameStart(c)) {
        m_state = State::Name;
        return AddToToken(c);
    }
    if (CAsmSyntax::IsDigit(c)) {
        m_state = State::Number;
        return AddToToken(c);
    }
    if (IsOperatorCharacter(c))
        return FeedOperator(c);
    return Fail(platform::Format("Unrecognized character %c in expression", c));
}

bool CArrayExpressionToken::FeedOperator(char c) {
    // Start is set first, so every one-character operator leaves the machine ready for a new
    // token.
    m_state = State::Start;
    switch (c) {
    case '!':
        m_state = State::Bang;
        return true;
    case '<':
        m_state = State::Less;
        return true;
    case '>':
        m_state = State::Greater;
        return true;
    case '=':
        m_state = State::Equals;
        return true;
    default:
        break;
    }
    const char text[2] = {c, '\0'};
    AppendToken(SingleCharacterClass(c), std::string_view(text, 1));
    return true;
}

// For "<=" the Less state meets '=' and a single kTokenLessEqual is added; for "<3" no pair
// matches, so "<" is added alone and '3' is fed again from Start, where it begins a number. "<>"
// and "!=" give the same class.
bool CArrayExpressionToken::FeedPendingOperator(char c) {
    const State pending = m_state;
    m_state = State::Start;
    struct Pair {
        State state;
        char second;
        int tokenClass;
        const char* text;
    };
    static constexpr Pair kPairs[] = {
        {State::Bang, '=', kTokenNotEqual, "!="},
        {State::Less, '<', kTokenShiftLeft, "<<"},
        {State::Less, '=', kTokenLessEqual, "<="},
        {State::Less, '>', kTokenNotEqual, "<>"},
        {State::Greater, '=', kTokenGreaterEqual, ">="},
        {State::Greater, '>', kTokenShiftRight, ">>"},
        {State::Equals, '=', kTokenEqual, "=="},
    };
    for (const Pair& pair : kPairs) {
        if (pair.state == pending && pair.second == c) {
            AppendToken(pair.tokenClass, pair.text);
            return true;
        }
    }
    // No pair matched: the pending character becomes a token of its own; a lone "=" falls to the
    // default and is kTokenEqual, like "==".
    switch (pending) {
    case State::Bang:
        AppendToken(kTokenNot, "!");
        break;
    case State::Less:
        AppendToken(kTokenLess, "<");
        break;
    case State::Greater:
        AppendToken(kTokenGreater, ">");
        break;
    default:
        AppendToken(kTokenEqual, "=");
        break;
    }
    // The state is already Start, so c is handled as the first character of a new token; a NUL
    // here is skipped.
    return FeedStart(c);
}

bool CArrayExpressionToken::AddToToken(char c) {
    // At most kMaxTokenLength characters are kept; the message reports kMaxTokenLength + 1, which
    // is 1024 for the limit of 1023.
    if (m_token.size() >= kMaxTokenLength)
        return Fail(platform::Format("Maximum expression token size of %d exceeded",
                                     int(kMaxTokenLength + 1)));
    m_token.push_back(c);
    return true;
}

bool CArrayExpressionToken::EndName() {
    AppendToken(kTokenName, m_token);
    m_token.clear();
    m_state = State::Start;
    return true;
}

// The token is appended with whatever value ParseNumber left before the parse result is checked,
// so a bad number still appears in m_tokens; the error text is taken from CAsmSyntax::GetError.
bool CArrayExpressionToken::EndNumber() {
    CAsmSyntax syntax;
    uint32_t value = 0;
    ExactValue exact;
    const bool parsed = syntax.ParseNumber(m_token, value, exact);
    AppendToken(kTokenNumber, m_token);
    m_tokens.back().SetValue(value, exact);
    m_token.clear();
    m_state = State::Start;
    if (!parsed)
        return Fail(CAsmSyntax::GetError());
    return true;
}

void CArrayExpressionToken::AppendToken(int tokenClass, std::string_view text) {
    m_tokens.emplace_back(tokenClass, text);
}

// ---------------------------------------------------------------------------
// Tree

void CArrayExpressionToken::ClassifyTokens() {
    int previousClass = 0;
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        CExpressionToken& token = m_tokens[i];
        int tokenClass = token.GetClass();
        // The first token, or a "-" after "(" or an operator class, has no left operand and
        // becomes kTokenNegate; previousClass holds the class after this rewrite.
        if (tokenClass == kTokenMinus && (i == 0 || MakesUnaryMinus(previousClass)))
            tokenClass = kTokenNegate;
        token.Classify(tokenClass);
        previousClass = tokenClass;
    }
}

// Token 0 starts as both root and current node; each later token hangs below m_current or is
// inserted above it, so the root can move and is found at the end.
bool CArrayExpressionToken::BuildTree() {
    if (m_tokens.empty())
        return Fail("Unrecognized null expression");
    // A close parenthesis with nothing before it can match nothing.
    if (m_tokens.front().GetClass() == kTokenClose)
        return Fail("Unmatched close parentheses");
    m_root = 0;
    m_current = 0;
    // m_current is the node the next token attaches to: the last operand, operator or closed
    // parenthesis placed.
    for (int t = 1; t < GetSize(); ++t) {
        const bool attached =
            m_tokens[std::size_t(t)].GetClass() == kTokenClose ? AttachClose(t) : AttachToken(t);
        if (!attached)
            return false;
    }
    // All tokens are linked into one tree, so climbing parents from token 0 reaches the root; for
    // 1*2+3 it climbs from 1 to * and stops at +.
    int root = 0;
    while (m_tokens[std::size_t(root)].m_parent != kNone)
        root = m_tokens[std::size_t(root)].m_parent;
    m_root = root;
    return true;
}

// Walks up from the current node to the nearest "(" still without its ")"; the ")" becomes its
// right child and the "(" becomes current, so the group then stands where an operand would and
// only a binary operator may follow it.
bool CArrayExpressionToken::AttachClose(int close) {
    for (int n = m_current; n != kNone; n = m_tokens[std::size_t(n)].m_parent) {
        CExpressionToken& node = m_tokens[std::size_t(n)];
        if (node.GetClass() == kTokenOpen && node.m_right == kNone) {
            node.m_right = close;
            m_tokens[std::size_t(close)].m_parent = n;
            m_current = n;
            return true;
        }
    }
    return Fail("Unmatched close parentheses");
}

// A binary operator after an operand or a finished group is inserted above current; any other
// token fills the next free slot of current: the left child of an unclosed "(" or the right child
// of an operator.
bool CArrayExpressionToken::AttachToken(int t) {
    CExpressionToken& token = m_tokens[std::size_t(t)];
    CExpressionToken& current = m_tokens[std::size_t(m_current)];
    const auto syntaxError = [&] {
        return Fail(platform::Format("Expression syntax error near %s", token.GetText().c_str()));
    };
    // After an operand only a binary operator can follow, so 1 2 fails at 2.
    if (current.GetRole() == kRoleOperand) {
        if (!token.IsBinaryOperator())
            return syntaxError();
        InsertOperator(t);
        return true;
    }
    const bool closedParenthesis = current.GetClass() == kTokenOpen && current.m_right != kNone;
    if (token.IsBinaryOperator()) {
        // A binary operator after another operator or an unclosed "(", as in 1+*2, is refused; a
        // binary operator as token 0 is never checked here and is caught at evaluation as a
        // missing left operand.
        if (!closedParenthesis)
            return syntaxError();
        InsertOperator(t);
        return true;
    }
    // Something that is no operator directly after a closed parenthesis, as
    // in "(1)2", has no place in the tree.
    if (closedParenthesis)
        return syntaxError();
    if (current.GetClass() == kTokenOpen) {
        current.m_left = t;
    } else {
        if (current.m_right != kNone)
            return syntaxError();
        current.m_right = t;
    }
    // The new token becomes current, so the next token attaches below or after it.
    token.m_parent = m_current;
    m_current = t;
    return true;
}

// Whichever child of parent is not oldChild on the left is taken to be the right one and replaced.
void CArrayExpressionToken::ReplaceChild(int parent, int oldChild, int newChild) {
    CExpressionToken& node = m_tokens[std::size_t(parent)];
    if (node.m_left == oldChild)
        node.m_left = newChild;
    else
        node.m_right = newChild;
}

// Puts op above the current node with that node as op's left operand, then rotates op upward.
// Worked for 1*2+3: + first goes in as *'s right child above 2; * binds tighter, so + climbs: 2
// returns to *'s right, * becomes +'s left, + takes *'s place, and 3 then fills +'s right.
void CArrayExpressionToken::InsertOperator(int op) {
    const int below = m_current;
    const int above = m_tokens[std::size_t(below)].m_parent;
    CExpressionToken& inserted = m_tokens[std::size_t(op)];
    if (above != kNone)
        ReplaceChild(above, below, op);
    inserted.m_parent = above;
    inserted.m_left = below;
    m_tokens[std::size_t(below)].m_parent = op;
    // op stays current through the climb, so its still empty right slot is filled by the next
    // token.
    m_current = op;

    // Climb over every operator that binds as tight or tighter, so that
    // equal precedence groups from the left; a parenthesis stops the climb.
    while (inserted.m_parent != kNone &&
           m_tokens[std::size_t(inserted.m_parent)].GetPrecedence() <= inserted.GetPrecedence()) {
        // A smaller GetPrecedence binds tighter: in 1+2*3 the parent + fails the <= test against
        // *, so * stays below +. Each rotation moves op's left operand to the parent's right,
        // makes the parent op's left, and puts op under the grandparent.
        const int parent = inserted.m_parent;
        CExpressionToken& parentNode = m_tokens[std::size_t(parent)];
        const int grandParent = parentNode.m_parent;
        const int formerLeft = inserted.m_left;
        parentNode.m_right = formerLeft;
        if (formerLeft != kNone)
            m_tokens[std::size_t(formerLeft)].m_parent = parent;
        inserted.m_left = parent;
        parentNode.m_parent = op;
        inserted.m_parent = grandParent;
        if (grandParent != kNone)
            ReplaceChild(grandParent, parent, op);
    }
}

// Runs after the whole tree is built, since any later ")" may close a given "(".
bool CArrayExpressionToken::CheckParentheses() {
    for (const CExpressionToken& token : m_tokens) {
        if (token.GetClass() == kTokenOpen && token.m_right == kNone)
            return Fail("Unmatched open parentheses");
    }
    return true;
}

void CArrayExpressionToken::CollectPostOrder() {
    // Node, right, left taken from a stack and then reversed gives left,
    // right, node: the order in which a recursive walk would finish them.
    m_order.clear();
    // An empty tree leaves m_order empty.
    if (m_root == kNone)
        return;
    std::vector<int>& stack = m_stack;
    stack.clear();
    stack.push_back(m_root);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        m_order.push_back(n);
        const CExpressionToken& node = m_tokens[std::size_t(n)];
        if (node.m_left != kNone)
            stack.push_back(node.m_left);
        if (node.m_right != kNone)
            stack.push_back(node.m_right);
    }
    std::reverse(m_order.begin(), m_order.end());
}

// ---------------------------------------------------------------------------
// Evaluation

uint32_t CArrayExpressionToken::OperandValue(int index) const {
    // A missing operand reads as 0; unary operators have no left operand, and Compute uses only
    // the right one for them.
    return index == kNone ? 0 : m_tokens[std::size_t(index)].GetValue();
}

ExactValue CArrayExpressionToken::OperandExact(int index) const {
    return index == kNone ? ExactValue() : m_tokens[std::size_t(index)].GetExact();
}

// Names, numbers and ")" need nothing; "(" needs its inner expression, so "()" fails; a binary
// operator needs a left operand, as a leading "* 2" lacks; every other operator needs a right one,
// as a trailing "1 +" lacks.
std::string CArrayExpressionToken::MissingOperandMessage(const CExpressionToken& node) {
    switch (node.GetClass()) {
    case kTokenName:
    case kTokenNumber:
    case kTokenClose:
        return std::string();
    case kTokenOpen:
        return node.m_left == kNone ? std::string("Operator '(' must have a left operand")
                                    : std::string();
    default:
        break;
    }
    if (node.IsBinaryOperator() && node.m_left == kNone)
        return platform::Format("Operator %s must have a left operand", node.GetText().c_str());
    if (node.m_right == kNone)
        return platform::Format("Operator %s must have a right operand", node.GetText().c_str());
    return std::string();
}

// Left is checked before right. For 65536*65536/2 the quotient's left operand, the product, is
// beyond 32 bits while both factors are not, so the walk goes from / to * and stops there.
int CArrayExpressionToken::FindCutNode(int node) const {
    for (;;) {
        const CExpressionToken& at = m_tokens[std::size_t(node)];
        int beyond = kNone;
        for (const int operand : {at.m_left, at.m_right}) {
            if (operand != kNone && !FitsIn32Bits(m_tokens[std::size_t(operand)].GetExact())) {
                beyond = operand;
                break;
            }
        }
        if (beyond == kNone)
            return node;
        node = beyond;
    }
}

int CArrayExpressionToken::FirstTokenOf(int node) const {
    // Only a binary operator has something before it in its subtree.
    while (m_tokens[std::size_t(node)].IsBinaryOperator() &&
           m_tokens[std::size_t(node)].m_left != kNone)
        node = m_tokens[std::size_t(node)].m_left;
    return node;
}

// Follows right children down: operators end with their right operand and "(" with its ")"; a node
// without a right child ends its own subtree.
int CArrayExpressionToken::LastTokenOf(int node) const {
    for (;;) {
        const CExpressionToken& at = m_tokens[std::size_t(node)];
        const int tokenClass = at.GetClass();
        if (tokenClass == kTokenName || tokenClass == kTokenNumber || tokenClass == kTokenClose ||
            at.m_right == kNone)
            return node;
        node = at.m_right; // for "(" its ")"
    }
}

// Rebuilds positions by walking tokens from 0 to last and skipping blanks before each, since
// tokens keep only their text. In "  1 + 22" the whole sum starts at offset 2 and its last token
// 22 ends at 8, so the length is 6.
ValueCut CArrayExpressionToken::DescribeCut(int node) const {
    // Tokens stand in the text in their order, apart only by blanks.
    const int first = FirstTokenOf(node);
    const int last = LastTokenOf(node);
    ValueCut cut;
    std::size_t at = 0;
    for (int t = 0; t <= last; ++t) {
        while (at < m_expression.size() && CAsmSyntax::IsBlank(m_expression[at]))
            ++at;
        if (t == first)
            cut.offset = at;
        at += m_tokens[std::size_t(t)].GetText().size();
    }
    // std::min keeps the end inside the text should the token lengths add up past it.
    cut.length = std::min(at, m_expression.size()) - cut.offset;
    cut.exact = m_tokens[std::size_t(node)].GetExact();
    cut.value = m_tokens[std::size_t(node)].GetValue();
    return cut;
}

// Resets trace, records the exact value only on success, and looks for a cut when the result is
// beyond 32 bits or a step failed. For (65536*65536)/0 the failure at / reports the product as the
// cut.
void CArrayExpressionToken::TraceResult(int node, bool failed, ValueTrace* trace) const {
    if (trace == nullptr)
        return;
    *trace = ValueTrace();
    const CExpressionToken& result = m_tokens[std::size_t(node)];
    if (!failed) {
        trace->exact = result.GetExact();
        // A result that is what was written lost nothing on the way, even
        // where a step went beyond 32 bits and came back.
        if (FitsIn32Bits(result.GetExact()))
            return;
    }
    const int cut = FindCutNode(node);
    // A step that failed has no value of its own to blame.
    if (failed && cut == node)
        return;
    trace->cut = DescribeCut(cut);
}

// Repeats the operation on the operands' 64-bit exact values; the builtins report signed 64-bit
// overflow, and a left shift is a multiply, so 3<<4 is taken as 3*16. Bitwise operators cannot
// overflow.
ExactValue CArrayExpressionToken::ComputeExact(int tokenClass, const ExactValue& left,
                                               const ExactValue& right, uint32_t rightValue,
                                               uint32_t result) {
    ExactValue out;
    const int64_t l = left.value;
    const int64_t r = right.value;
    bool overflow = false;
    switch (tokenClass) {
    case kTokenPlus:
        overflow = __builtin_add_overflow(l, r, &out.value);
        break;
    case kTokenMinus:
        overflow = __builtin_sub_overflow(l, r, &out.value);
        break;
    case kTokenNegate:
        overflow = __builtin_sub_overflow(int64_t(0), r, &out.value);
        break;
    case kTokenMultiply:
        overflow = __builtin_mul_overflow(l, r, &out.value);
        break;
    case kTokenShiftLeft:
        // The count is taken modulo 32, as the 32-bit shift takes it.
        overflow = __builtin_mul_overflow(l, int64_t(1) << (rightValue % 32), &out.value);
        break;
    case kTokenInvert:
        out.value = ~r;
        break;
    case kTokenAnd:
        out.value = l & r;
        break;
    case kTokenXor:
        out.value = l ^ r;
        break;
    case kTokenOr:
        out.value = l | r;
        break;
    default:
        // Quotients, remainders, right shifts and comparisons work on the 32
        // bits: they are what was written only while the operands are.
        out.value = int64_t(result);
        out.known = FitsIn32Bits(left) && FitsIn32Bits(right);
        return out;
    }
    // Known only while both operands were known and nothing overflowed, so an unknown operand
    // stays unknown through these operations.
    out.known = left.known && right.known && !overflow;
    return out;
}

// The right operand's 32-bit value is passed too, since a left shift's exact value uses its count
// modulo 32.
void CArrayExpressionToken::SetResult(CExpressionToken& node, uint32_t result) {
    node.SetValue(result, ComputeExact(node.GetClass(), OperandExact(node.m_left),
                                       OperandExact(node.m_right), OperandValue(node.m_right),
                                       result));
}

// Wrapping unsigned arithmetic; the only failure is / or % by zero. Comparisons and ! give 0 or 1.
// Shift counts are taken modulo 32, since shifting 32 bits by 32 or more is undefined in C++, so
// 1<<33 gives 2.
bool CArrayExpressionToken::Compute(int tokenClass, uint32_t left, uint32_t right,
                                    uint32_t& result) {
    switch (tokenClass) {
    case kTokenPlus:
        result = left + right;
        break;
    case kTokenMinus:
        result = left - right;
        break;
    case kTokenNegate:
        result = 0u - right;
        break;
    case kTokenInvert:
        result = ~right;
        break;
    case kTokenNot:
        result = right == 0 ? 1 : 0;
        break;
    case kTokenMultiply:
        result = left * right;
        break;
    case kTokenDivide:
    case kTokenModulo:
        if (right == 0)
            return false;
        result = tokenClass == kTokenDivide ? left / right : left % right;
        break;
    case kTokenShiftLeft:
        result = left << (right % 32);
        break;
    case kTokenShiftRight:
        result = left >> (right % 32);
        break;
    case kTokenLess:
        result = left < right;
        break;
    case kTokenLessEqual:
        result = left <= right;
        break;
    case kTokenGreater:
        result = left > right;
        break;
    case kTokenGreaterEqual:
        result = left >= right;
        break;
    case kTokenEqual:
        result = left == right;
        break;
    case kTokenNotEqual:
        result = left != right;
        break;
    case kTokenAnd:
        result = left & right;
        break;
    case kTokenXor:
        result = left ^ right;
        break;
    case kTokenOr:
        result = left | right;
        break;
    default:
        break; // operands and ")" keep their value
    }
    return true;
}

bool CArrayExpressionToken::EvaluateConstant(const CArrayAsmSymbol* constants, uint32_t& value,
                                             ValueTrace* trace) {
    // Outputs are reset first, so a failure leaves value 0 and an empty trace.
    value = 0;
    if (trace != nullptr)
        *trace = ValueTrace();
    // Every name gets its value before evaluation; the first name missing from constants, or
    // present but not a constant, fails, and with no list every name fails.
    for (CExpressionToken& token : m_tokens) {
        if (token.GetClass() != kTokenName)
            continue;
        const CAsmSymbol* symbol =
            constants != nullptr ? constants->Find(token.GetText()) : nullptr;
        if (symbol == nullptr)
            return Fail(platform::Format("Symbol %s not defined", token.GetText().c_str()));
        if (symbol->GetKind() != CAsmSymbol::kConstant)
            return Fail(platform::Format("Symbol %s is not constant", token.GetText().c_str()));
        token.SetValue(symbol->GetValue(), symbol->GetExactValue());
    }
    // m_root stays kNone after RemoveAll or an empty expression.
    if (m_root == kNone)
        return Fail("Unrecognized null expression");
    CollectPostOrder();
    for (int n : m_order) {
        CExpressionToken& node = m_tokens[std::size_t(n)];
        // Operands already hold their values, from parsing or from the loop above.
        if (node.GetRole() == kRoleOperand || node.GetClass() == kTokenClose)
            continue;
        if (std::string missing = MissingOperandMessage(node); !missing.empty()) {
            TraceResult(n, true, trace);
            return Fail(std::move(missing));
        }
        // A group takes its inner expression's value and exact value; its ")" child does not take
        // part.
        if (node.GetClass() == kTokenOpen) {
            node.SetValue(OperandValue(node.m_left), OperandExact(node.m_left));
            continue;
        }
        uint32_t result = 0;
        if (!Compute(node.GetClass(), OperandValue(node.m_left), OperandValue(node.m_right),
                     result)) {
            TraceResult(n, true, trace);
            return Fail("Divide by zero");
        }
        SetResult(node, result);
    }
    value = m_tokens[std::size_t(m_root)].GetValue();
    TraceResult(m_root, false, trace);
    return true;
}

// Names that are not constants are left for BindLabels; with no list nothing changes.
void CArrayExpressionToken::SubstituteConstants(const CArrayAsmSymbol* constants) {
    if (constants == nullptr)
        return;
    for (CExpressionToken& token : m_tokens) {
        if (token.GetClass() != kTokenName)
            continue;
        const CAsmSymbol* symbol = constants->Find(token.GetText());
        if (symbol != nullptr && symbol->GetKind() == CAsmSymbol::kConstant)
            token.MakeNumber(symbol->GetValue(), symbol->GetExactValue());
    }
}

// Run after SubstituteConstants, so only non-constant names remain; any symbol the list finds is
// accepted here, and the symbol rules are applied in Reduce.
bool CArrayExpressionToken::BindLabels(const CArrayAsmSymbol* labels) {
    for (CExpressionToken& token : m_tokens) {
        if (token.GetClass() != kTokenName)
            continue;
        CAsmSymbol* symbol = labels != nullptr ? labels->Find(token.GetText()) : nullptr;
        if (symbol == nullptr)
            return Fail(platform::Format("Label %s not defined", token.GetText().c_str()));
        token.SetSymbol(symbol);
    }
    return true;
}

// The message stays on the node; Reduce wraps it with the expression text.
bool CArrayExpressionToken::FailReduce(CExpressionToken& node, std::string message) {
    node.m_error = std::move(message);
    return false;
}

// ReduceNode has already checked for missing operands, so both children exist. Label plus number,
// in either order, keeps the label; two symbols cannot be added. The value is the 32-bit sum.
bool CArrayExpressionToken::ReduceAdd(CExpressionToken& node) {
    const CExpressionToken& left = m_tokens[std::size_t(node.m_left)];
    const CExpressionToken& right = m_tokens[std::size_t(node.m_right)];
    if (left.GetSymbol() != nullptr && right.GetSymbol() != nullptr)
        return FailReduce(node, platform::Format("Unable to add symbol %s to symbol %s",
                                                 std::string(right.GetSymbol()->GetName()).c_str(),
                                                 std::string(left.GetSymbol()->GetName()).c_str()));
    SetResult(node, left.GetValue() + right.GetValue());
    node.m_symbol = left.GetSymbol() != nullptr ? left.GetSymbol() : right.GetSymbol();
    return true;
}

bool CArrayExpressionToken::ReduceSubtract(CExpressionToken& node) {
    const CExpressionToken& left = m_tokens[std::size_t(node.m_left)];
    const CExpressionToken& right = m_tokens[std::size_t(node.m_right)];
    CAsmSymbol* const leftSymbol = left.GetSymbol();
    CAsmSymbol* const rightSymbol = right.GetSymbol();
    // The value is set and the symbol cleared before the checks, so two labels in one section give
    // a plain number.
    SetResult(node, left.GetValue() - right.GetValue());
    node.m_symbol = nullptr;
    // Two symbols: each must be a defined label or an external reference, both of the same kind,
    // not both external, and in the same section.
    if (leftSymbol != nullptr && rightSymbol != nullptr) {
        const auto usable = [](const CAsmSymbol& s) {
            return s.IsDefinedLabel() || s.GetKind() == CAsmSymbol::kExternalReference;
        };
        for (const CAsmSymbol* s : {leftSymbol, rightSymbol}) {
            if (!usable(*s))
                return FailReduce(node, platform::Format("Unable to use symbol %s",
                                                         std::string(s->GetName()).c_str()));
        }
        const std::string rightText(rightSymbol->GetName());
        const std::string leftText(leftSymbol->GetName());
        const char* rightName = rightText.c_str();
        const char* leftName = leftText.c_str();
        if (leftSymbol->IsDefinedLabel() != rightSymbol->IsDefinedLabel())
            return FailReduce(
                node,
                platform::Format("Unable to subtract symbol %s from symbol %s, different linkage",
                                 rightName, leftName));
        // Where two external symbols lie is known only to the linker, and
        // the object format cannot carry their difference.
        if (!leftSymbol->IsDefinedLabel())
            return FailReduce(
                node,
                platform::Format(
                    "Unable to subtract symbol %s from symbol %s, both are external references",
                    rightName, leftName));
        if (leftSymbol->GetSection() != rightSymbol->GetSection())
            return FailReduce(
                node,
                platform::Format("Unable to subtract symbol %s from symbol %s, different sections",
                                 rightName, leftName));
        return true;
    }
    // Number minus symbol fails; symbol minus number keeps the symbol, and number minus number
    // stays plain.
    if (rightSymbol != nullptr)
        return FailReduce(node, platform::Format("Unable to subtract symbol %s from value %s",
                                                 std::string(rightSymbol->GetName()).c_str(),
                                                 left.GetText().c_str()));
    node.m_symbol = leftSymbol;
    return true;
}

// Post-order guarantees the operands are already reduced. A "(" takes over its inner value and
// symbol and is marked as an operand.
bool CArrayExpressionToken::ReduceNode(CExpressionToken& node) {
    if (std::string missing = MissingOperandMessage(node); !missing.empty())
        return FailReduce(node, std::move(missing));
    switch (node.GetClass()) {
    case kTokenName:
    case kTokenNumber:
    case kTokenClose:
        return true;
    case kTokenOpen: {
        const CExpressionToken& inner = m_tokens[std::size_t(node.m_left)];
        node.SetValue(inner.GetValue(), inner.GetExact());
        node.m_symbol = inner.GetSymbol();
        node.m_role = kRoleOperand;
        return true;
    }
    case kTokenPlus:
        return ReduceAdd(node);
    case kTokenMinus:
        return ReduceSubtract(node);
    default:
        break;
    }
    // Every other operator refuses a symbol on either side, so label*2 fails.
    for (int operand : {node.m_left, node.m_right}) {
        if (operand == kNone)
            continue;
        const CAsmSymbol* symbol = m_tokens[std::size_t(operand)].GetSymbol();
        if (symbol != nullptr)
            return FailReduce(node, platform::Format("operator %s cannot be used with symbol %s",
                                                     node.GetText().c_str(),
                                                     std::string(symbol->GetName()).c_str()));
    }
    uint32_t result = 0;
    if (!Compute(node.GetClass(), OperandValue(node.m_left), OperandValue(node.m_right), result))
        return FailReduce(node, "Divide by zero");
    SetResult(node, result);
    node.m_symbol = nullptr;
    node.m_role = kRoleOperand;
    return true;
}

// Both outputs are reset first, so on failure symbol is null and value 0.
bool CArrayExpressionToken::Reduce(CAsmSymbol*& symbol, uint32_t& value, ValueTrace* trace) {
    symbol = nullptr;
    value = 0;
    if (trace != nullptr)
        *trace = ValueTrace();
    if (m_root == kNone)
        return Fail(platform::Format("Unrecognized null expression in expression '%s'",
                                     m_expression.c_str()));
    CollectPostOrder();
    for (int n : m_order) {
        CExpressionToken& node = m_tokens[std::size_t(n)];
        // The first node that cannot be reduced stops the walk, and the trace points at that node.
        if (!ReduceNode(node)) {
            TraceResult(n, true, trace);
            return Fail(platform::Format("%s in expression '%s'", node.m_error.c_str(),
                                         m_expression.c_str()));
        }
    }
    // The root's symbol, if any, is the only symbol the whole expression carries.
    const CExpressionToken& root = m_tokens[std::size_t(m_root)];
    symbol = root.GetSymbol();
    value = root.GetValue();
    TraceResult(m_root, false, trace);
    return true;
}
