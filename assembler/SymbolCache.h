#pragma once
// Collects the object file's symbol records and string table while the file
// itself receives headers and section data, and appends both behind the
// section data at the end. Both are kept in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CoffFormat.h"
#include "platform/ErrorText.h"

namespace platform {
class AtomicFileWriter;
class ByteWriter;
} // namespace platform

class CSymbolCache {
public:
    CSymbolCache() = default;

    // Empties both tables: count 0, string table size 4.
    [[nodiscard]] bool Open();
    void Close();
    bool IsOpen() const { return m_open; }

    // Records written so far (auxiliary entries included): also the index
    // of the next record.
    uint32_t GetCount() const { return m_count; }
    // Size of the string table with its 4-byte size field: also the offset
    // of the next string.
    uint32_t GetStringTableSize() const { return m_stringTableSize; }

    // One 18-byte record; a name longer than 8 characters goes to the string
    // table.
    [[nodiscard]] bool AddSymbol(std::string_view name, uint32_t value, uint16_t section,
                                 uint16_t type, uint8_t storageClass, uint8_t auxCount);
    [[nodiscard]] bool AddAuxEntry(const coff::AuxEntryBytes& record);
    // Appends text and its NUL; its offset is the size before the call.
    [[nodiscard]] bool AddString(std::string_view text);

    // Type 0, no auxiliary entry.
    [[nodiscard]] bool AddSimpleSymbol(std::string_view name, uint16_t section, uint32_t value,
                                       uint8_t storageClass);
    // With one typed-label auxiliary entry (type text in place below 14
    // characters, else in the string table behind the marker bytes).
    [[nodiscard]] bool AddTypedSymbol(std::string_view name, uint16_t section, uint32_t value,
                                      uint8_t storageClass, std::string_view typeText,
                                      uint32_t size);
    // Class 3 with one section auxiliary entry.
    [[nodiscard]] bool AddSectionSymbol(std::string_view name, uint16_t section, uint32_t base,
                                        uint32_t size, uint16_t relocationCount,
                                        uint16_t lineCount);
    // ".file" (class 103, section -2) with its auxiliary entry; the path is
    // placed in the string table whatever its length.
    [[nodiscard]] bool AddFileSymbol(std::string_view sourceName);

    // Room for this many more records, so that a large table is not copied
    // on its way up.
    void Reserve(std::size_t records);
    // The symbol records, then the string table's size, then its strings.
    [[nodiscard]] bool CopyTo(platform::ByteWriter& file);
    // The same straight into the file, behind what it holds.
    [[nodiscard]] bool CopyTo(platform::AtomicFileWriter& file);
    // Bytes CopyTo writes.
    std::size_t GetTableBytes() const { return m_symbols.size() + 4 + m_strings.size(); }

    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    bool Fail(std::string message);
    [[nodiscard]] bool CheckOpen();
    [[nodiscard]] bool CountRecord();

    platform::ErrorText m_error;
    std::vector<uint8_t> m_strings; // without the size field
    std::vector<uint8_t> m_symbols;
    uint32_t m_count = 0;
    uint32_t m_stringTableSize = coff::kStringTableSizeField;
    bool m_open = false;
};
