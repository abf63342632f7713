/*
 * Writes the COFF object file of one assembly. Open checks the output path, opens a symbol cache
 * and adds the file symbol for the main source. Write then takes the context's symbols, numbers
 * the section symbols, checks every relocation's symbol index and works out where the symbol table
 * will stand. Only after that does it write the headers, each section's data and the cached symbol
 * table through an atomic writer. Open must come before Write. Close, which Open and the
 * destructor call, drops the cache and the buffer shared by headers and section data.
 */
#include "assembler/ObjectFile.h"

#include <ctime>
#include <limits>
#include <utility>

#include "assembler/ArrayAsmSection.h"
#include "assembler/ArrayLineNumberEntry.h"
#include "assembler/ArrayRelocationEntry.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSection.h"
#include "assembler/AsmSymbol.h"
#include "assembler/AssemblerMain.h"
#include "assembler/RelocationEntry.h"
#include "assembler/OutputPath.h"
#include "assembler/SymbolCache.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"
#include "platform/PathConversion.h"

namespace {

// The error of a reference completed at the end of the source.
constexpr int kRelocationIndexError = 1212;

} // namespace

CObjectFile::CObjectFile() = default;

CObjectFile::~CObjectFile() {
    Close();
}

// Keeps the message and answers false, so each failure is a single return.
bool CObjectFile::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

// shrink_to_fit gives the buffer's memory back. The sections pointer is only forgotten, never
// deleted here.
void CObjectFile::Close() {
    if (m_symbolCache) {
        m_symbolCache->Close();
        m_symbolCache.reset();
    }
    m_name.clear();
    m_buffer.Data().clear();
    m_buffer.Data().shrink_to_fit();
    m_sections = nullptr;
}

bool CObjectFile::Open(std::string_view name) {
    Close();
    // The table position and count are reset so that a failed Open keeps nothing from an earlier
    // object.
    m_symbolTableOffset = 0;
    m_symbolCount = 0;
    if (name.empty())
        return Fail("No object file name given");
    std::string reason;
    if (!CheckOutputPath(std::string(name), reason))
        return Fail(platform::Format("Unable to write %.*s: %s", int(name.size()), name.data(),
                                     reason.c_str()));
    m_name.assign(name);

    m_symbolCache = std::make_unique<CSymbolCache>();
    if (!m_symbolCache->Open()) {
        // The reason is copied before Close, because Close destroys the cache that holds it.
        const std::string reason = m_symbolCache->GetError();
        Close();
        return Fail(reason);
    }
    std::string sourcePath;
    CPathConversion conversion;
    conversion.MakeRelative(sourcePath, GetMainSourceName());
    if (!m_symbolCache->AddFileSymbol(sourcePath)) {
        const std::string reason = m_symbolCache->GetError();
        Close();
        return Fail(reason);
    }
    return true;
}

bool CObjectFile::Write(CAsmContext* context, CArrayAsmSection* sections, uint8_t dependencyClass) {
    if (!m_symbolCache || m_name.empty())
        return Fail("Object file is not open");
    m_sections = sections;
    if (sections == nullptr)
        return Fail("Unable to use NULL ASM sections");
    if (context == nullptr)
        return Fail("Unable to use NULL ASM context");
    // The section count is stored in a 16-bit header field, which is why the cast below is safe
    // only after this check.
    if (sections->GetSize() > std::numeric_limits<uint16_t>::max())
        return Fail("Too many sections for the object format");
    if (!context->WriteSymbols(*m_symbolCache, dependencyClass))
        return platform::RelayError(m_error, *context);
    if (!NumberSectionSymbols() || !CheckRelocationIndexes() || !PlaceSymbolTable())
        return false;
    // Every earlier failure returns before Commit, so the file is committed only once headers,
    // data and symbols have all been written.
    platform::AtomicFileWriter file;
    if (!file.Open(m_name, platform::Durability::Rebuilt))
        return FailWriting(file);
    if (!WriteHeaders(file, uint16_t(sections->GetSize())) || !WriteSectionData(file))
        return false;
    if (!m_symbolCache->CopyTo(file) || !file.Commit())
        return FailWriting(file);
    return true;
}

bool CObjectFile::FailWriting(const platform::AtomicFileWriter& file) {
    // The writer's own error comes first. When it has none, the failure came from the cache
    // copying itself, whose error is used instead.
    const std::string reason = file.Error().empty() ? m_symbolCache->GetError() : file.Error();
    return Fail(platform::Format("Unable to write %s: %s", m_name.c_str(), reason.c_str()));
}

