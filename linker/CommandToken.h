#pragma once
// A token of a MEMORY or SECTIONS directive body: a word or a single
// delimiter character, with the command file and line it came from.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/CommandWord.h"

class CCommandToken {
public:
    // Longest word a directive accepts; the tokenizer reports one more
    // character as "Token exceeds maximum size 1024".
    static constexpr std::size_t kMaxLength = platform::kMaxCommandWord;
    static constexpr std::size_t kBufferSize = kMaxLength + 1;

    CCommandToken() = default;
    CCommandToken(std::string_view source, int line) : m_source(source), m_line(line) {}
    CCommandToken(std::string_view text, std::string_view source, int line)
        : m_text(text), m_source(source), m_line(line) {}

    // False (nothing appended) when the token already holds kMaxLength characters.
    [[nodiscard]] bool Append(char c);
    void Clear() { m_text.clear(); }

    // Tests of the first character; an empty token is none of them.
    [[nodiscard]] bool IsWhitespace() const {
        return !m_text.empty() && IsWhitespaceChar(m_text[0]);
    }
    [[nodiscard]] bool IsDelimiter() const { return !m_text.empty() && IsDelimiterChar(m_text[0]); }
    [[nodiscard]] bool IsDigit() const { return !m_text.empty() && IsDigitChar(m_text[0]); }
    [[nodiscard]] bool IsEmpty() const { return m_text.empty(); }

    // The command file's word rule, which the environment's writer shares.
    [[nodiscard]] static bool IsWhitespaceChar(char c) { return platform::IsCommandWhitespace(c); }
    [[nodiscard]] static bool IsDelimiterChar(char c) { return platform::IsCommandDelimiter(c); }
    [[nodiscard]] static bool IsDigitChar(char c) { return platform::IsCommandDigit(c); }

    // Exact, case-sensitive: 0 when the text equals s.
    int Compare(std::string_view s) const {
        return m_text.compare(s) == 0 ? 0 : (m_text < s ? -1 : 1);
    }

    // The directive number syntax: a leading digit; the first of Q, q, H, h
    // anywhere picks octal or hexadecimal, else decimal; the longest leading
    // part valid in that base is the value and the rest is ignored. False
    // with *value = 0 when nothing converts or the value needs more than 32 bits.
    [[nodiscard]] bool ParseNumber(std::uint32_t* value) const;

    const std::string& GetText() const { return m_text; }
    std::string_view GetSource() const { return m_source; }
    int GetLine() const { return m_line; }
    int GetLength() const { return int(m_text.size()); }

private:
    std::string m_text;
    std::string_view m_source; // the directive's source name outlives its tokens
    int m_line = 0;
};

// The tokenizer that the MEMORY and SECTIONS directives share, one call per
// line. Each word (possibly empty) goes to handle before the delimiter that
// ends it, then the delimiter as a one-character token. At the end of the
// line the last word and then a line-feed token (which ends an entry) are
// handed over. The line is read from position on, and position is left
// behind what was read: behind the "}" at which handle reported done, behind
// the character at which a handler failed, or at a word that is too long
// (error then set; a handler keeps its own error), so no part of a line is
// parsed twice. The result is false on a failure.
using DirectiveTokenHandler = std::function<bool(const CCommandToken& token, bool* done)>;
[[nodiscard]] bool TokenizeDirectiveLine(std::string_view line, std::size_t& position, bool* done,
                                         int lineNumber, std::string_view source,
                                         std::string& error, const DirectiveTokenHandler& handle);
