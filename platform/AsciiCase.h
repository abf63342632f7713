#pragma once
// ASCII-only case folding: names, keywords and extensions compare the same in
// every locale.
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
std::string AsciiToUpper(std::string_view text);
std::string AsciiToLower(std::string_view text);

// <0, 0, >0 like the C library's case-insensitive compare: both sides are
// folded to lower case, then compared as unsigned bytes.
int AsciiCompareNoCase(std::string_view a, std::string_view b);
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix);
bool AsciiEndsWithNoCase(std::string_view text, std::string_view suffix);
// Position of the first case-insensitive match, or npos.
std::string_view::size_type AsciiFindNoCase(std::string_view text, std::string_view needle);

} // namespace platform
