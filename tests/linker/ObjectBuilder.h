/*
 * Builds an object file image in memory from section and symbol specs in a single Build call. The
 * file header and optional header come first, followed by zeroed room for the section headers.
 * Those headers are filled in only once each section's data, relocations and line numbers are
 * written and their offsets are known. The symbol table follows, then the length-prefixed string
 * table. Long symbol names are appended to that table during Build, after any AddString text, so
 * earlier offsets stay valid.
 */
#pragma once
// Hand-built object files for the linker's reader tests: sections, symbols
// and the string table laid out as the assembler lays them out, with the
// offset of every part recorded so that tests can cut or corrupt the bytes
// at a chosen point.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/CoffFormat.h"
#include "platform/BinaryIO.h"

namespace linkertest {

// An uninitialised section writes no data to the file; its header size comes from
// uninitialisedSize instead.
struct SectionSpec {
    std::string name;
    std::uint32_t base = 0;
    std::vector<std::uint8_t> data; // initialised section: its bytes
    bool uninitialised = false;
    std::uint32_t uninitialisedSize = 0; // uninitialised section: its size (no data)
    std::vector<coff::RelocationRecord> relocations;
    std::vector<coff::LineNumberRecord> lines;
};

struct SymbolSpec {
    std::string name;
    std::uint32_t value = 0;
    std::int16_t section = 0;
    std::uint8_t storageClass = 0;
    std::vector<coff::AuxEntryBytes> aux;
};

// Holds the file offsets recorded by Build. The per-section vectors follow section order, with 0
// for parts an uninitialised section lacks. symbolCount includes auxiliary entries.
struct Layout {
    std::vector<std::size_t> sectionHeaders, data, relocations, lines;
    std::size_t symbolTable = 0;
    std::size_t stringTable = 0;
    std::size_t size = 0;
    std::uint32_t symbolCount = 0;
};

class ObjectBuilder {
public:
    // String-table offset of text, stored as the assembler stores it.
    std::uint32_t AddString(const std::string& text) {
        // Offsets start at 4 because the table begins with its own 4-byte length, which counts
        // itself. The first string is at 4, and adding "ab" moves the next one to 7.
        const std::uint32_t offset = std::uint32_t(4 + m_strings.size());
        m_strings.insert(m_strings.end(), text.begin(), text.end());
        m_strings.push_back(0);
        return offset;
    }
    int AddSection(SectionSpec section) {
        sections.push_back(std::move(section));
        // Section numbers start at 1: the first section added returns 1.
        return int(sections.size());
    }
    // Index of the symbol in the table.
    int AddSymbol(SymbolSpec symbol) {
        const int index = m_nextIndex;
        // Each auxiliary entry takes a table slot of its own, so a symbol at index 0 with two aux
        // entries puts the next symbol at 3.
        m_nextIndex += 1 + int(symbol.aux.size());
        symbols.push_back(std::move(symbol));
        return index;
    }

