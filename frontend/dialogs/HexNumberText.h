#pragma once
// Numbers of a linker command file in the hexadecimal edits of the
// memory-segment and section dialogs: read as "%lXh" reads them (a trailing
// "h" ends the number), written "0%04lXh" (a leading 0, at least four
// digits, a trailing h), so the linker reads them as numbers again.
#include <cstdint>
#include <string>

class CEditHex;

namespace hexnumber {

// False when the text does not start with a hexadecimal number.
[[nodiscard]] bool Scan(const std::string& text, std::uint32_t& value);
// True when the linker reads the text as an address, not as a range name:
// it starts with a digit and scans.
[[nodiscard]] bool IsAddress(const std::string& text, std::uint32_t& value);
// Shows the value in four digits, or in as many as it needs, so that no
// digit of a larger value is cut off.
void Show(CEditHex& edit, std::uint32_t value);
// Why the edit holds no number (what names the field in the message:
// "segment origin"), or empty when it holds one.
std::string Refusal(const CEditHex& edit, const char* what);
// The edit's value (0 when it holds none) in command-file notation.
std::string Text(const CEditHex& edit);

} // namespace hexnumber
