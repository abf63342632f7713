#pragma once
// The word rule of a linker command file's MEMORY and SECTIONS directives:
// a name, a key or a value is a word, a run of at most kMaxCommandWord
// characters that are no delimiters, and a value that begins with a digit
// is read as a number. The linker cuts its words by this rule, and the
// environment checks by it every name it writes into a command file, so
// that the linker reads each one back as that one name.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Longest word a directive accepts.
inline constexpr std::size_t kMaxCommandWord = 1023;

[[nodiscard]] constexpr bool IsCommandWhitespace(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
// Each of these ends a word and is a token of its own.
[[nodiscard]] constexpr bool IsCommandDelimiter(char c) {
    return IsCommandWhitespace(c) || c == '(' || c == ')' || c == ',' || c == ':' || c == '=' ||
           c == '{' || c == '}';
}
// A value that begins with one is a number, not a name.
[[nodiscard]] constexpr bool IsCommandDigit(char c) {
    return c >= '0' && c <= '9';
}

// Why a directive would not read name back as that one word ("a name must
// not hold a blank"); empty when it would.
[[nodiscard]] std::string CommandWordProblem(std::string_view name);
// The same for a name that a section's load= gives, where a word that
// begins with a digit is an address.
[[nodiscard]] std::string CommandLoadNameProblem(std::string_view name);

} // namespace platform