    std::vector<std::uint8_t> Build(Layout* layout = nullptr) {
        Layout local;
        // Without a caller's Layout, a local one takes the offsets. Either way it is reset first,
        // so values from an earlier build do not remain.
        Layout& l = layout != nullptr ? *layout : local;
        l = Layout();
        platform::ByteWriter out;
        std::uint32_t count = 0;
        for (const SymbolSpec& s : symbols)
            count += 1 + std::uint32_t(s.aux.size());
        l.symbolCount = count;

        coff::FileHeader header;
        header.sectionCount = std::uint16_t(sections.size());
        header.symbolCount = count;
        header.optionalHeaderSize = std::uint16_t(optionalHeader.size());
        Put(out, coff::EncodeFileHeader(header));
        // optionalHeader is copied as given, after the file header that records its size.
        out.Bytes(optionalHeader.data(), optionalHeader.size());

        const std::size_t headersAt = out.Size();
        // The headers need the data offsets written below, so they are copied over these zeros
        // after the loop.
        out.Zeros(coff::kSectionHeaderSize * sections.size());
        std::vector<coff::SectionHeader> headers;
        for (const SectionSpec& s : sections) {
            coff::SectionHeader h;
            h.name = s.name;
            h.physicalAddress = h.virtualAddress = s.base;
            h.relocationCount = std::uint16_t(s.relocations.size());
            h.lineNumberCount = std::uint16_t(s.lines.size());
            if (s.uninitialised) {
                h.size = s.uninitialisedSize;
                h.flags = coff::kSectionFlagUninitialised;
                l.data.push_back(0);
                l.relocations.push_back(0);
                l.lines.push_back(0);
            } else {
                h.size = std::uint32_t(s.data.size());
                h.flags = coff::kSectionFlagText;
                h.dataOffset = std::uint32_t(out.Size());
                l.data.push_back(out.Size());
                out.Bytes(s.data.data(), s.data.size());
                // The relocation and line-number offsets are recorded even when their lists are
                // empty; then each equals the offset that follows.
                h.relocationOffset = std::uint32_t(out.Size());
                l.relocations.push_back(out.Size());
                for (const auto& r : s.relocations)
                    Put(out, coff::EncodeRelocation(r));
                h.lineNumberOffset = std::uint32_t(out.Size());
                l.lines.push_back(out.Size());
                for (const auto& n : s.lines)
                    Put(out, coff::EncodeLineNumber(n));
            }
            headers.push_back(h);
        }
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const auto bytes = coff::EncodeSectionHeader(headers[i]);
            const std::size_t at = headersAt + i * coff::kSectionHeaderSize;
            l.sectionHeaders.push_back(at);
            std::copy(bytes.begin(), bytes.end(), out.Data().begin() + long(at));
        }

        l.symbolTable = out.Size();
        // The symbol table's offset is only known now, so it is patched into the file header
        // already written.
        out.PatchU32(coff::file_header::kSymbolTableOffset, std::uint32_t(l.symbolTable));
        for (const SymbolSpec& s : symbols) {
            coff::SymbolRecord r;
            // A name that does not fit in place goes to the string table, and the record keeps its
            // offset.
            if (coff::NameFitsInPlace(s.name)) {
                r.name = s.name;
            } else {
                r.longName = true;
                r.stringOffset = AddString(s.name);
            }
            r.value = s.value;
            r.section = s.section;
            r.storageClass = s.storageClass;
            r.auxCount = std::uint8_t(s.aux.size());
            Put(out, coff::EncodeSymbol(r));
            for (const auto& a : s.aux)
                Put(out, a);
        }
        l.stringTable = out.Size();
        // With writeStringTable false the file ends after the symbols, and stringTable still
        // records that end, equal to size.
        if (writeStringTable) {
            out.U32(std::uint32_t(4 + m_strings.size()));
            out.Bytes(m_strings.data(), m_strings.size());
        }
        l.size = out.Size();
        return out.Data();
    }

    std::vector<SectionSpec> sections;
    std::vector<SymbolSpec> symbols;
    std::vector<std::uint8_t> optionalHeader;
    bool writeStringTable = true;

private:
    template <class Bytes> static void Put(platform::ByteWriter& out, const Bytes& bytes) {
        out.Bytes(bytes.data(), bytes.size());
    }

    std::vector<std::uint8_t> m_strings;
    int m_nextIndex = 0;
};

inline coff::AuxEntryBytes SectionAux(std::uint32_t size, std::uint16_t relocations = 0,
                                      std::uint16_t lines = 0) {
    return coff::EncodeSectionAux({size, relocations, lines});
}

inline coff::AuxEntryBytes FileAux(std::uint32_t pathOffset) {
    return coff::EncodeFileAux(pathOffset);
}

// The text given here is placed in the aux entry itself. LongTypedAux instead refers to text at a
// string-table offset, such as one AddString returns.
inline coff::AuxEntryBytes TypedAux(std::uint32_t size, const std::string& text) {
    coff::TypedLabelAux aux;
    aux.size = size;
    aux.text = text;
    return coff::EncodeTypedLabelAux(aux);
}

inline coff::AuxEntryBytes LongTypedAux(std::uint32_t size, std::uint32_t textOffset) {
    coff::TypedLabelAux aux;
    aux.size = size;
    aux.longText = true;
    aux.stringOffset = textOffset;
    return coff::EncodeTypedLabelAux(aux);
}

} // namespace linkertest
