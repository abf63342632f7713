#pragma once
// The assembler's lexical rules in one place: which characters make a name,
// how a label is checked, how a number with a base suffix is read, and how a
// quoted file name or string is taken apart.
//
// Character classes work on single 8-bit characters; characters above 127
// belong to none of them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/ValueFit.h"
#include "platform/Scan.h"

class CAsmSyntax {
    // Each name character tested with one look-up: names are read on every
    // line.
    static constexpr uint8_t kNameStartClass = 1;
    static constexpr uint8_t kDigitClass = 2;
    static constexpr std::array<uint8_t, 256> kClasses = [] {
        std::array<uint8_t, 256> classes{};
        for (int c = 'A'; c <= 'Z'; ++c)
            classes[std::size_t(c)] = kNameStartClass;
        for (int c = 'a'; c <= 'z'; ++c)
            classes[std::size_t(c)] = kNameStartClass;
        classes['_'] = kNameStartClass;
        classes['$'] = kNameStartClass;
        for (int c = '0'; c <= '9'; ++c)
            classes[std::size_t(c)] = kDigitClass;
        return classes;
    }();

public:
    // Labels (and tokens) hold at most this many characters.
    static constexpr std::size_t kMaxLabelLength = 1023;

    // Empties the class-wide last-error text.
    CAsmSyntax();

    // label and error are emptied first; on success label is the text
    // without leading and trailing blanks. On failure error holds the rule's
    // message.
    [[nodiscard]] static bool ParseLabel(std::string_view text, std::string& label,
                                         std::string& error);

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // A-Z, a-z, _ and $.
    static bool IsNameStart(char c) { return (kClasses[uint8_t(c)] & kNameStartClass) != 0; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsNameChar(char c) {
        return (kClasses[uint8_t(c)] & (kNameStartClass | kDigitClass)) != 0;
    }
    // A name start followed by name characters only (no length limit).
    static bool IsName(std::string_view text) {
        if (text.empty() || !IsNameStart(text[0]))
            return false;
        for (char c : text)
            if (!IsNameChar(c))
                return false;
        return true;
    }
    static bool IsHexDigit(char c) { return platform::ScanHexDigit(c) >= 0; }
    static bool IsNumberSuffix(char c) {
        switch (c) {
        case 'B':
        case 'D':
        case 'H':
        case 'Q':
        case 'b':
        case 'd':
        case 'h':
        case 'q':
            return true;
        default:
            return false;
        }
    }

    // A number with an optional base suffix (B binary, D decimal,
    // H hexadecimal, Q octal, either case; otherwise decimal). 32-bit
    // unsigned; an overflow wraps. value is 0 on failure, with the reason in
    // the class-wide text (which every reading empties first).
    [[nodiscard]] bool ParseNumber(std::string_view text, uint32_t& value);
    // The same, with the number's exact value as well: it may lie beyond 32
    // bits (not known beyond 63).
    [[nodiscard]] bool ParseNumber(std::string_view text, uint32_t& value, ExactValue& exact);

    // A name that may be enclosed in double quotes; sets no error text.
    [[nodiscard]] static bool SplitQuoted(std::string& out, std::string_view text, bool& quoted);
    // A string value in double quotes; "Unmatched quotes" on failure. A text
    // that does not begin with a quote is no string: quoted FALSE, result
    // TRUE, out unchanged.
    [[nodiscard]] static bool ParseQuotedString(std::string& out, std::string_view text,
                                                bool& quoted);

    // Copies the class-wide text and empties it.
    [[nodiscard]] static std::string GetError();

private:
    static void SetError(std::string text);

    std::string m_number;
};
