/*
 * Splits the bytes of a line into characters. CharacterLength is the one place that decides where
 * a character ends, and Decode, CountCharacters, ByteOffset and ToValidUtf8 all step through the
 * text with it, so they agree on every byte. A byte that starts no valid sequence counts as one
 * character of length 1, which keeps every loop moving forward and lets any byte string be walked.
 */
#include "frontend/editor/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace utf8 {

namespace {

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// Length of the valid sequence that a lead byte starts, with the range the
// second byte must lie in (which rules out overlong forms, surrogates and
// code points past U+10FFFF); 0 for a byte that starts none.
std::size_t SequenceRule(unsigned char lead, unsigned char& low, unsigned char& high) {
    // The second byte defaults to the full continuation range, and only the four lead bytes E0,
    // ED, F0 and F4 narrow it.
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 needs a second byte of A0 to BF, so E0 80 80 is three separate characters rather than
        // one.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        return 4;
    }
    return 0;
}

} // namespace

std::size_t CharacterLength(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = SequenceRule(lead, low, high);
    // A sequence cut off by the end of the text is no character, so its lead byte stands alone: E2
    // 82 at the end gives 1 and then 1 again for 82.
    if (length == 0 || text.size() - at < length)
        return 1;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i])))
            return 1;
    return length;
}

char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
    length = CharacterLength(text, at);
    if (length == 0)
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead;
    // Payload bits of the lead byte, indexed by sequence length. For E2 82 AC: 0x02, then
    // (0x02<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: the loop runs over whole files when they load.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        // Any byte with its top bit set makes its lane of the mask nonzero, whatever the byte
        // order of the load.
        if ((word & 0x8080808080808080ULL) != 0)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        ++count;
    return count;
}

std::size_t ByteOffset(std::string_view text, long column) {
    std::size_t at = 0;
    // A negative column never enters the loop and gives 0, and a column past the end stops at
    // text.size().
    for (long i = 0; i < column && at < text.size(); ++i)
        at += CharacterLength(text, at);
    return at;
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        length = CharacterLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length > 1 || lead < 0x80) {
            out.append(text.substr(at, length));
        } else {
            // A lone byte such as 0xE9 becomes the UTF-8 of its Latin-1 character, C3 A9.
            out.push_back(static_cast<char>(0xC0 | (lead >> 6)));
            out.push_back(static_cast<char>(0x80 | (lead & 0x3F)));
        }
    }
    return out;
}

} // namespace utf8
