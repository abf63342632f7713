/*
 * Reads and writes the hexadecimal numbers of the command-file edits. Scan and IsAddress read text
 * through the platform scanner. Show widens the edit to fit the value, and Refusal and Text turn
 * the edit's contents into a message or into the written notation.
 */
#include "frontend/dialogs/HexNumberText.h"

#include "frontend/kit/EditHex.h"
#include "platform/Format.h"
#include "platform/Scan.h"
#include "project/ProjectCmdFile.h"

namespace hexnumber {

namespace {

constexpr int kDigits = 4;

} // namespace

bool Scan(const std::string& text, std::uint32_t& value) {
    // The value is left untouched unless the scan succeeds, so callers keep their default on a
    // failed read.
    std::uint32_t scanned = 0;
    if (platform::ScanHex(text, scanned) == 0)
        return false;
    value = scanned;
    return true;
}

bool IsAddress(const std::string& text, std::uint32_t& value) {
    return !text.empty() && text[0] >= '0' && text[0] <= '9' && Scan(text, value);
}

void Show(CEditHex& edit, std::uint32_t value) {
    // Counts hex digits by shifting: for 0x12345 the loop sees 0x1234, 0x123, 0x12 and 0x1, giving
    // 5, so the edit shows five digits rather than four.
    int digits = 1;
    for (std::uint32_t rest = value >> 4; rest != 0; rest >>= 4)
        ++digits;
    edit.SetDigits(digits > kDigits ? digits : kDigits);
    edit.SetValue(value);
}

std::string Refusal(const CEditHex& edit, const char* what) {
    std::uint32_t value = 0;
    if (edit.GetValue(value))
        return std::string();
    // A text of hex digits only that gives no number is an empty one.
    return CProjectCmdFile::NumberRefusal(what, edit.text().toStdString());
}

std::string Text(const CEditHex& edit) {
    std::uint32_t value = 0;
    if (!edit.GetValue(value))
        value = 0;
    // For example, 0xABC is written "00ABCh".
    return platform::Format("0%04lXh", static_cast<unsigned long>(value));
}

} // namespace hexnumber
