/*
 * Reads one COFF section of an object file and then fits it to its place in the output. ReadHeader
 * must run first, because the three LoadData steps seek to the offsets and counts it stores: raw
 * bytes, then the relocation table, then the line-number table. The chain stops at the first
 * failure, which leaves its message in m_error. SetAddress then fixes the new address that
 * GetDisplacement is derived from. Relocate adds that displacement, or a symbol's final address,
 * to each relocated 16-bit word, and WriteMap and WriteLineNumbers emit the section's rows.
 */
#include "linker/ObjectSection.h"

#include <new>

#include "linker/ArrayObjectSection.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/LinkerMessages.h"
#include "linker/ObjectFile.h"
#include "linker/OutputFile.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"

namespace {

// A symbol index that names the section being relocated rather than a symbol-table entry;
// RelocateEntry adds the section's own displacement for it.
constexpr std::uint16_t kSectionItself = 0xFFFF;

} // namespace

const std::string& CObjectSection::GetFileName() const {
    // The result is returned by reference, so a section without an owner needs an object that
    // outlives the call; a function-local static gives one.
    static const std::string none;
    return m_owner != nullptr ? m_owner->GetFileName() : none;
}

bool CObjectSection::Truncated(const char* where) {
    // The message uses the owner's short name; without an owner, GetFileName gives the empty name.
    const std::string& name = m_owner != nullptr ? m_owner->GetShortName() : GetFileName();
    m_error.Set(platform::Format("Bad or truncated object file %s in %s", name.c_str(), where));
    // Always false, so callers can return it as their own failure result.
    return false;
}

bool CObjectSection::ReadHeader(platform::ByteReader& reader, std::uint16_t number) {
    // Stored before the read, so the number is kept even when the header is cut short.
    m_number = number;
    coff::SectionHeaderBytes bytes{};
    // Nothing is decoded unless the whole header was read, so a short read leaves the earlier
    // field values in place.
    if (!reader.Bytes(bytes.data(), bytes.size()))
        return Truncated("object section header");
    coff::SectionHeader header;
    coff::DecodeSectionHeader(bytes, header);
    m_name = header.name;
    m_physicalAddress = header.physicalAddress;
    m_virtualAddress = header.virtualAddress;
    m_size = header.size;
    m_dataOffset = header.dataOffset;
    m_relocationOffset = header.relocationOffset;
    m_lineNumberOffset = header.lineNumberOffset;
    m_relocationCount = header.relocationCount;
    m_lineNumberCount = header.lineNumberCount;
    m_flags = header.flags;
    m_reserved = header.reserved;
    m_page = header.page;
    return true;
}

bool CObjectSection::LoadData(platform::ByteReader& reader) {
    // Short-circuits: failed data skips both tables, and a failed relocation table skips the line
    // numbers, so m_error holds the first failure.
    return LoadRawData(reader) && LoadRelocationTable(reader) && LoadLineNumberTable(reader);
}

bool CObjectSection::LoadRawData(platform::ByteReader& reader) {
    // Cleared first, so a reload into the same object never keeps stale bytes when this call fails
    // or finds nothing.
    m_hasData = false;
    m_data.clear();
    // An uninitialised section (.bss) has a size but nothing in the file.
    if (m_size == 0 || m_dataOffset == 0)
        return true;
    // The sum is done in 64 bits so it cannot wrap. For example, offset 0xFFFFFFF0 with size 0x20
    // gives 0x100000010, where 32-bit addition would wrap to 0x10 and pass.
    if (std::uint64_t(m_dataOffset) + m_size > reader.Size() || !reader.Seek(m_dataOffset))
        return Truncated("object section data");
    try {
        // The size was already checked against the file, so bad_alloc here becomes an error text
        // instead of an exception.
        m_data.resize(m_size);
    } catch (const std::bad_alloc&) {
        m_error.Set("CObjectSection::LoadRawData(), unable to allocate byte array");
        return false;
    }
    if (!reader.Bytes(m_data.data(), m_size)) {
        // Dropped so a failed read never leaves a partly filled buffer, and m_hasData stays false.
        m_data.clear();
        return Truncated("object section data");
    }
    m_hasData = true;
    return true;
}

bool CObjectSection::LoadRelocationTable(platform::ByteReader& reader) {
    // Reset first, so a failed or empty load leaves no table and GetRelocations returns null.
    m_relocations.reset();
    if (m_relocationCount == 0)
        return true;
    auto table = std::make_unique<CArrayRelocationEntry>();
    if (!table->Load(reader, m_relocationOffset, m_relocationCount))
        return Truncated("relocation entry");
    // The table is installed only after a full load, so a partly read table is never kept.
    m_relocations = std::move(table);
    return true;
}

