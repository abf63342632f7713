#include "platform/PrintableText.h"

#include <cstdint>

namespace platform {

namespace {

// Length of the valid UTF-8 sequence of two to four bytes at the start of
// text, or 0 when there is none (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool control = codePoint >= 0x80 && codePoint <= 0x9F;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate || control)
        return 0;
    return length;
}

// Offset of the character with index count in printable text (ASCII, tabs
// and valid UTF-8 sequences only): continuation bytes are skipped.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size(); ++at)
        if ((static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80 && count-- == 0)
            break;
    return at;
}

void AppendEscaped(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += char(byte);
            ++i;
        } else if (byte == '\t') {
            out += '\t';
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            AppendEscaped(out, byte);
            ++i;
        }
    }
    return out;
}

std::string InsertedText(std::string_view text) {
    const std::string shown = PrintableText(text);
    std::size_t characters = 0;
    for (const char byte : shown)
        characters += (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80 ? 1 : 0;
    if (characters <= kMaxInsertedText)
        return shown;
    // The end of a path names the file: it gets the larger half.
    static constexpr std::string_view kGap = "...";
    const std::size_t head = (kMaxInsertedText - kGap.size()) / 2;
    const std::size_t tail = kMaxInsertedText - kGap.size() - head;
    const std::size_t headEnd = OffsetOfCharacter(shown, head);
    const std::size_t tailStart = OffsetOfCharacter(shown, characters - tail);
    return shown.substr(0, headEnd) + std::string(kGap) + shown.substr(tailStart);
}

} // namespace platform
