#pragma once
// The records of the MSP430 COFF object file, shared by the assembler's
// writer and the linker's reader so that both agree on every byte.
//
// All numbers are little-endian and every record is encoded and decoded
// field by field at fixed offsets: no structure is ever laid over the bytes.
// The structs below are plain values; Encode* fills a byte array of the
// record's exact size, Decode* reads one from a byte span and fails (leaving
// the output untouched) when the span is shorter than the record.
//
// Layout of a file, in order:
//   file header (20 bytes, offset 0)
//   section headers (40 bytes each, in section-number order)
//   for each initialised section: raw data, relocations (10 bytes each),
//     line numbers (6 bytes each)
//   symbol table (18 bytes an entry, auxiliary entries included)
//   string table (u32 size including itself, then NUL-terminated strings)
//
// Qt-free and free of any other project header: only the standard library.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/BinaryIO.h"

namespace coff {

// Fields are little-endian: platform::LoadLE16/32 and StoreLE16/32.
using platform::LoadLE16;
using platform::LoadLE32;
using platform::StoreLE16;
using platform::StoreLE32;

// ---------------------------------------------------------------------------
// Sizes and fixed values.

inline constexpr std::size_t kFileHeaderSize = 20;
inline constexpr std::size_t kOptionalHeaderSize = 28; // accepted by readers, never written
inline constexpr std::size_t kSectionHeaderSize = 40;
inline constexpr std::size_t kRelocationSize = 10;
inline constexpr std::size_t kLineNumberSize = 6;
inline constexpr std::size_t kSymbolSize = 18;
inline constexpr std::size_t kAuxEntrySize = 18;
inline constexpr std::size_t kNameFieldSize = 8;
inline constexpr std::size_t kStringTableSizeField = 4;
// The offset of the first string: offsets count from the size field.
inline constexpr uint32_t kFirstStringOffset = 4;

inline constexpr uint16_t kMagic = 0x0091;
inline constexpr uint16_t kFileFlags = 0x0120;

// Section header flags.
inline constexpr uint16_t kSectionFlagText = 0x0020;          // initialised, not ".data"
inline constexpr uint16_t kSectionFlagData = 0x0040;          // the ".data" section
inline constexpr uint16_t kSectionFlagUninitialised = 0x0080; // ".bss", ".usect"

// Relocation type: a 16-bit word to which the symbol's relocation is added.
inline constexpr uint16_t kRelocationWord16 = 0x0010;

// Section numbers with a meaning of their own.
inline constexpr int16_t kSectionNone = 0;
inline constexpr int16_t kSectionAbsolute = -1;
inline constexpr int16_t kSectionDebug = -2; // the ".file" symbol

// Storage classes.
inline constexpr uint8_t kClassExportedLabel = 2;
inline constexpr uint8_t kClassSection = 3;
inline constexpr uint8_t kClassRegisterAlias = 4;
inline constexpr uint8_t kClassExternalReference = 5;
inline constexpr uint8_t kClassLabel = 6;
inline constexpr uint8_t kClassFile = 103;
// The range the -e option allows for the included-file names' class.
inline constexpr int kDependencyClassMin = 22;
inline constexpr int kDependencyClassMax = 254;

inline constexpr const char* kFileSymbolName = ".file";

// A typed label's type text is kept in the auxiliary entry when shorter than
// this; longer texts go to the string table behind these marker bytes.
inline constexpr std::size_t kTypeTextInPlaceLimit = 14;
inline constexpr std::array<uint8_t, 4> kLongTypeMarker{0x00, 0x01, 0x02, 0x03};

// ---------------------------------------------------------------------------
// Field offsets.

namespace file_header {
inline constexpr std::size_t kMagic = 0;
inline constexpr std::size_t kSectionCount = 2;
inline constexpr std::size_t kTimeStamp = 4;
inline constexpr std::size_t kSymbolTableOffset = 8;
inline constexpr std::size_t kSymbolCount = 12;
inline constexpr std::size_t kOptionalHeaderSize = 16;
inline constexpr std::size_t kFlags = 18;
} // namespace file_header

namespace section_header {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kPhysicalAddress = 8;
inline constexpr std::size_t kVirtualAddress = 12;
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kDataOffset = 20;
inline constexpr std::size_t kRelocationOffset = 24;
inline constexpr std::size_t kLineNumberOffset = 28;
inline constexpr std::size_t kRelocationCount = 32;
inline constexpr std::size_t kLineNumberCount = 34;
inline constexpr std::size_t kFlags = 36;
inline constexpr std::size_t kReserved = 38;
inline constexpr std::size_t kPage = 39;
} // namespace section_header

namespace relocation {
inline constexpr std::size_t kAddress = 0;
inline constexpr std::size_t kSymbolIndex = 4;
inline constexpr std::size_t kReserved = 6; // the reader's high half of the index
inline constexpr std::size_t kType = 8;
} // namespace relocation

namespace line_number {
inline constexpr std::size_t kAddress = 0;
inline constexpr std::size_t kLine = 4;
} // namespace line_number

namespace symbol {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNameZero = 0;         // long name: u32 0 here
inline constexpr std::size_t kNameStringOffset = 4; // long name: its string-table offset
inline constexpr std::size_t kValue = 8;
inline constexpr std::size_t kSection = 12;
inline constexpr std::size_t kType = 14;
inline constexpr std::size_t kStorageClass = 16;
inline constexpr std::size_t kAuxCount = 17;
} // namespace symbol

namespace section_aux {
inline constexpr std::size_t kSize = 0;
inline constexpr std::size_t kRelocationCount = 4;
inline constexpr std::size_t kLineNumberCount = 6;
} // namespace section_aux

namespace file_aux {
inline constexpr std::size_t kInPlaceText = 0; // readers accept a path here when byte 0 is not 0
inline constexpr std::size_t kStringOffset = 4;
} // namespace file_aux

namespace typed_aux {
inline constexpr std::size_t kSize = 0;
inline constexpr std::size_t kTypeText = 4; // short form: text in place, 14 bytes
inline constexpr std::size_t kTypeTextSize = 14;
inline constexpr std::size_t kMarker = 4;       // long form: 00 01 02 03
inline constexpr std::size_t kStringOffset = 8; // long form: string-table offset
} // namespace typed_aux

// ---------------------------------------------------------------------------
// Records as values.

using FileHeaderBytes = std::array<uint8_t, kFileHeaderSize>;
using SectionHeaderBytes = std::array<uint8_t, kSectionHeaderSize>;
using RelocationBytes = std::array<uint8_t, kRelocationSize>;
using LineNumberBytes = std::array<uint8_t, kLineNumberSize>;
using SymbolBytes = std::array<uint8_t, kSymbolSize>;
using AuxEntryBytes = std::array<uint8_t, kAuxEntrySize>;

struct FileHeader {
    uint16_t magic = kMagic;
    uint16_t sectionCount = 0;
    uint32_t timeStamp = 0;
    uint32_t symbolTableOffset = 0;
    uint32_t symbolCount = 0;
    uint16_t optionalHeaderSize = 0;
    uint16_t flags = kFileFlags;
};

struct SectionHeader {
    std::string name; // at most 8 characters
    uint32_t physicalAddress = 0;
    uint32_t virtualAddress = 0;
    uint32_t size = 0;
    uint32_t dataOffset = 0;
    uint32_t relocationOffset = 0;
    uint32_t lineNumberOffset = 0;
    uint16_t relocationCount = 0;
    uint16_t lineNumberCount = 0;
    uint16_t flags = 0;
    uint8_t reserved = 0;
    uint8_t page = 0;
};

struct RelocationRecord {
    uint32_t address = 0;
    uint16_t symbolIndex = 0;
    uint16_t reserved = 0;
    uint16_t type = kRelocationWord16;
};

struct LineNumberRecord {
    uint32_t address = 0;
    uint16_t line = 0;
};

// A symbol's name is either in place (1 to 8 characters) or, when
// longName is set, at stringOffset in the string table.
struct SymbolRecord {
    std::string name; // in-place name; unused when longName
    bool longName = false;
    uint32_t stringOffset = 0;
    uint32_t value = 0;
    int16_t section = 0;
    uint16_t type = 0;
    uint8_t storageClass = 0;
    uint8_t auxCount = 0;
};

struct SectionAux {
    uint32_t size = 0;
    uint16_t relocationCount = 0;
    uint16_t lineNumberCount = 0;
};

struct TypedLabelAux {
    uint32_t size = 0;
    bool longText = false;
    std::string text;          // short form: 1 to 13 characters
    uint32_t stringOffset = 0; // long form
};

// ---------------------------------------------------------------------------
// Fixed-width text fields.

// A name field: up to width characters, NUL-padded, no terminator when full.
inline void PutFixedText(uint8_t* p, std::size_t width, std::string_view text) {
    for (std::size_t i = 0; i < width; ++i)
        p[i] = i < text.size() ? uint8_t(text[i]) : 0;
}
// Text of a fixed field: up to its first NUL or the end of the field.
inline std::string GetFixedText(const uint8_t* p, std::size_t width) {
    std::size_t length = 0;
    while (length < width && p[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(p), length);
}

inline bool NameFitsInPlace(std::string_view name) {
    return !name.empty() && name.size() <= kNameFieldSize;
}

// ---------------------------------------------------------------------------
// Encoding.

inline FileHeaderBytes EncodeFileHeader(const FileHeader& h) {
    FileHeaderBytes b{};
    StoreLE16(&b[file_header::kMagic], h.magic);
    StoreLE16(&b[file_header::kSectionCount], h.sectionCount);
    StoreLE32(&b[file_header::kTimeStamp], h.timeStamp);
    StoreLE32(&b[file_header::kSymbolTableOffset], h.symbolTableOffset);
    StoreLE32(&b[file_header::kSymbolCount], h.symbolCount);
    StoreLE16(&b[file_header::kOptionalHeaderSize], h.optionalHeaderSize);
    StoreLE16(&b[file_header::kFlags], h.flags);
    return b;
}

inline SectionHeaderBytes EncodeSectionHeader(const SectionHeader& h) {
    SectionHeaderBytes b{};
    PutFixedText(&b[section_header::kName], kNameFieldSize, h.name);
    StoreLE32(&b[section_header::kPhysicalAddress], h.physicalAddress);
    StoreLE32(&b[section_header::kVirtualAddress], h.virtualAddress);
    StoreLE32(&b[section_header::kSize], h.size);
    StoreLE32(&b[section_header::kDataOffset], h.dataOffset);
    StoreLE32(&b[section_header::kRelocationOffset], h.relocationOffset);
    StoreLE32(&b[section_header::kLineNumberOffset], h.lineNumberOffset);
    StoreLE16(&b[section_header::kRelocationCount], h.relocationCount);
    StoreLE16(&b[section_header::kLineNumberCount], h.lineNumberCount);
    StoreLE16(&b[section_header::kFlags], h.flags);
    b[section_header::kReserved] = h.reserved;
    b[section_header::kPage] = h.page;
    return b;
}

inline RelocationBytes EncodeRelocation(const RelocationRecord& r) {
    RelocationBytes b{};
    StoreLE32(&b[relocation::kAddress], r.address);
    StoreLE16(&b[relocation::kSymbolIndex], r.symbolIndex);
    StoreLE16(&b[relocation::kReserved], r.reserved);
    StoreLE16(&b[relocation::kType], r.type);
    return b;
}

inline LineNumberBytes EncodeLineNumber(const LineNumberRecord& r) {
    LineNumberBytes b{};
    StoreLE32(&b[line_number::kAddress], r.address);
    StoreLE16(&b[line_number::kLine], r.line);
    return b;
}

inline SymbolBytes EncodeSymbol(const SymbolRecord& s) {
    SymbolBytes b{};
    if (s.longName) {
        StoreLE32(&b[symbol::kNameZero], 0);
        StoreLE32(&b[symbol::kNameStringOffset], s.stringOffset);
    } else {
        PutFixedText(&b[symbol::kName], kNameFieldSize, s.name);
    }
    StoreLE32(&b[symbol::kValue], s.value);
    StoreLE16(&b[symbol::kSection], uint16_t(s.section));
    StoreLE16(&b[symbol::kType], s.type);
    b[symbol::kStorageClass] = s.storageClass;
    b[symbol::kAuxCount] = s.auxCount;
    return b;
}

inline AuxEntryBytes EncodeSectionAux(const SectionAux& a) {
    AuxEntryBytes b{};
    StoreLE32(&b[section_aux::kSize], a.size);
    StoreLE16(&b[section_aux::kRelocationCount], a.relocationCount);
    StoreLE16(&b[section_aux::kLineNumberCount], a.lineNumberCount);
    return b;
}

inline AuxEntryBytes EncodeFileAux(uint32_t pathStringOffset) {
    AuxEntryBytes b{};
    StoreLE32(&b[file_aux::kStringOffset], pathStringOffset);
    return b;
}

inline AuxEntryBytes EncodeTypedLabelAux(const TypedLabelAux& a) {
    AuxEntryBytes b{};
    StoreLE32(&b[typed_aux::kSize], a.size);
    if (a.longText) {
        for (std::size_t i = 0; i < kLongTypeMarker.size(); ++i)
            b[typed_aux::kMarker + i] = kLongTypeMarker[i];
        StoreLE32(&b[typed_aux::kStringOffset], a.stringOffset);
    } else {
        PutFixedText(&b[typed_aux::kTypeText], typed_aux::kTypeTextSize, a.text);
    }
    return b;
}

// ---------------------------------------------------------------------------
// Decoding. Each fails when the span is shorter than the record.

inline bool DecodeFileHeader(std::span<const uint8_t> b, FileHeader& h) {
    if (b.size() < kFileHeaderSize)
        return false;
    h.magic = LoadLE16(&b[file_header::kMagic]);
    h.sectionCount = LoadLE16(&b[file_header::kSectionCount]);
    h.timeStamp = LoadLE32(&b[file_header::kTimeStamp]);
    h.symbolTableOffset = LoadLE32(&b[file_header::kSymbolTableOffset]);
    h.symbolCount = LoadLE32(&b[file_header::kSymbolCount]);
    h.optionalHeaderSize = LoadLE16(&b[file_header::kOptionalHeaderSize]);
    h.flags = LoadLE16(&b[file_header::kFlags]);
    return true;
}

inline bool DecodeSectionHeader(std::span<const uint8_t> b, SectionHeader& h) {
    if (b.size() < kSectionHeaderSize)
        return false;
    h.name = GetFixedText(&b[section_header::kName], kNameFieldSize);
    h.physicalAddress = LoadLE32(&b[section_header::kPhysicalAddress]);
    h.virtualAddress = LoadLE32(&b[section_header::kVirtualAddress]);
    h.size = LoadLE32(&b[section_header::kSize]);
    h.dataOffset = LoadLE32(&b[section_header::kDataOffset]);
    h.relocationOffset = LoadLE32(&b[section_header::kRelocationOffset]);
    h.lineNumberOffset = LoadLE32(&b[section_header::kLineNumberOffset]);
    h.relocationCount = LoadLE16(&b[section_header::kRelocationCount]);
    h.lineNumberCount = LoadLE16(&b[section_header::kLineNumberCount]);
    h.flags = LoadLE16(&b[section_header::kFlags]);
    h.reserved = b[section_header::kReserved];
    h.page = b[section_header::kPage];
    return true;
}

inline bool DecodeRelocation(std::span<const uint8_t> b, RelocationRecord& r) {
    if (b.size() < kRelocationSize)
        return false;
    r.address = LoadLE32(&b[relocation::kAddress]);
    r.symbolIndex = LoadLE16(&b[relocation::kSymbolIndex]);
    r.reserved = LoadLE16(&b[relocation::kReserved]);
    r.type = LoadLE16(&b[relocation::kType]);
    return true;
}

inline bool DecodeLineNumber(std::span<const uint8_t> b, LineNumberRecord& r) {
    if (b.size() < kLineNumberSize)
        return false;
    r.address = LoadLE32(&b[line_number::kAddress]);
    r.line = LoadLE16(&b[line_number::kLine]);
    return true;
}

// The name is in place when byte 0 is not 0; otherwise longName is set and
// stringOffset holds bytes 4 to 7.
inline bool DecodeSymbol(std::span<const uint8_t> b, SymbolRecord& s) {
    if (b.size() < kSymbolSize)
        return false;
    s.longName = b[symbol::kName] == 0;
    if (s.longName) {
        s.name.clear();
        s.stringOffset = LoadLE32(&b[symbol::kNameStringOffset]);
    } else {
        s.name = GetFixedText(&b[symbol::kName], kNameFieldSize);
        s.stringOffset = 0;
    }
    s.value = LoadLE32(&b[symbol::kValue]);
    s.section = int16_t(LoadLE16(&b[symbol::kSection]));
    s.type = LoadLE16(&b[symbol::kType]);
    s.storageClass = b[symbol::kStorageClass];
    s.auxCount = b[symbol::kAuxCount];
    return true;
}

// ---------------------------------------------------------------------------
// String table. table is the whole table, its 4-byte size field included.

// The NUL-terminated text at offset. The file is not trusted: an offset
// before the first string or past the table, or a text whose NUL is not
// inside the table, gives false (text emptied).
inline bool GetStringTableText(std::span<const uint8_t> table, uint32_t offset, std::string& text) {
    text.clear();
    if (offset < kFirstStringOffset || offset >= table.size())
        return false;
    std::size_t end = offset;
    while (end < table.size() && table[end] != 0)
        ++end;
    if (end == table.size())
        return false;
    text.assign(reinterpret_cast<const char*>(table.data() + offset), end - offset);
    return true;
}

} // namespace coff