bool CObjectSection::LoadLineNumberTable(platform::ByteReader& reader) {
    // Handled like the relocation table: reset first, installed only when complete.
    m_lineNumbers.reset();
    if (m_lineNumberCount == 0)
        return true;
    auto table = std::make_unique<CArrayLineNumberEntry>();
    if (!table->Load(reader, m_lineNumberOffset, m_lineNumberCount))
        return Truncated("line number entries");
    m_lineNumbers = std::move(table);
    return true;
}

void CObjectSection::SetAddress(std::uint32_t address) {
    m_newAddress = address;
    m_placed = true;
    // Line numbers move by what the section moved since they were last
    // moved, so placing a section again never moves them twice.
    const std::int32_t displacement = GetDisplacement();
    // The difference is taken in unsigned 32-bit so it wraps instead of overflowing. With physical
    // 0x100 placed at 0x300, lines move by 0x200; placed again at 0x280, the displacement is 0x180
    // and lines move by 0x180 - 0x200 = -0x80.
    if (m_lineNumbers)
        m_lineNumbers->Relocate(
            std::int32_t(std::uint32_t(displacement) - std::uint32_t(m_lineDisplacement)));
    // Remembered so the next SetAddress moves the lines only by the difference.
    m_lineDisplacement = displacement;
}

Flow CObjectSection::Relocate(const CArrayObjectSymbol& globals) {
    // Without a table there is nothing to patch, so the caller always goes on.
    if (!m_relocations)
        return Flow::GoOn;
    for (const auto& entry : *m_relocations)
        if (ShouldStop(RelocateEntry(*entry, globals)))
            return Flow::Stop;
    return Flow::GoOn;
}

Flow CObjectSection::RelocateEntry(const CRelocationEntry& entry,
                                   const CArrayObjectSymbol& globals) {
    // Sets the object's name as current file only while reporting. ReportError's result becomes
    // this entry's Flow, which decides whether Relocate continues.
    const auto report = [this](const std::string& text) {
        const ScopedCurrentFile file(GetFileName());
        return ReportError(LinkerCode::kPlacement, text);
    };
    const int index = entry.GetSymbolIndex();
    // Relocation addresses are in the section's original address space: physical 0x200 and entry
    // address 0x20A give offset 10. The m_size < 2 test runs first so m_size - 2 cannot wrap. With
    // size 10 the last valid offset is 8, and an address below the physical address wraps to a
    // huge offset that fails.
    const std::uint32_t offset = entry.GetAddress() - m_physicalAddress;
    // The whole word must lie inside the data; a section without data
    // cannot be patched at all.
    if (!m_hasData || m_size < 2 || offset > m_size - 2)
        return report(platform::Format("Corrupted address for symbol index %d", index));

    std::uint32_t addend = 0;
    if (entry.GetSymbolIndex() == kSectionItself) {
        // This shifts a word by how far the section moved; for example, physical 0x100 placed at
        // 0x400 adds 0x300.
        addend = std::uint32_t(GetDisplacement());
    } else {
        // Symbol indexes are looked up in the owning object's table, so without an owner every
        // index other than the section's own fails.
        const CObjectSymbol* symbol =
            m_owner != nullptr ? m_owner->FindSymbolByIndex(index) : nullptr;
        if (symbol == nullptr)
            return report(platform::Format("Unable to find symbol index %d", index));
        const CObjectSection* section = nullptr;
        const CObjectSymbol* global = nullptr;
        if (symbol->GetStorageClass() == coff::kClassSection) {
            // A section symbol always means its own section, even when a
            // global label happens to carry the same name.
            section = m_owner->FindPlacedSectionByNumber(symbol->GetSection());
        } else {
            // Globals are tried first, so a global label wins over a same-named placed section of
            // this object.
            global = globals.FindByName(symbol->GetName());
            if (global == nullptr)
                section = m_owner->FindPlacedSectionByName(symbol->GetName());
        }
        // A global adds its whole final address, a section only its displacement; in both cases
        // the word's current value stays part of the sum.
        if (global != nullptr)
            addend = global->GetAddress();
        else if (section != nullptr)
            addend = std::uint32_t(section->GetDisplacement());
        else
            return report(platform::Format("Unable to find symbol %s", symbol->GetName().c_str()));
    }
    std::uint8_t* word = m_data.data() + offset;
    // The sum is cut to 16 bits: word 0xFFF0 plus addend 0x20 stores 0x0010, and a negative
    // displacement wraps the same way, subtracting.
    platform::StoreLE16(word, std::uint16_t(platform::LoadLE16(word) + addend));
    return Flow::GoOn;
}

void CObjectSection::WriteMap(COutputFile& file) const {
    // The empty %16s pads the row before the new address and size, both shown as four hex digits.
    file.FormatLine("    %16s  %04X  %04X  %s", "", unsigned(m_newAddress), unsigned(m_size),
                    GetFileName().c_str());
}

void CObjectSection::WriteLineNumbers(COutputFile& file, int fileNumber) const {
    // A section without a line-number table writes nothing.
    if (m_lineNumbers)
        m_lineNumbers->WriteRows(file, fileNumber);
}
