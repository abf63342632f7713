/*
 * Builds an object file's symbol records and string table in two byte vectors between Open and
 * CopyTo. AddSymbol encodes each fixed-size record straight into the symbol vector, putting a long
 * name into the string table first. The typed, section and file helpers each add one symbol with
 * an auxiliary count of 1, then its single auxiliary entry. Every record is counted, auxiliary or
 * not, so GetCount is always the index of the next one. CopyTo writes the records, then the string
 * table's size field, then the strings.
 */
#include "assembler/SymbolCache.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/AtomicFileWriter.h"
#include "platform/BinaryIO.h"

namespace {

// One store on a little-endian processor.
template <class Value> void StoreLittleEndian(uint8_t* out, Value value) {
    // On a little-endian host the value's bytes are already in file order; otherwise byte i takes
    // bits 8i to 8i+7, so 0x1234 is written as 0x34 then 0x12.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, sizeof value);
    } else {
        for (std::size_t i = 0; i < sizeof value; ++i)
            out[i] = uint8_t(value >> (8 * i));
    }
}

} // namespace

// Keeps the message for GetError and answers false, so that each check can end in return
// Fail(...).
bool CSymbolCache::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

bool CSymbolCache::Open() {
    Close();
    m_count = 0;
    // The size counts the size field itself, so the first string's offset falls just past that
    // field.
    m_stringTableSize = coff::kStringTableSizeField;
    m_open = true;
    return true;
}

void CSymbolCache::Close() {
    m_symbols.clear();
    // shrink_to_fit asks the vectors to give their memory back, so a closed cache need not hold a
    // large table.
    m_symbols.shrink_to_fit();
    m_strings.clear();
    m_strings.shrink_to_fit();
    m_open = false;
}

bool CSymbolCache::CheckOpen() {
    return m_open || Fail("Symbol cache is not open");
}

bool CSymbolCache::CountRecord() {
    // The cap keeps the count within uint32_t, so an index taken from GetCount cannot wrap around
    // to 0.
    if (m_count == std::numeric_limits<uint32_t>::max())
        return Fail("Too many symbol table entries");
    ++m_count;
    return true;
}

bool CSymbolCache::AddString(std::string_view text) {
    if (!CheckOpen())
        return false;
    // The sum is taken in 64 bits so the check cannot overflow itself: a size of 4,294,967,290
    // plus a 10-character text and its NUL gives 4,294,967,301, which is refused before any byte
    // is appended.
    const uint64_t grown = uint64_t(m_stringTableSize) + text.size() + 1;
    if (grown > std::numeric_limits<uint32_t>::max())
        return Fail("String table exceeds 4 GB");
    m_strings.insert(m_strings.end(), text.begin(), text.end());
    m_strings.push_back(0);
    m_stringTableSize = uint32_t(grown);
    return true;
}

bool CSymbolCache::AddSymbol(std::string_view name, uint32_t value, uint16_t section, uint16_t type,
                             uint8_t storageClass, uint8_t auxCount) {
    if (!CheckOpen())
        return false;
    const bool inPlace = coff::NameFitsInPlace(name);
    // The offset is read before AddString, because a string's offset is the table size before it
    // is appended.
    const uint32_t stringOffset = m_stringTableSize;
    if (!inPlace && !AddString(name))
        return false;
    if (!CountRecord())
        return false;
    // Encoded in place, as coff::EncodeSymbol lays the record out: a source
    // may have hundreds of thousands of symbols. The new bytes are zeros,
    // which pad a short name and are the marker of a long one.
    const std::size_t at = m_symbols.size();
    m_symbols.resize(at + coff::kSymbolSize);
    uint8_t* const record = m_symbols.data() + at;
    if (inPlace)
        std::memcpy(record + coff::symbol::kName, name.data(), name.size());
    else
        StoreLittleEndian(record + coff::symbol::kNameStringOffset, stringOffset);
    StoreLittleEndian(record + coff::symbol::kValue, value);
    StoreLittleEndian(record + coff::symbol::kSection, section);
    StoreLittleEndian(record + coff::symbol::kType, type);
    record[coff::symbol::kStorageClass] = storageClass;
    record[coff::symbol::kAuxCount] = auxCount;
    return true;
}

bool CSymbolCache::AddAuxEntry(const coff::AuxEntryBytes& record) {
    // An auxiliary entry is counted like a symbol, so it takes the index right after its symbol.
    if (!CheckOpen() || !CountRecord())
        return false;
    m_symbols.insert(m_symbols.end(), record.begin(), record.end());
    return true;
}

bool CSymbolCache::AddSimpleSymbol(std::string_view name, uint16_t section, uint32_t value,
                                   uint8_t storageClass) {
    return AddSymbol(name, value, section, 0, storageClass, 0);
}

bool CSymbolCache::AddTypedSymbol(std::string_view name, uint16_t section, uint32_t value,
                                  uint8_t storageClass, std::string_view typeText, uint32_t size) {
    if (!AddSymbol(name, value, section, 0, storageClass, 1))
        return false;
    coff::TypedLabelAux aux;
    aux.size = size;
    // Short type text goes into the entry itself; longer text goes to the string table, and its
    // offset is again taken before the append.
    if (typeText.size() < coff::kTypeTextInPlaceLimit) {
        aux.text.assign(typeText);
    } else {
        aux.longText = true;
        aux.stringOffset = m_stringTableSize;
        if (!AddString(typeText))
            return false;
    }
    return AddAuxEntry(coff::EncodeTypedLabelAux(aux));
}

bool CSymbolCache::AddSectionSymbol(std::string_view name, uint16_t section, uint32_t base,
                                    uint32_t size, uint16_t relocationCount, uint16_t lineCount) {
    if (!AddSymbol(name, base, section, 0, coff::kClassSection, 1))
        return false;
    coff::SectionAux aux;
    aux.size = size;
    aux.relocationCount = relocationCount;
    aux.lineNumberCount = lineCount;
    return AddAuxEntry(coff::EncodeSectionAux(aux));
}

bool CSymbolCache::AddFileSymbol(std::string_view sourceName) {
    // The file symbol is placed in the debug section with the file class, and its auxiliary entry
    // holds only the string-table offset of the source name.
    if (!AddSymbol(coff::kFileSymbolName, 0, uint16_t(coff::kSectionDebug), 0, coff::kClassFile, 1))
        return false;
    const uint32_t offset = m_stringTableSize;
    if (!AddString(sourceName))
        return false;
    return AddAuxEntry(coff::EncodeFileAux(offset));
}

void CSymbolCache::Reserve(std::size_t records) {
    // The reservation is in bytes, counted on top of what the vector already holds.
    m_symbols.reserve(m_symbols.size() + records * coff::kSymbolSize);
}

bool CSymbolCache::CopyTo(platform::AtomicFileWriter& file) {
    if (!CheckOpen())
        return false;
    uint8_t size[4];
    // The size field is written little-endian between the records and the strings; the && chain
    // stops at the first write that fails.
    platform::StoreLE32(size, m_stringTableSize);
    return file.Write(m_symbols.data(), m_symbols.size()) && file.Write(size, sizeof size) &&
           file.Write(m_strings.data(), m_strings.size());
}

bool CSymbolCache::CopyTo(platform::ByteWriter& file) {
    if (!CheckOpen())
        return false;
    // Answers true whenever the cache is open, whatever these calls do with the bytes.
    file.Bytes(m_symbols.data(), m_symbols.size());
    file.U32(m_stringTableSize);
    file.Bytes(m_strings.data(), m_strings.size());
    return true;
}
