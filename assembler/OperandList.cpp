#include "assembler/OperandList.h"

#include "platform/Format.h"

namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

void TrimBlanks(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsSpaceOrTab(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsSpaceOrTab(text[begin]))
        ++begin;
    text.erase(end);
    text.erase(0, begin);
}

} // namespace

bool COperandList::Split(std::string_view text) {
    m_count = 0;
    m_buffer.clear();
    m_state = BeforeOperand;
    if (text.empty())
        return true;
    for (char c : text)
        if (!AddCharacter(c))
            return false;
    if (!AddCharacter('\0'))
        return false;
    for (int i = 0; i < m_count; ++i)
        TrimBlanks(m_operands[std::size_t(i)]);
    return true;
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

// The character that ends an operand (a comma or the terminating 0) is
// appended like any other and removed again when the operand is stored.
bool COperandList::AddCharacter(char c) {
    if (m_buffer.size() >= kMaxOperandLength + (c == '\0' || c == ',' ? 1 : 0))
        return Fail(platform::Format("Exceeded maximum operand size of %d characters",
                                     int(kMaxOperandLength)));
    m_buffer.push_back(c);
    switch (m_state) {
    case BeforeOperand:
        if (c == '\0') {
            m_state = Finished;
            return EndOperand();
        }
        if (IsSpaceOrTab(c)) {
            m_buffer.pop_back();
            return true;
        }
        if (c == ',')
            return Fail("Unexpected comma while searching for operand");
        m_state = c == '"' ? InString : InOperand;
        return true;
    case InOperand:
        if (c == '\0') {
            m_state = Finished;
            return EndOperand();
        }
        if (c == ',') {
            m_state = BeforeOperand;
            return EndOperand();
        }
        return true;
    case InString:
        if (c == '\0') {
            m_state = Finished;
            return Fail("Unexpected end of operand list while searching for trailing quote");
        }
        if (c == '"')
            m_state = AfterString;
        return true;
    case AfterString:
        if (c == '\0') {
            m_state = Finished;
            return EndOperand();
        }
        if (IsSpaceOrTab(c)) {
            m_buffer.pop_back();
            return true;
        }
        if (c == ',') {
            m_state = BeforeOperand;
            return EndOperand();
        }
        return true;
    case Finished:
        break;
    }
    return Fail("Unexpected operand characters, contact program vendor");
}

bool COperandList::EndOperand() {
    m_buffer.pop_back();
    if (m_buffer.empty())
        return Fail("Zero-length operands not allowed");
    if (m_count == kMaxOperands)
        return Fail("Too many operands");
    m_operands[std::size_t(m_count)].assign(m_buffer);
    ++m_count;
    m_buffer.clear();
    return true;
}
