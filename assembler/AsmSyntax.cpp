/*
 * Implements the lexical readers: label checks, numbers with a base suffix kept both as a wrapping
 * 32-bit value and as an exact 64-bit value, and the splitting of quoted text. ParseNumber and
 * ParseQuotedString put their errors into one function-local ErrorText that every instance shares.
 * The constructor and each ParseNumber call empty that text, and GetError takes it. ParseLabel
 * reports through its own out-parameter instead, and SplitQuoted sets no error.
 */
#include "assembler/AsmSyntax.h"

#include <cstdint>
#include <utility>

#include "platform/ErrorText.h"
#include "platform/Format.h"

namespace {

// One text for the whole class: the readers are used without keeping an
// instance around.
platform::ErrorText& ClassError() {
    static platform::ErrorText text;
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && CAsmSyntax::IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && CAsmSyntax::IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeadingBlanks(std::string_view text) {
    while (!text.empty() && CAsmSyntax::IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && CAsmSyntax::IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct NumberBase {
    uint32_t radix;
    const char* name;
};

NumberBase BaseOfSuffix(char suffix, bool& hasSuffix) {
    hasSuffix = true;
    switch (suffix) {
    case 'B':
    case 'b':
        return {2, "binary"};
    case 'Q':
    case 'q':
        return {8, "octal"};
    case 'H':
    case 'h':
        return {16, "hexadecimal"};
    case 'D':
    case 'd':
        return {10, "decimal"};
    default:
        hasSuffix = false;
        return {10, "decimal"};
    }
}

} // namespace

CAsmSyntax::CAsmSyntax() {
    ClassError().Clear();
}

void CAsmSyntax::SetError(std::string text) {
    ClassError().Set(std::move(text));
}

std::string CAsmSyntax::GetError() {
    return ClassError().Take();
}

bool CAsmSyntax::ParseLabel(std::string_view text, std::string& label, std::string& error) {
    label.clear();
    error.clear();
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        error = "No label defined";
        return false;
    }
    if (trimmed.size() > kMaxLabelLength) {
        error =
            platform::Format("Labels must be no longer than %d characters", int(kMaxLabelLength));
        return false;
    }
    // A leading digit fails here with the start rule's message, before the loop that would accept
    // it.
    if (!IsNameStart(trimmed.front())) {
        error = "Labels must start with A-Z, a-z, $, or _";
        return false;
    }
    for (char c : trimmed) {
        if (!IsNameChar(c)) {
            error = "Labels must contain 0-9, A-Z, a-z, $, or _";
            return false;
        }
    }
    label.assign(trimmed);
    return true;
}

bool CAsmSyntax::ParseNumber(std::string_view text, uint32_t& value) {
    ExactValue exact;
    return ParseNumber(text, value, exact);
}

bool CAsmSyntax::ParseNumber(std::string_view text, uint32_t& value, ExactValue& exact) {
    ClassError().Clear();
    value = 0;
    exact = ExactValue();
    m_number.assign(text);
    if (text.empty()) {
        SetError("Unable to parse numeric value from an empty string");
        return false;
    }
    bool hasSuffix = false;
    // The last character is taken as a suffix whenever it is one, though B and D are also hex
    // digits: "1B" is binary 1, so a hexadecimal number ending in B or D needs its H, as in "1BH"
    // = 27.
    const NumberBase base = BaseOfSuffix(text.back(), hasSuffix);
    // A lone suffix such as "H" leaves no digits and reads as 0 without error.
    const std::string_view digits = hasSuffix ? text.substr(0, text.size() - 1) : text;
    uint32_t result = 0;
    uint64_t wide = 0;
    bool wideKnown = true;
    for (char c : digits) {
        const int digit = platform::ScanHexDigit(c);
        // ScanHexDigit accepts digits up to F, so the radix check is what rejects '2' in binary or
        // 'A' in decimal.
        if (digit < 0 || uint32_t(digit) >= base.radix) {
            SetError(platform::Format("Unrecognized character %c in %s constant %s", c, base.name,
                                      m_number.c_str()));
            return false;
        }
        // Wraps modulo 2^32 through unsigned arithmetic; "100000000H" gives 0.
        result = result * base.radix + uint32_t(digit);
        // Once a multiply or add overflows 64 bits, the wide copy becomes unknown and stays
        // unknown for the remaining digits.
        wideKnown = wideKnown && !__builtin_mul_overflow(wide, uint64_t(base.radix), &wide) &&
                    !__builtin_add_overflow(wide, uint64_t(digit), &wide);
    }
    value = result;
    // Values above INT64_MAX also count as unknown, and the exact value then falls back to the
    // wrapped 32 bits.
    exact.known = wideKnown && wide <= uint64_t(INT64_MAX);
    exact.value = exact.known ? int64_t(wide) : int64_t(result);
    return true;
}

bool CAsmSyntax::SplitQuoted(std::string& out, std::string_view text, bool& quoted) {
    quoted = false;
    out.clear();
    if (text.empty())
        return true;
    // A lone quote would make opens and closes both true on the same character, so it is refused
    // first.
    if (text.size() == 1 && text.front() == '"')
        return false;
    const bool opens = text.front() == '"';
    const bool closes = text.back() == '"';
    if (opens && closes) {
        out.assign(TrimBlanks(text.substr(1, text.size() - 2)));
        quoted = true;
        return true;
    }
    // With only one end quoted, out still receives the text without that quote, but the answer is
    // false.
    if (opens) {
        out.assign(TrimLeadingBlanks(text.substr(1)));
        return false;
    }
    if (closes) {
        out.assign(TrimTrailingBlanks(text.substr(0, text.size() - 1)));
        return false;
    }
    out.assign(text);
    return true;
}

bool CAsmSyntax::ParseQuotedString(std::string& out, std::string_view text, bool& quoted) {
    if (text.empty() || text.front() != '"') {
        quoted = false;
        return true;
    }
    quoted = true;
    // A lone quote counts as unmatched; a matched string keeps its inner blanks, unlike in
    // SplitQuoted.
    if (text.size() == 1 || text.back() != '"') {
        SetError("Unmatched quotes");
        return false;
    }
    out.assign(text.substr(1, text.size() - 2));
    return true;
}
