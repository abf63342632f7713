#pragma once
// The characters of a source line's bytes. Sources are UTF-8: a valid UTF-8
// sequence (shortest form, no surrogate, at most U+10FFFF) is one character;
// every other byte is a character of its own, read as Latin-1, so that any
// file shows, edits and saves without a byte being lost or changed.
#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// Bytes of the character that starts at offset at (1 to 4); 0 at the end.
std::size_t CharacterLength(std::string_view text, std::size_t at);
// The character at offset at: its code point, or the byte's own value for a
// byte that is no part of a valid sequence. length receives its bytes.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length);
// True when every byte is below 128: then characters are bytes.
bool IsAscii(std::string_view text);
std::size_t CountCharacters(std::string_view text);
// Offset of the character with index column; the end of the text for a
// column at or past its last character, 0 for a negative one.
std::size_t ByteOffset(std::string_view text, long column);
// The text as a clipboard holds it: valid sequences as they are, each other
// byte as the UTF-8 of the Latin-1 character it shows as.
std::string ToValidUtf8(std::string_view text);

} // namespace utf8
