/*
 * Number conversion for directive tokens and the line tokenizer that feeds MEMORY and SECTIONS
 * entries. ParseNumber picks a base from a suffix letter anywhere in the text and reads digits
 * until one falls outside that base. TokenizeDirectiveLine splits a line at delimiter characters
 * and passes words, delimiters and a closing line feed to a handler, keeping the caller's position
 * current.
 */
#include "linker/CommandToken.h"

#include "platform/Scan.h"

#include "platform/Format.h"

namespace {

// A digit's value; 99 (no base reaches it) for anything else.
int DigitValue(char c) {
    const int digit = platform::ScanHexDigit(c);
    return digit < 0 ? 99 : digit;
}

// The base that the first of Q, q, H, h in the text selects.
int SelectBase(const std::string& text) {
    for (char c : text) {
        if (c == 'Q' || c == 'q')
            return 8;
        if (c == 'H' || c == 'h')
            return 16;
    }
    return 10;
}

} // namespace

bool CCommandToken::Append(char c) {
    if (m_text.size() >= kMaxLength)
        return false;
    m_text.push_back(c);
    return true;
}

bool CCommandToken::ParseNumber(std::uint32_t* value) const {
    *value = 0;
    if (!IsDigit())
        return false;
    const int base = SelectBase(m_text);
    // Position stays 0 unless the prefix test below applies, which needs H or h to have chosen
    // base 16, as in "0x1Fh".
    std::size_t position = 0;
    // A hexadecimal conversion accepts a "0x" prefix when a digit follows it.
    if (base == 16 && m_text.size() > 2 && m_text[0] == '0' &&
        (m_text[1] == 'x' || m_text[1] == 'X') && DigitValue(m_text[2]) < 16)
        position = 2;
    std::uint64_t result = 0;
    std::size_t digits = 0;
    for (; position < m_text.size(); ++position, ++digits) {
        const int digit = DigitValue(m_text[position]);
        // A suffix letter ends the digits: in "12q" the base is 8, 1 and 2 give 10, and the value
        // 99 of q stops the loop.
        if (digit >= base)
            break;
        result = result * std::uint64_t(base) + std::uint64_t(digit);
        // Checked after each digit; result is at most 0xFFFFFFFF before a step, so one multiply
        // and add cannot overflow 64 bits.
        if (result > 0xFFFFFFFFu)
            return false;
    }
    // "8q" converts nothing, because 8 is not an octal digit.
    if (digits == 0)
        return false;
    *value = std::uint32_t(result);
    return true;
}

bool TokenizeDirectiveLine(std::string_view line, std::size_t& position, bool* done, int lineNumber,
                           std::string_view source, std::string& error,
                           const DirectiveTokenHandler& handle) {
    *done = false;
    CCommandToken word(source, lineNumber);
    for (; position < line.size(); ++position) {
        const char c = line[position];
        if (!CCommandToken::IsDelimiterChar(c)) {
            if (!word.Append(c)) {
                error = platform::Format("Token exceeds maximum size %d",
                                         int(CCommandToken::kBufferSize));
                return false;
            }
            continue;
        }
        const CCommandToken delimiter(std::string_view(&c, 1), source, lineNumber);
        // After a failure or done the delimiter counts as read; done from the word means the
        // delimiter is never handed over.
        if (!handle(word, done) || (!*done && !handle(delimiter, done))) {
            ++position;
            return false;
        }
        if (*done) {
            ++position;
            return true;
        }
        word.Clear();
    }
    // The pending word goes to the handler even when empty; the line feed follows only if the word
    // did not end the directive.
    if (!handle(word, done))
        return false;
    if (*done)
        return true;
    const CCommandToken lineFeed("\n", source, lineNumber);
    return handle(lineFeed, done);
}
