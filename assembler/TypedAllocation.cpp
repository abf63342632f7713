/*
 * Turns an allocation argument into a byte size and a type text. A plain expression is evaluated
 * as a byte count. A quoted type is fed one character at a time to Step, a small state machine
 * whose letter handlers append to m_typeText and multiply m_size. Each Parse resets all parse
 * state first, so one object serves many arguments, and failures leave their text in m_error for
 * GetError. Array counts are evaluated as constant expressions through the context and written
 * back in decimal.
 */
#include "assembler/TypedAllocation.h"

#include "assembler/ValueFit.h"

#include "assembler/AsmContext.h"
#include "platform/Format.h"

namespace {

constexpr int kMaxNestingLevels = 2;
constexpr uint64_t kSizeCeiling = 0xFFFFFFFFu;

uint32_t CappedSize(uint64_t size) {
    return uint32_t(size > kSizeCeiling ? kSizeCeiling : size);
}

} // namespace

CTypedAllocation::CTypedAllocation(CAsmContext* context) : m_context(context) {}

bool CTypedAllocation::Parse(const std::string* argument, std::string& typeText, uint32_t& size) {
    // No argument means one byte of type b, and that is not an error.
    if (!argument) {
        typeText = "b";
        size = 1;
        return true;
    }
    return Parse(std::string_view(*argument), typeText, size);
}

bool CTypedAllocation::Parse(std::string_view argument, std::string& typeText, uint32_t& size) {
    typeText.clear();
    size = 0;
    m_typeText.clear();
    m_countText.clear();
    m_detail.clear();
    m_size = 1;
    m_state = Start;
    m_done = false;
    m_pointerLevels = 0;
    m_arrayLevels = 0;
    // An empty argument fills in the one-byte default but still fails.
    if (argument.empty()) {
        typeText = "b";
        size = 1;
        m_error.Set("Unable to use an empty allocation string");
        return false;
    }
    // Only a leading double quote selects a type; anything else is an expression.
    const bool ok = argument[0] == '"' ? ParseType(argument) : ParseByteCount(argument);
    if (!ok)
        return false;
    typeText = m_typeText;
    size = CappedSize(m_size);
    return true;
}

bool CTypedAllocation::IsWordAccessed(std::string_view typeText) {
    std::size_t at = 0;
    // Skips each leading array prefix through its ']': "a[3]a[2]w" reaches 'w' and gives true,
    // "a[10]b" reaches 'b' and gives false; arrays alone or an unclosed bracket give false.
    while (at < typeText.size() && typeText[at] == 'a') {
        const std::size_t close = typeText.find(']', at);
        if (close == std::string_view::npos)
            return false;
        at = close + 1;
    }
    if (at >= typeText.size())
        return false;
    switch (typeText[at]) {
    case 'b':
    case 'c':
    case 's':
    case 'z':
        return false;
    default:
        return true;
    }
}

bool CTypedAllocation::ParseByteCount(std::string_view argument) {
    uint32_t count = 0;
    ValueTrace trace;
    const bool evaluated = m_context->EvaluateConstant(std::string(argument), count, &trace);
    // With 32 bits only a cut beyond 32 bits is reported, and it is reported even when the
    // evaluation failed.
    WarnIfTruncated(argument, count, trace, 32);
    if (!evaluated)
        return platform::RelayError(m_error, *m_context);
    switch (count) {
    case 1:
        m_typeText = "b";
        break;
    case 2:
        m_typeText = "w";
        break;
    case 4:
        m_typeText = "d";
        break;
    default:
        // Other counts become a byte array: 10 gives "a[10]b" and size 10, and 0 gives "a[0]b" and
        // size 0.
        m_typeText = platform::Format("%c[%lu]%c", 'a', static_cast<unsigned long>(count), 'b');
        break;
    }
    m_size = count;
    return true;
}

bool CTypedAllocation::ParseType(std::string_view argument) {
    std::size_t used = 0;
    while (used < argument.size() && !m_done)
        Step(argument[used++]);
    // StepError also sets m_done while m_state stays short of Done, so its detail falls through to
    // the message below.
    if (!m_done)
        m_detail = "unexpected end of argument while parsing type";
    else if (m_state == Done && used < argument.size())
        // Text after the closing quote would otherwise be dropped unseen.
        m_detail = "unexpected character(s) following type argument";
    else if (m_state == Done)
        return true;
    m_error.Set(platform::Format("Error parsing %.*s: %s", int(argument.size()), argument.data(),
                                 m_detail.c_str()));
    return false;
}

