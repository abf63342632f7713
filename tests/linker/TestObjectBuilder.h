/*
 * Add calls only record sections, relocations, lines and symbols, and Build lays them all out in
 * one pass. It first numbers every symbol so that relocations can name their target by index. It
 * then works out each section's file offsets from the fixed header sizes, and patches the symbol
 * table's offset in once the data before it is written. Long names and type texts go into the
 * string table as they are written, so their offsets follow write order. Build is const and can
 * run repeatedly; BuildText gives the same bytes.
 */
#pragma once
// Builds MSP430 COFF object files byte by byte for the linker's tests and
// benchmark, in the layout the assembler writes: file header, section
// headers, each initialised section's data, relocations and line numbers,
// the symbol table (".file", the symbols in the order added, the section
// symbols) and the string table.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/BinaryIO.h"

namespace linktest {

struct TestRelocation {
    std::uint32_t address = 0; // in the section's own address space
    // A symbol added to the object, "section:<name>" for a section symbol,
    // or empty for the section itself (index 0xFFFF).
    std::string target;
};

struct TestLine {
    std::uint32_t address = 0;
    std::uint16_t line = 0;
};

// An initialised section gets its data, relocations and lines written. An uninitialised one gets
// only its header and section symbol, with zero file offsets.
struct TestSection {
    std::string name;
    std::uint32_t base = 0;
    std::uint32_t size = 0;
    bool initialised = true;
    std::vector<std::uint8_t> data; // size bytes when initialised
    std::vector<TestRelocation> relocations;
    std::vector<TestLine> lines;
};

struct TestSymbol {
    std::string name;
    std::uint32_t value = 0;
    // The number AddSection returned; externals, register aliases and dependencies use 0.
    std::int16_t section = 0;
    // 2 is what AddGlobal writes; the other helpers write 6, 5, 4 or the caller's class.
    std::uint8_t storageClass = 2;
    // A typed label's size and type text (auxiliary entry) when set.
    std::optional<std::uint32_t> typedSize;
    // Written only when typedSize is set.
    std::string typeText;
};

class TestObjectBuilder {
public:
    explicit TestObjectBuilder(std::string sourcePath = std::string())
        : m_sourcePath(std::move(sourcePath)) {}

    // Sections are numbered from 1 in the order added.
    int AddSection(const std::string& name, std::uint32_t base, std::vector<std::uint8_t> data) {
        TestSection section;
        section.name = name;
        section.base = base;
        section.size = std::uint32_t(data.size());
        section.data = std::move(data);
        m_sections.push_back(std::move(section));
        // Returns the new count, so the first section is 1; this number is what Section,
        // AddRelocation, AddLine and the symbol helpers take.
        return int(m_sections.size());
    }
    int AddUninitialised(const std::string& name, std::uint32_t base, std::uint32_t size) {
        TestSection section;
        section.name = name;
        section.base = base;
        section.size = size;
        section.initialised = false;
        m_sections.push_back(std::move(section));
        return int(m_sections.size());
    }
    // Throws std::out_of_range for 0 or a number not yet returned.
    TestSection& Section(int number) { return m_sections.at(std::size_t(number - 1)); }
    void AddRelocation(int section, std::uint32_t address, const std::string& target) {
        // The target name is resolved only in Build, so its symbol may be added after this call.
        Section(section).relocations.push_back({address, target});
    }
    void AddLine(int section, std::uint32_t address, std::uint16_t line) {
        Section(section).lines.push_back({address, line});
    }
    void AddSymbol(TestSymbol symbol) { m_symbols.push_back(std::move(symbol)); }
    void AddGlobal(const std::string& name, int section, std::uint32_t value) {
        AddSymbol({name, value, std::int16_t(section), 2, std::nullopt, {}});
    }
    void AddLocal(const std::string& name, int section, std::uint32_t value) {
        AddSymbol({name, value, std::int16_t(section), 6, std::nullopt, {}});
    }
    void AddExternal(const std::string& name) { AddSymbol({name, 0, 0, 5, std::nullopt, {}}); }
    void AddTypedLabel(const std::string& name, int section, std::uint32_t value, std::uint8_t cls,
                       std::uint32_t size, const std::string& type) {
        AddSymbol({name, value, std::int16_t(section), cls, size, type});
    }
    void AddRegisterAlias(const std::string& name, std::uint32_t reg) {
        AddSymbol({name, reg, 0, 4, std::nullopt, {}});
    }
    void AddDependency(const std::string& name, std::uint8_t cls) {
        AddSymbol({name, 0, 0, cls, std::nullopt, {}});
    }

