#pragma once
// Object files built byte by byte for the tests and benchmarks of the
// assembler's writer and the linker's reader. Everything here is written
// field by field by hand, independently of the format header's encoders, so
// that a test compares the shared code with a second reading of the format.
//
//   Bytes        expected bytes, one field at a time
//   RawObject    a whole file from sections and symbols given as they are
//                stored (symbol indexes, auxiliary entries), with the offset
//                of every part recorded so that a test can cut or corrupt
//                the bytes at a chosen point
//   ObjectBuilder  a whole file as the assembler lays it out: ".file", the
//                symbols in the order added, one section symbol per section;
//                relocations name their targets
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testcoff {

using AuxEntry = std::array<std::uint8_t, 18>;

class Bytes {
public:
    Bytes& U8(unsigned v) {
        m_bytes.push_back(std::uint8_t(v));
        return *this;
    }
    Bytes& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // text cut or NUL-padded to width bytes.
    Bytes& Text(const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            U8(i < text.size() ? std::uint8_t(text[i]) : 0);
        return *this;
    }
    Bytes& Zeros(std::size_t n) { return Text("", n); }
    Bytes& CString(const std::string& text) {
        Text(text, text.size());
        return U8(0);
    }
    Bytes& Raw(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    template <std::size_t N> Bytes& Raw(const std::array<std::uint8_t, N>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // An 18-byte symbol entry with its name in place.
    Bytes& Symbol(const std::string& name, std::uint32_t value, unsigned section,
                  unsigned storageClass, unsigned aux) {
        return Text(name, 8).U32(value).U16(section).U16(0).U8(storageClass).U8(aux);
    }
    // The same with the name at a string-table offset.
    Bytes& LongSymbol(std::uint32_t offset, std::uint32_t value, unsigned section,
                      unsigned storageClass, unsigned aux) {
        return U32(0).U32(offset).U32(value).U16(section).U16(0).U8(storageClass).U8(aux);
    }
    // The name in place when it has 1 to 8 characters, else stringOffset.
    Bytes& AnySymbol(const std::string& name, std::uint32_t stringOffset, std::uint32_t value,
                     unsigned section, unsigned storageClass, unsigned aux) {
        if (!name.empty() && name.size() <= 8)
            return Symbol(name, value, section, storageClass, aux);
        return LongSymbol(stringOffset, value, section, storageClass, aux);
    }
    // A 40-byte section header; physical and virtual address are both base.
    Bytes& SectionHeader(const std::string& name, std::uint32_t size, std::uint32_t data,
                         std::uint32_t relocations, std::uint32_t lines, unsigned relocationCount,
                         unsigned lineCount, unsigned flags, std::uint32_t base = 0) {
        return Text(name, 8)
            .U32(base)
            .U32(base)
            .U32(size)
            .U32(data)
            .U32(relocations)
            .U32(lines)
            .U16(relocationCount)
            .U16(lineCount)
            .U16(flags)
            .U8(0)
            .U8(0);
    }
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.at(offset + std::size_t(i)) = std::uint8_t(v >> (8 * i));
    }
    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

inline AuxEntry ToAux(const Bytes& bytes) {
    AuxEntry aux{};
    const std::vector<std::uint8_t>& data = bytes.Data();
    for (std::size_t i = 0; i < aux.size() && i < data.size(); ++i)
        aux[i] = data[i];
    return aux;
}
// The auxiliary entry of a section symbol.
inline AuxEntry SectionAux(std::uint32_t size, std::uint16_t relocations = 0,
                           std::uint16_t lines = 0) {
    return ToAux(Bytes().U32(size).U16(relocations).U16(lines));
}
// The auxiliary entry of ".file": the path at a string-table offset.
inline AuxEntry FileAux(std::uint32_t pathOffset) {
    return ToAux(Bytes().U32(0).U32(pathOffset));
}
// A typed label's entry with its type text in place (1 to 13 characters).
inline AuxEntry TypedAux(std::uint32_t size, const std::string& text) {
    return ToAux(Bytes().U32(size).Text(text, 14));
}
// A typed label's entry with its type text in the string table.
inline AuxEntry LongTypedAux(std::uint32_t size, std::uint32_t textOffset) {
    return ToAux(Bytes().U32(size).U8(0).U8(1).U8(2).U8(3).U32(textOffset));
}

inline constexpr unsigned kFlagText = 0x0020;
inline constexpr unsigned kFlagData = 0x0040;
inline constexpr unsigned kFlagUninitialised = 0x0080;

struct Relocation {
    std::uint32_t address = 0;
    std::uint16_t symbolIndex = 0;
    std::uint16_t reserved = 0;
    std::uint16_t type = 0x0010;
};

struct LineNumber {
    std::uint32_t address = 0;
    std::uint16_t line = 0;
};

struct SectionSpec {
    std::string name;
    std::uint32_t base = 0;
    std::vector<std::uint8_t> data; // initialised section: its bytes
    bool uninitialised = false;
    std::uint32_t uninitialisedSize = 0; // uninitialised section: its size (no data)
    std::vector<Relocation> relocations;
    std::vector<LineNumber> lines;
};

struct SymbolSpec {
    std::string name;
    std::uint32_t value = 0;
    std::int16_t section = 0;
    std::uint8_t storageClass = 0;
    std::vector<AuxEntry> aux;
};

// Where each part of a built file begins.
struct Layout {
    std::vector<std::size_t> sectionHeaders, data, relocations, lines;
    std::size_t symbolTable = 0;
    std::size_t stringTable = 0;
    std::size_t size = 0;
    std::uint32_t symbolCount = 0;
};

class RawObject {
public:
    // String-table offset of text. Long symbol names are added behind the
    // strings added here when the file is built.
    std::uint32_t AddString(const std::string& text) {
        const std::uint32_t offset = std::uint32_t(4 + m_strings.size());
        m_strings.insert(m_strings.end(), text.begin(), text.end());
        m_strings.push_back(0);
        return offset;
    }
    // Number of the section, counted from 1.
    int AddSection(SectionSpec section) {
        sections.push_back(std::move(section));
        return int(sections.size());
    }
    // Index of the symbol in the table.
    int AddSymbol(SymbolSpec symbol) {
        const int index = m_nextIndex;
        m_nextIndex += 1 + int(symbol.aux.size());
        symbols.push_back(std::move(symbol));
        return index;
    }

    std::vector<std::uint8_t> Build(Layout* layout = nullptr) const {
        Layout local;
        Layout& l = layout != nullptr ? *layout : local;
        l = Layout();
        std::vector<std::uint8_t> strings = m_strings;
        const auto addString = [&strings](const std::string& text) {
            const std::uint32_t offset = std::uint32_t(4 + strings.size());
            strings.insert(strings.end(), text.begin(), text.end());
            strings.push_back(0);
            return offset;
        };
        std::uint32_t count = 0;
        for (const SymbolSpec& s : symbols)
            count += 1 + std::uint32_t(s.aux.size());
        l.symbolCount = count;

        Bytes out;
        out.U16(0x0091)
            .U16(unsigned(sections.size()))
            .U32(timeStamp)
            .U32(0) // the symbol table's offset, patched below
            .U32(count)
            .U16(unsigned(optionalHeader.size()))
            .U16(0x0120)
            .Raw(optionalHeader);

        // Headers first, then each initialised section's data and tables.
        const std::size_t headersAt = out.Size();
        std::size_t position = headersAt + 40 * sections.size();
        std::vector<std::size_t> dataAt;
        for (const SectionSpec& s : sections) {
            l.sectionHeaders.push_back(out.Size());
            if (s.uninitialised) {
                out.SectionHeader(s.name, s.uninitialisedSize, 0, 0, 0,
                                  unsigned(s.relocations.size()), unsigned(s.lines.size()),
                                  kFlagUninitialised, s.base);
                l.data.push_back(0);
                l.relocations.push_back(0);
                l.lines.push_back(0);
                continue;
            }
            const std::size_t data = position;
            const std::size_t relocations = data + s.data.size();
            const std::size_t lines = relocations + 10 * s.relocations.size();
            position = lines + 6 * s.lines.size();
            out.SectionHeader(s.name, std::uint32_t(s.data.size()), std::uint32_t(data),
                              std::uint32_t(relocations), std::uint32_t(lines),
                              unsigned(s.relocations.size()), unsigned(s.lines.size()),
                              s.name == ".data" ? kFlagData : kFlagText, s.base);
            l.data.push_back(data);
            l.relocations.push_back(relocations);
            l.lines.push_back(lines);
        }
        for (const SectionSpec& s : sections) {
            if (s.uninitialised)
                continue;
            out.Raw(s.data);
            for (const Relocation& r : s.relocations)
                out.U32(r.address).U16(r.symbolIndex).U16(r.reserved).U16(r.type);
            for (const LineNumber& n : s.lines)
                out.U32(n.address).U16(n.line);
        }

        l.symbolTable = out.Size();
        out.PatchU32(8, std::uint32_t(l.symbolTable));
        for (const SymbolSpec& s : symbols) {
            const bool inPlace = !s.name.empty() && s.name.size() <= 8;
            out.AnySymbol(s.name, inPlace ? 0 : addString(s.name), s.value,
                          unsigned(std::uint16_t(s.section)), s.storageClass,
                          unsigned(s.aux.size()));
            for (const AuxEntry& a : s.aux)
                out.Raw(a);
        }
        l.stringTable = out.Size();
        if (writeStringTable)
            out.U32(std::uint32_t(4 + strings.size())).Raw(strings);
        l.size = out.Size();
        return out.Data();
    }

    std::vector<SectionSpec> sections;
    std::vector<SymbolSpec> symbols;
    std::vector<std::uint8_t> optionalHeader;
    bool writeStringTable = true;
    std::uint32_t timeStamp = 0x12345678;

private:
    std::vector<std::uint8_t> m_strings;
    int m_nextIndex = 0;
};

struct TestSymbol {
    std::string name;
    std::uint32_t value = 0;
    std::int16_t section = 0;
    std::uint8_t storageClass = 2;
    // A typed label's size and type text (auxiliary entry) when set.
    std::optional<std::uint32_t> typedSize;
    std::string typeText;
};

class ObjectBuilder {
public:
    explicit ObjectBuilder(std::string sourcePath = std::string())
        : m_sourcePath(std::move(sourcePath)) {}

    // Sections are numbered from 1 in the order added.
    int AddSection(const std::string& name, std::uint32_t base, std::vector<std::uint8_t> data) {
        m_sections.push_back({name, base, std::move(data), false, 0, {}, {}});
        m_relocationTargets.emplace_back();
        return int(m_sections.size());
    }
    int AddUninitialised(const std::string& name, std::uint32_t base, std::uint32_t size) {
        m_sections.push_back({name, base, {}, true, size, {}, {}});
        m_relocationTargets.emplace_back();
        return int(m_sections.size());
    }
    // target: a symbol added to the object, "section:<name>" for a section
    // symbol, or empty for the section itself (index 0xFFFF).
    void AddRelocation(int section, std::uint32_t address, const std::string& target) {
        m_relocationTargets.at(std::size_t(section - 1)).push_back({address, target});
    }
    void AddLine(int section, std::uint32_t address, std::uint16_t line) {
        m_sections.at(std::size_t(section - 1)).lines.push_back({address, line});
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

    RawObject ToRaw() const {
        RawObject raw;
        std::map<std::string, std::uint16_t> index;
        raw.AddSymbol({".file", 0, -2, 103, {FileAux(raw.AddString(m_sourcePath))}});
        for (const TestSymbol& s : m_symbols) {
            std::vector<AuxEntry> aux;
            if (s.typedSize)
                aux.push_back(s.typeText.size() <= 13
                                  ? TypedAux(*s.typedSize, s.typeText)
                                  : LongTypedAux(*s.typedSize, raw.AddString(s.typeText)));
            index.emplace(s.name, std::uint16_t(raw.AddSymbol(
                                      {s.name, s.value, s.section, s.storageClass, aux})));
        }
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            const SectionSpec& s = m_sections[i];
            const std::uint32_t size =
                s.uninitialised ? s.uninitialisedSize : std::uint32_t(s.data.size());
            index.emplace("section:" + s.name,
                          std::uint16_t(raw.AddSymbol(
                              {s.name,
                               s.base,
                               std::int16_t(i + 1),
                               3,
                               {SectionAux(size, std::uint16_t(m_relocationTargets[i].size()),
                                           std::uint16_t(s.lines.size()))}})));
        }
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            SectionSpec section = m_sections[i];
            for (const auto& [address, target] : m_relocationTargets[i])
                section.relocations.push_back(
                    {address, target.empty() ? std::uint16_t(0xFFFF) : index.at(target)});
            raw.AddSection(std::move(section));
        }
        return raw;
    }
    std::vector<std::uint8_t> Build() const { return ToRaw().Build(); }
    std::string BuildText() const {
        const std::vector<std::uint8_t> bytes = Build();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    struct Target {
        std::uint32_t address;
        std::string target;
    };
    std::string m_sourcePath;
    std::vector<SectionSpec> m_sections;
    std::vector<std::vector<Target>> m_relocationTargets;
    std::vector<TestSymbol> m_symbols;
};

} // namespace testcoff
