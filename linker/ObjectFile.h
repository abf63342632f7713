#pragma once
// An object file read completely into memory by the linker: its kept
// sections with their data and tables, and its kept symbols. Nothing read
// from the file is trusted: every count, size and offset is checked against
// the file's length before use.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linker/ArrayObjectSection.h"
#include "linker/ArrayObjectSymbol.h"
#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class COutputFile;

class CObjectFile {
public:
    CObjectFile() = default;
    explicit CObjectFile(std::uint8_t symbolClass) : m_symbolClass(symbolClass) {}
    // Its sections and symbols point back at it: it never moves.
    CObjectFile(const CObjectFile&) = delete;
    CObjectFile& operator=(const CObjectFile&) = delete;

    // Reads the whole file (a "\" in the name is read as "/"). A failure is
    // reported as error 3003 and gives false, the lists then empty.
    [[nodiscard]] bool Open(std::string_view name);
    // The same from bytes in memory; name is the name as given.
    [[nodiscard]] bool Load(std::string_view name, std::span<const std::uint8_t> bytes);
    void Clear();

    // The kept symbol with that index, else the section symbol, else null.
    [[nodiscard]] CObjectSymbol* FindSymbolByIndex(int index) const;
    [[nodiscard]] CObjectSection* FindSectionByName(std::string_view name) const;
    // The section that gives a symbol its displacement: the kept section of
    // that name or number, else a section of size 0 that allocation placed
    // (its labels sit where it would have started). Null when neither is.
    [[nodiscard]] const CObjectSection* FindPlacedSectionByName(std::string_view name) const;
    [[nodiscard]] const CObjectSection* FindPlacedSectionByNumber(std::int16_t number) const;

    // Appends the defined globals, each with its section's displacement.
    // A global whose section cannot be found is reported (3006) and skipped;
    // stops only when told to.
    Flow CollectGlobals(CArrayObjectSymbol& table);

    // Debug-information rows of this object (fileNumber counts from 1).
    void WriteRegisters(COutputFile& file, int fileNumber) const;
    void WriteTypedLabels(COutputFile& file, int fileNumber) const;
    void WriteDependencies(COutputFile& file, int fileNumber) const;
    void WriteLineNumbers(COutputFile& file, int fileNumber) const;

    void SetSourcePath(std::string_view path) { m_sourcePath = path; }
    const std::string& GetSourcePath() const { return m_sourcePath; }
    // The name as given on the command line or in the command file.
    const std::string& GetFileName() const { return m_fileName; }
    // The name without its folder, as the reader's messages show it.
    const std::string& GetShortName() const { return m_shortName; }

    // Null before a successful read.
    CArrayObjectSection* GetSections() const { return m_sections.get(); }
    CArrayObjectSymbol* GetSymbols() const { return m_symbols.get(); }
    CArrayObjectSymbol* GetSectionSymbols() const { return m_sectionSymbols.get(); }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    [[nodiscard]] bool Fail(std::string text);
    // The file's bytes, or false with the last error set.
    [[nodiscard]] bool ReadWholeFile(std::vector<std::uint8_t>& bytes);
    [[nodiscard]] bool ReadContents(platform::ByteReader& reader);
    [[nodiscard]] bool ReadFileHeader(platform::ByteReader& reader);
    [[nodiscard]] bool ReadOptionalHeader(platform::ByteReader& reader);
    [[nodiscard]] bool ReadSymbols(platform::ByteReader& reader);

    std::uint8_t m_symbolClass = 0;
    std::uint32_t m_timeStamp = 0;
    std::uint32_t m_symbolCount = 0;
    std::uint32_t m_symbolTableOffset = 0;
    std::uint16_t m_sectionCount = 0;
    std::uint16_t m_optionalHeaderSize = 0;
    std::uint16_t m_flags = 0;
    platform::ErrorText m_error;
    std::string m_fileName;
    std::string m_shortName;
    std::string m_sourcePath;
    std::unique_ptr<CArrayObjectSection> m_sections;
    std::unique_ptr<CArrayObjectSymbol> m_symbols;
    std::unique_ptr<CArrayObjectSymbol> m_sectionSymbols;
};