// Section symbols are numbered only now, behind every label, register and
// file symbol and before any relocation names them.
bool CObjectFile::NumberSectionSymbols() {
    for (const auto& section : *m_sections) {
        if (!section->WriteSectionSymbol(*m_symbolCache)) {
            std::string reason = section->GetError();
            if (reason.empty())
                reason = m_symbolCache->GetError();
            return Fail(reason);
        }
    }
    return true;
}

bool CObjectFile::CheckRelocationIndexes() {
    for (const auto& section : *m_sections) {
        for (const auto& entry : *section->GetRelocations()) {
            const CAsmSymbol* symbol = entry->GetSymbol();
            // Entries without a symbol, or whose symbol index is within the format's limit, pass.
            // The first one out of reach is reported at its source line and stops the write.
            if (symbol == nullptr || symbol->GetIndex() <= CRelocationEntry::kMaxSymbolIndex)
                continue;
            // A label's word names the symbol of its section, which is
            // numbered behind every label: that is the symbol out of reach.
            static_cast<void>(ReportErrorAt(
                entry->GetMessageOrder(), kRelocationIndexError, entry->GetSourceFile(),
                entry->GetSourceLine(),
                platform::Format("Reference %s needs symbol %s, whose index %d exceeds the "
                                 "object format's limit of %d",
                                 entry->GetExpression().c_str(),
                                 std::string(symbol->GetName()).c_str(), symbol->GetIndex(),
                                 CRelocationEntry::kMaxSymbolIndex)));
            return Fail("Errors prevent writing object file");
        }
    }
    return true;
}

// Where everything will stand is known before the first byte is written:
// the headers, then each initialised section's data, relocations and line
// numbers, then the symbol and string tables.
bool CObjectFile::PlaceSymbolTable() {
    // Example: with header bytes H and three sections carrying 100, 0 and 40 data bytes, the
    // symbol table starts at H + 140.
    uint64_t position =
        coff::kFileHeaderSize + uint64_t(m_sections->GetSize()) * coff::kSectionHeaderSize;
    for (const auto& section : *m_sections)
        position += section->GetObjectDataBytes();
    // The sum is kept in 64 bits so an object past the 32-bit offset fields is caught before the
    // cast below.
    if (position + m_symbolCache->GetTableBytes() > std::numeric_limits<uint32_t>::max())
        return Fail("Object file exceeds 4 GB");
    m_symbolTableOffset = uint32_t(position);
    m_symbolCount = m_symbolCache->GetCount();
    return true;
}

bool CObjectFile::WriteHeaders(platform::AtomicFileWriter& file, uint16_t sectionCount) {
    platform::ByteWriter& headers = m_buffer;
    headers.Data().clear();
    coff::FileHeader header;
    header.sectionCount = sectionCount;
    // A fixed stamp replaces the clock, so two runs over the same source give the same bytes.
    header.timeStamp = m_fixedTimeStamp ? m_timeStamp : uint32_t(std::time(nullptr));
    header.symbolTableOffset = m_symbolTableOffset;
    header.symbolCount = m_symbolCount;
    const coff::FileHeaderBytes bytes = coff::EncodeFileHeader(header);
    headers.Bytes(bytes.data(), bytes.size());
    // Each section header gets the offset where its data will start. It advances by the same
    // GetObjectDataBytes that PlaceSymbolTable summed, so the two must agree.
    uint32_t dataPosition =
        uint32_t(coff::kFileHeaderSize + std::size_t(sectionCount) * coff::kSectionHeaderSize);
    for (const auto& section : *m_sections) {
        if (!section->WriteHeader(headers, dataPosition))
            return platform::RelayError(m_error, *section);
        dataPosition += uint32_t(section->GetObjectDataBytes());
    }
    if (!file.Write(headers.Data().data(), headers.Size()))
        return FailWriting(file);
    return true;
}

// One section at a time through a buffer that keeps its room: the object is
// never held whole.
bool CObjectFile::WriteSectionData(platform::AtomicFileWriter& file) {
    for (const auto& section : *m_sections) {
        m_buffer.Data().clear();
        if (!section->WriteData(m_buffer))
            return platform::RelayError(m_error, *section);
        // An initialised section that wrote a different size than it announced would shift every
        // later offset already in the headers.
        if (section->IsInitialised() && m_buffer.Size() != section->GetObjectDataBytes())
            return Fail(platform::Format(
                "Section %s wrote %zu bytes of %llu", section->GetName().c_str(), m_buffer.Size(),
                static_cast<unsigned long long>(section->GetObjectDataBytes())));
        if (!file.Write(m_buffer.Data().data(), m_buffer.Size()))
            return FailWriting(file);
    }
    return true;
}
