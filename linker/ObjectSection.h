#pragma once
// A section of an object file as the linker keeps it: header fields, raw
// data, relocation and line-number tables, and the address that allocation
// gives it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "linker/ArrayLineNumberEntry.h"
#include "linker/ArrayRelocationEntry.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CObjectFile;
class CArrayObjectSymbol;
class COutputFile;

class CObjectSection {
public:
    explicit CObjectSection(CObjectFile* owner) : m_owner(owner) {}

    // The 40-byte header at the reader's position; false when cut short.
    [[nodiscard]] bool ReadHeader(platform::ByteReader& reader, std::uint16_t number);
    // Raw data, then relocations, then line numbers, each checked against the file.
    [[nodiscard]] bool LoadData(platform::ByteReader& reader);
    [[nodiscard]] bool LoadRawData(platform::ByteReader& reader);
    [[nodiscard]] bool LoadRelocationTable(platform::ByteReader& reader);
    [[nodiscard]] bool LoadLineNumberTable(platform::ByteReader& reader);

    // Places the section; its line numbers move with it.
    void SetAddress(std::uint32_t address);
    // Whether allocation has placed the section.
    bool IsPlaced() const { return m_placed; }
    // New address minus physical address, 32-bit.
    std::int32_t GetDisplacement() const { return std::int32_t(m_newAddress - m_physicalAddress); }

    // Adds to every relocated word of the data the displacement of the
    // section or the address of the global it names. Each failing entry is
    // reported (code 3008) and left as it was; stops only when told to.
    Flow Relocate(const CArrayObjectSymbol& globals);

    // The section's row of the map's SECTION ALLOCATION MAP block.
    void WriteMap(COutputFile& file) const;
    // The section's debug-information line rows.
    void WriteLineNumbers(COutputFile& file, int fileNumber) const;

    const std::string& GetName() const { return m_name; }
    std::uint32_t GetNewAddress() const { return m_newAddress; }
    std::uint32_t GetPhysicalAddress() const { return m_physicalAddress; }
    std::uint32_t GetSize() const { return m_size; }
    std::uint16_t GetNumber() const { return m_number; }
    // The object file's name as given.
    const std::string& GetFileName() const;
    [[nodiscard]] bool HasData() const { return m_hasData; }
    // size bytes, or null when the section carries no data.
    const std::uint8_t* GetData() const { return m_hasData ? m_data.data() : nullptr; }
    std::uint8_t* GetData() { return m_hasData ? m_data.data() : nullptr; }
    // Null when the section has no such table.
    const CArrayRelocationEntry* GetRelocations() const { return m_relocations.get(); }
    const CArrayLineNumberEntry* GetLineNumbers() const { return m_lineNumbers.get(); }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    [[nodiscard]] bool Truncated(const char* where);
    Flow RelocateEntry(const CRelocationEntry& entry, const CArrayObjectSymbol& globals);

    CObjectFile* m_owner;
    platform::ErrorText m_error;
    std::string m_name;
    std::uint32_t m_newAddress = 0;
    std::uint32_t m_physicalAddress = 0;
    std::uint32_t m_virtualAddress = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_dataOffset = 0;
    std::uint32_t m_relocationOffset = 0;
    std::uint16_t m_relocationCount = 0;
    std::uint32_t m_lineNumberOffset = 0;
    std::uint16_t m_lineNumberCount = 0;
    std::uint16_t m_flags = 0;
    std::uint8_t m_reserved = 0;
    std::uint8_t m_page = 0;
    bool m_hasData = false;
    std::vector<std::uint8_t> m_data;
    std::unique_ptr<CArrayRelocationEntry> m_relocations;
    std::unique_ptr<CArrayLineNumberEntry> m_lineNumbers;
    std::uint16_t m_number = 0;
    std::int32_t m_lineDisplacement = 0; // what the line numbers have been moved by
    bool m_placed = false;
};