bool CTypedAllocation::StepError(std::string detail) {
    m_detail = std::move(detail);
    m_done = true;
    return false;
}

void CTypedAllocation::Multiply(uint64_t factor) {
    m_size = m_size * factor;
    // The size is held at 2^32 so it still reads as too large. Factors are at most 2^32 - 1, so
    // the next product stays below 2^64, and CappedSize turns 2^32 into 0xFFFFFFFF.
    if (m_size > kSizeCeiling)
        m_size = kSizeCeiling + 1;
}

bool CTypedAllocation::Step(char c) {
    switch (m_state) {
    case Start:
        if (c != '"')
            return StepError("type arguments must be enclosed in double quotes");
        m_state = Element;
        return true;
    // Example "a[2]a[3]w": each array multiplies by its count and the element by its width, 2 * 3
    // * 2 = 12 bytes.
    case Element:
        switch (c) {
        case 'b':
        case 'c':
        case 's':
        case 'z':
        case 'i':
        case 't':
        case 'w':
        case 'd':
        case 'n':
        case 'q':
            return ElementLetter(c);
        // p leaves the state at Element, so the pointed-to type follows it.
        case 'p':
            return PointerLetter();
        case 'a':
            return ArrayLetter();
        case '"':
            return StepError("missing type in type argument");
        default:
            return StepError(platform::Format("unexpected character %c", c));
        }
    case Closing:
        if (c != '"')
            return StepError("type arguments must be enclosed in double quotes");
        m_state = Done;
        m_done = true;
        return true;
    case ArrayOpen:
        if (c == '[') {
            m_typeText.push_back(c);
            m_countText.clear();
            m_state = ArrayCount;
            return true;
        }
        if (c == '"')
            return StepError("unexpected '\"' in array specification");
        return StepError("array sizes must be enclosed between '[' and ']'");
    case ArrayCount:
        if (c == ']')
            return CloseArrayCount();
        if (c == '"')
            return StepError("unexpected '\"' in array size specification");
        m_countText.push_back(c);
        return true;
    case Done:
        break;
    }
    // Reached only in state Done, which takes no more characters.
    return false;
}

bool CTypedAllocation::ElementLetter(char c) {
    m_typeText.push_back(c);
    // Inside a pointer the element adds nothing because the pointer's two bytes were already
    // counted: "pq" is 2 bytes.
    if (m_pointerLevels == 0) {
        switch (c) {
        case 'i':
        case 't':
        case 'w':
            Multiply(2);
            break;
        case 'd':
        case 'n':
            Multiply(4);
            break;
        case 'q':
            Multiply(8);
            break;
        default:
            break;
        }
    }
    m_state = Closing;
    return true;
}

bool CTypedAllocation::PointerLetter() {
    m_typeText.push_back('p');
    // Only the outermost pointer counts, so "ppw" is 2 bytes; a third p fails.
    if (m_pointerLevels == 0)
        Multiply(2);
    if (++m_pointerLevels > kMaxNestingLevels)
        return StepError("too many pointer nesting levels, 2 max");
    return true;
}

bool CTypedAllocation::ArrayLetter() {
    m_typeText.push_back('a');
    // A third array level fails.
    if (++m_arrayLevels > kMaxNestingLevels)
        return StepError("too many array nesting levels, 2 max");
    m_state = ArrayOpen;
    return true;
}

bool CTypedAllocation::CloseArrayCount() {
    uint32_t count = 0;
    ValueTrace trace;
    const bool evaluated = m_context->EvaluateConstant(m_countText, count, &trace);
    WarnIfTruncated(m_countText, count, trace, 32);
    if (!evaluated)
        return StepError(m_context->GetError());
    // An array after a pointer belongs to the pointed-to type and adds no size: "a[4]pa[10]b" is 8
    // bytes.
    if (m_pointerLevels == 0)
        Multiply(count);
    // The count is written as its value, so "a[LIMIT*2]b" with LIMIT 10 becomes "a[20]b".
    m_typeText.append(platform::Format("%lu]", static_cast<unsigned long>(count)));
    m_state = Element;
    return true;
}
