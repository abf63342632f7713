#include "assembler/OperandList.h"

#include "platform/Format.h"

namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// The list ends at the text's end, or at a NUL as at the end of a C string;
// anything behind a NUL is refused.
bool COperandList::Split(std::string_view text) {
    m_count = 0;
    if (text.empty())
        return true;
    std::size_t end = 0;
    if (!SplitUpTo(text, end))
        return false;
    if (end != text.size())
        return Fail("Unexpected operand characters, contact program vendor");
    return true;
}

bool COperandList::FailTooLong() {
    return Fail(platform::Format("Exceeded maximum operand size of %d characters",
                                 int(kMaxOperandLength)));
}

// Each operand is found with one scan for its end. Blanks before an operand
// are skipped; an operand that begins with a double quote runs to the next
// double quote, commas included, and what follows it up to the next comma is
// kept without its blanks; any other operand runs to the next comma and
// loses its trailing blanks. The length limit counts the characters kept,
// blanks dropped behind a quoted text excepted, and is tested before each
// further character, as the operand is read from left to right.
bool COperandList::SplitUpTo(std::string_view text, std::size_t& end) {
    const std::size_t size = text.size();
    const auto atEnd = [&](std::size_t position) {
        return position == size || text[position] == '\0';
    };
    std::size_t position = 0;
    for (;;) {
        while (!atEnd(position) && IsSpaceOrTab(text[position]))
            ++position;
        if (atEnd(position))
            return Fail("Zero-length operands not allowed");
        if (text[position] == ',')
            return Fail("Unexpected comma while searching for operand");
        const std::size_t start = position;
        std::size_t next = start + 1;
        if (text[start] != '"') {
            while (!atEnd(next) && text[next] != ',')
                ++next;
            if (next - start > kMaxOperandLength)
                return FailTooLong();
            if (m_count == kMaxOperands)
                return Fail("Too many operands");
            std::size_t last = next;
            while (IsSpaceOrTab(text[last - 1]))
                --last;
            m_operands[std::size_t(m_count++)].assign(text, start, last - start);
        } else {
            std::size_t close = next;
            while (!atEnd(close) && text[close] != '"')
                ++close;
            if (atEnd(close))
                return close - start > kMaxOperandLength
                           ? FailTooLong()
                           : Fail("Unexpected end of operand list while searching for "
                                  "trailing quote");
            // Behind the closing quote blanks are dropped, whatever follows.
            std::size_t kept = close + 1 - start;
            if (kept > kMaxOperandLength)
                return FailTooLong();
            for (next = close + 1; !atEnd(next) && text[next] != ','; ++next) {
                if (kept >= kMaxOperandLength)
                    return FailTooLong();
                if (!IsSpaceOrTab(text[next]))
                    ++kept;
            }
            if (m_count == kMaxOperands)
                return Fail("Too many operands");
            std::string& operand = m_operands[std::size_t(m_count++)];
            operand.assign(text, start, close + 1 - start);
            for (std::size_t i = close + 1; i < next; ++i)
                if (!IsSpaceOrTab(text[i]))
                    operand.push_back(text[i]);
        }
        if (atEnd(next)) {
            end = next;
            return true;
        }
        position = next + 1;
    }
}

const std::string& COperandList::GetOperand(int index) const {
    static const std::string empty;
    if (index < 0 || index >= m_count)
        return empty;
    return m_operands[std::size_t(index)];
}

bool COperandList::Fail(const std::string& message) {
    m_error.Set(message);
    return false;
}
