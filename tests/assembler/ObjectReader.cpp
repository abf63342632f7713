/*
 * Decodes an object file held in a string into an Object. It checks a fixed header, then walks the
 * 40-byte section headers that follow the header and its optional part, then reads the 18-byte
 * symbol entries with their string table right behind them. All numbers are little-endian and are
 * read through the small helpers below. Any read that would run past the end returns at once with
 * valid still false, keeping what was filled so far; valid is set only after the last symbol
 * entry.
 */
#include "tests/assembler/ObjectReader.h"

#include <cstdio>

namespace objecttest {
namespace {

// Low byte first: the bytes 34 12 read as 0x1234.
uint16_t U16(const std::string& b, std::size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t U32(const std::string& b, std::size_t at) {
    return uint32_t(U16(b, at)) | (uint32_t(U16(b, at + 2)) << 16);
}

// A name field is 8 bytes long and ends at its first NUL, or fills all 8 bytes.
std::string FixedName(const std::string& b, std::size_t at) {
    std::string name = b.substr(at, 8);
    const auto end = name.find('\0');
    return end == std::string::npos ? name : name.substr(0, end);
}

} // namespace

Object ReadObject(const std::string& b) {
    Object object;
    if (b.size() < 20 || U16(b, 0) != 0x0091)
        return object;
    const std::size_t sectionCount = U16(b, 2);
    const std::size_t symbolOffset = U32(b, 8);
    const std::size_t symbolCount = U32(b, 12);
    // Section headers start after the 20 bytes of file header plus the number of optional header
    // bytes stored at offset 16.
    std::size_t header = 20 + U16(b, 16);
    for (std::size_t index = 0; index < sectionCount; ++index, header += 40) {
        if (header + 40 > b.size())
            return object;
        const std::string name = FixedName(b, header);
        const uint32_t size = U32(b, header + 16);
        const uint32_t data = U32(b, header + 20);
        const uint16_t flags = U16(b, header + 36);
        object.sizes[name] = size;
        if ((flags & 0x0080) == 0 && data != 0) {
            if (data + std::size_t(size) > b.size())
                return object;
            object.sections[name].assign(b.begin() + std::ptrdiff_t(data),
                                         b.begin() + std::ptrdiff_t(data + size));
        } else if ((flags & 0x0080) == 0) {
            // A section with no data offset still gets an empty entry, so a test can tell it apart
            // from an absent section.
            object.sections[name];
        }
        if ((flags & 0x0080) == 0) {
            const std::size_t lines = U32(b, header + 28);
            const std::size_t lineCount = U16(b, header + 34);
            if (lines + lineCount * 6 > b.size())
                return object;
            std::vector<LineNumber>& entries = object.lineNumbers[name];
            for (std::size_t entry = 0; entry < lineCount; ++entry)
                entries.push_back({U32(b, lines + entry * 6), U16(b, lines + entry * 6 + 4)});
        }
    }
    // The string table begins right after the last symbol entry: 3 entries at offset 100 put it at
    // 154.
    const std::size_t strings = symbolOffset + symbolCount * 18;
    for (std::size_t index = 0; index < symbolCount; ++index) {
        const std::size_t at = symbolOffset + index * 18;
        if (at + 18 > b.size())
            return object;
        Symbol symbol;
        // A zero first word means the name is in the string table, at the offset held in the next
        // four bytes.
        if (U32(b, at) == 0) {
            const std::size_t offset = strings + U32(b, at + 4);
            if (offset >= b.size())
                return object;
            symbol.name = std::string(b.c_str() + offset);
        } else {
            symbol.name = FixedName(b, at);
        }
        symbol.value = U32(b, at + 8);
        symbol.section = int16_t(U16(b, at + 12));
        symbol.storageClass = uint8_t(b[at + 16]);
        // The byte at 17 counts the auxiliary entries that follow; they are skipped and never kept
        // as symbols.
        index += uint8_t(b[at + 17]);
        object.symbols.push_back(symbol);
    }
    object.valid = true;
    return object;
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        char digits[4];
        // Two hex digits and the terminator fit the four-byte buffer; {0x34, 0x12} becomes "34
        // 12".
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

} // namespace objecttest