    std::vector<std::uint8_t> Build() const {
        // Symbol indexes: ".file" and its auxiliary entry take 0 and 1.
        std::map<std::string, std::uint32_t> index;
        std::uint32_t next = 2;
        for (const TestSymbol& symbol : m_symbols) {
            // emplace keeps the first index when a name repeats, so a relocation to a repeated
            // name resolves to its first symbol.
            index.emplace(symbol.name, next);
            // A typed symbol is followed by its auxiliary entry, which takes an index too.
            next += symbol.typedSize ? 2 : 1;
        }
        for (const TestSection& section : m_sections) {
            index.emplace("section:" + section.name, next);
            next += 2;
        }
        // Symbols A, then typed B, then sections .text and .data give A=2, B=3 (auxiliary 4),
        // section:.text=5, section:.data=7 and a count of 9.
        const std::uint32_t symbolCount = next;

        std::string strings;
        const auto stringOffset = [&strings](const std::string& text) {
            // The string table opens with its own 4-byte length, so the first string sits at
            // offset 4.
            const std::uint32_t offset = std::uint32_t(4 + strings.size());
            strings += text;
            strings += '\0';
            return offset;
        };

        platform::ByteWriter out;
        out.U16(0x0091);
        out.U16(std::uint16_t(m_sections.size()));
        out.U32(0x12345678);
        // Remembered because the symbol table's offset is known only after all section data is
        // written.
        const std::size_t symbolOffsetField = out.Size();
        out.U32(0);
        out.U32(symbolCount);
        out.U16(0);
        out.U16(0x0120);

        // The file header is 20 bytes and each section header 40. With two sections, data starts
        // at 100. If the first is initialised with 6 bytes, one relocation and two lines, its data
        // is at 100, relocations at 106, lines at 116, and the next section starts at 128.
        std::uint32_t position = std::uint32_t(20 + 40 * m_sections.size());
        std::vector<std::size_t> headerOffsets;
        for (const TestSection& section : m_sections) {
            headerOffsets.push_back(out.Size());
            out.FixedText(section.name, 8);
            out.U32(section.base);
            out.U32(section.base);
            out.U32(section.size);
            if (section.initialised) {
                out.U32(position);
                position += section.size;
                out.U32(position);
                // 10 bytes per relocation entry and 6 per line entry, matching what the data loop
                // writes, so a change to either layout must change both.
                position += std::uint32_t(10 * section.relocations.size());
                out.U32(position);
                position += std::uint32_t(6 * section.lines.size());
            } else {
                // Uninitialised sections have no bytes in the file and leave position unchanged.
                out.U32(0);
                out.U32(0);
                out.U32(0);
            }
            out.U16(std::uint16_t(section.relocations.size()));
            out.U16(std::uint16_t(section.lines.size()));
            // One flag word for a section named ".data", another for other initialised sections, a
            // third for uninitialised ones.
            out.U16(section.initialised ? (section.name == ".data" ? 0x0040 : 0x0020) : 0x0080);
            out.U8(0);
            out.U8(0);
        }
        for (const TestSection& section : m_sections) {
            if (!section.initialised)
                continue;
            // Must follow the header loop's order: data, relocations, then lines, section by
            // section, or the offsets written there point at the wrong bytes.
            out.Bytes(section.data.data(), section.data.size());
            for (const TestRelocation& relocation : section.relocations) {
                out.U32(relocation.address);
                // A target that was never added makes index.at throw std::out_of_range; the index
                // is cut to 16 bits.
                out.U16(relocation.target.empty() ? 0xFFFF
                                                  : std::uint16_t(index.at(relocation.target)));
                out.U16(0);
                out.U16(0x0010);
            }
            for (const TestLine& line : section.lines) {
                out.U32(line.address);
                out.U16(line.line);
            }
        }

        out.PatchU32(symbolOffsetField, std::uint32_t(out.Size()));
        const auto name = [&](const std::string& text) {
            // Up to 8 characters go inline; longer names become four zero bytes and a string-table
            // offset.
            if (text.size() <= 8) {
                out.FixedText(text, 8);
            } else {
                out.U32(0);
                out.U32(stringOffset(text));
            }
        };
        // Index 0, followed by an auxiliary entry that holds the source path's string offset.
        name(".file");
        out.U32(0);
        out.U16(0xFFFE);
        out.U16(0);
        out.U8(103);
        out.U8(1);
        out.U32(0);
        out.U32(stringOffset(m_sourcePath));
        out.Zeros(10);
        // Each entry and each auxiliary is 18 bytes; for a typed label that is 4 size bytes and 14
        // of type text.
        for (const TestSymbol& symbol : m_symbols) {
            name(symbol.name);
            out.U32(symbol.value);
            out.U16(std::uint16_t(symbol.section));
            out.U16(0);
            out.U8(symbol.storageClass);
            out.U8(symbol.typedSize ? 1 : 0);
            if (symbol.typedSize) {
                out.U32(*symbol.typedSize);
                if (symbol.typeText.size() <= 13) {
                    out.FixedText(symbol.typeText, 14);
                } else {
                    // Type text over 13 characters is written as four fixed bytes, its string
                    // offset and six zeros, keeping the entry at 18 bytes.
                    out.U8(0);
                    out.U8(1);
                    out.U8(2);
                    out.U8(3);
                    out.U32(stringOffset(symbol.typeText));
                    out.Zeros(6);
                }
            }
        }
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            const TestSection& section = m_sections[i];
            name(section.name);
            out.U32(section.base);
            // i + 1 matches AddSection's numbering. Each section symbol has one auxiliary entry
            // with size and counts, hence two indexes per section in the numbering.
            out.U16(std::uint16_t(i + 1));
            out.U16(0);
            out.U8(3);
            out.U8(1);
            out.U32(section.size);
            out.U16(std::uint16_t(section.relocations.size()));
            out.U16(std::uint16_t(section.lines.size()));
            out.Zeros(10);
        }
        // The length includes its own 4 bytes.
        out.U32(std::uint32_t(4 + strings.size()));
        out.Bytes(strings.data(), strings.size());
        return out.Data();
    }

    std::string BuildText() const {
        const std::vector<std::uint8_t> bytes = Build();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::string m_sourcePath;
    std::vector<TestSection> m_sections;
    std::vector<TestSymbol> m_symbols;
};

} // namespace linktest
