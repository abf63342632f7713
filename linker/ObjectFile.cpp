#include "linker/ObjectFile.h"

#include <algorithm>
#include <vector>

#include "linker/LinkerMessages.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace {

// Names made on Windows keep working: "\" separates folders too.
std::string StoredName(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

void CObjectFile::Clear() {
    m_symbols.reset();
    m_sectionSymbols.reset();
    m_sections.reset();
    m_sourcePath.clear();
}

bool CObjectFile::Fail(std::string text) {
    m_error.Set(std::move(text));
    return false;
}

bool CObjectFile::Open(std::string_view name) {
    Clear();
    m_fileName = name;
    const std::string path = StoredName(name);
    m_shortName = platform::PathFileName(path);
    std::vector<std::uint8_t> bytes;
    std::string failure;
    if (!platform::ReadBinaryFile(path, bytes, failure)) {
        m_error.Set(platform::Format("Cannot open %s: %s", m_fileName.c_str(), failure.c_str()));
        (void)ReportError(LinkerCode::kObjectFile, m_error.Get());
        return false;
    }
    return Load(name, bytes);
}

bool CObjectFile::Load(std::string_view name, std::span<const std::uint8_t> bytes) {
    Clear();
    m_fileName = name;
    m_shortName = platform::PathFileName(StoredName(name));
    m_symbols = std::make_unique<CArrayObjectSymbol>(this, m_symbolClass);
    m_sections = std::make_unique<CArrayObjectSection>(this);
    m_sectionSymbols = std::make_unique<CArrayObjectSymbol>(this, 0);
    platform::ByteReader reader(bytes);
    if (!ReadContents(reader)) {
        (void)ReportError(LinkerCode::kObjectFile, m_error.Get());
        Clear();
        return false;
    }
    return true;
}

bool CObjectFile::ReadContents(platform::ByteReader& reader) {
    if (!ReadFileHeader(reader) || !ReadOptionalHeader(reader))
        return false;
    if (!m_sections->Load(reader, m_sectionCount))
        return platform::RelayError(m_error, *m_sections);
    return ReadSymbols(reader);
}

bool CObjectFile::ReadFileHeader(platform::ByteReader& reader) {
    coff::FileHeaderBytes bytes{};
    if (!reader.Bytes(bytes.data(), bytes.size()))
        return Fail(platform::Format("Bad or truncated object file %s in object file header",
                                     m_fileName.c_str()));
    coff::FileHeader header;
    coff::DecodeFileHeader(bytes, header);
    if (header.magic != coff::kMagic)
        return Fail(platform::Format("Invalid object file %s", m_fileName.c_str()));
    m_sectionCount = header.sectionCount;
    m_timeStamp = header.timeStamp;
    m_symbolTableOffset = header.symbolTableOffset;
    m_symbolCount = header.symbolCount;
    m_optionalHeaderSize = header.optionalHeaderSize;
    m_flags = header.flags;
    return true;
}

bool CObjectFile::ReadOptionalHeader(platform::ByteReader& reader) {
    if (m_optionalHeaderSize == 0)
        return true;
    if (m_optionalHeaderSize != coff::kOptionalHeaderSize)
        return Fail(platform::Format("Invalid object file format %s", m_fileName.c_str()));
    if (!reader.Skip(coff::kOptionalHeaderSize))
        return Fail(platform::Format("Bad or truncated object file %s in optional file header",
                                     m_fileName.c_str()));
    return true;
}

bool CObjectFile::ReadSymbols(platform::ByteReader& reader) {
    // The string table follows the symbol table; a file may have none.
    std::span<const std::uint8_t> strings;
    const std::uint64_t tablePosition =
        std::uint64_t(m_symbolTableOffset) + std::uint64_t(m_symbolCount) * coff::kSymbolSize;
    if (tablePosition < reader.Size()) {
        const std::uint64_t available = reader.Size() - tablePosition;
        if (available < coff::kStringTableSizeField)
            return Fail(platform::Format("Bad or truncated object file %s in string table header",
                                         m_shortName.c_str()));
        const std::uint8_t* table = reader.Data().data() + tablePosition;
        const std::uint32_t size = platform::LoadLE32(table);
        if (size > available)
            return Fail(platform::Format("Bad or truncated object file %s in string table",
                                         m_shortName.c_str()));
        // The table is used in place: the file's bytes outlive the reading.
        strings = std::span<const std::uint8_t>(table, size);
    }
    if (!m_symbols->Load(reader, m_symbolTableOffset, m_symbolCount, strings, *m_sectionSymbols))
        return platform::RelayError(m_error, *m_symbols);
    return true;
}

CObjectSymbol* CObjectFile::FindSymbolByIndex(int index) const {
    if (m_symbols)
        if (CObjectSymbol* symbol = m_symbols->FindByIndex(index))
            return symbol;
    return m_sectionSymbols ? m_sectionSymbols->FindByIndex(index) : nullptr;
}

CObjectSection* CObjectFile::FindSectionByName(std::string_view name) const {
    return m_sections ? m_sections->FindByName(name) : nullptr;
}

Flow CObjectFile::CollectGlobals(CArrayObjectSymbol& table) {
    if (!m_symbols)
        return Flow::GoOn;
    const auto missing = [this](const std::string& name) {
        const ScopedCurrentFile file(m_fileName);
        return ReportError(LinkerCode::kMatching,
                           platform::Format("Could not find section %s", name.c_str()));
    };
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        CObjectSymbol* symbol = m_symbols->GetAt(i);
        if (!symbol->IsDefinedGlobal())
            continue;
        const CObjectSymbol* sectionSymbol = m_sectionSymbols->FindBySection(symbol->GetSection());
        if (sectionSymbol == nullptr) {
            if (ShouldStop(missing(symbol->GetName())))
                return Flow::Stop;
            continue;
        }
        const CObjectSection* section = FindSectionByName(sectionSymbol->GetName());
        if (section == nullptr) {
            if (ShouldStop(missing(sectionSymbol->GetName())))
                return Flow::Stop;
            continue;
        }
        symbol->SetDisplacement(section->GetDisplacement());
        table.AddReference(symbol);
    }
    return Flow::GoOn;
}

bool CObjectFile::WriteRegisters(platform::TextFileWriter& file, int fileNumber) const {
    if (!m_symbols)
        return true;
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        const CObjectSymbol& symbol = *m_symbols->GetAt(i);
        if (symbol.GetStorageClass() != coff::kClassRegisterAlias)
            continue;
        if (!file.WriteLine(platform::Format("%s,%d,%d", symbol.GetName().c_str(), fileNumber,
                                             int(symbol.GetValue()))))
            return false;
    }
    return true;
}

bool CObjectFile::WriteTypedLabels(platform::TextFileWriter& file, int fileNumber) const {
    if (!m_symbols)
        return true;
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        const CObjectSymbol& symbol = *m_symbols->GetAt(i);
        const std::uint8_t storageClass = symbol.GetStorageClass();
        if ((storageClass != coff::kClassExportedLabel && storageClass != coff::kClassLabel) ||
            symbol.GetSize() == 0)
            continue;
        // A label of a dropped (empty) section is not listed.
        const CObjectSection* section = m_sections->FindByNumber(symbol.GetSection());
        if (section == nullptr)
            continue;
        const std::uint32_t address = symbol.GetValue() + std::uint32_t(section->GetDisplacement());
        if (!file.WriteLine(platform::Format(
                "%s,%d,%04X,%04X,%s", symbol.GetName().c_str(), fileNumber, unsigned(address),
                unsigned(symbol.GetSize()), symbol.GetTypeText().c_str())))
            return false;
    }
    return true;
}

bool CObjectFile::WriteDependencies(platform::TextFileWriter& file, int fileNumber) const {
    if (!m_symbols || m_symbolClass == 0)
        return true;
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        const CObjectSymbol& symbol = *m_symbols->GetAt(i);
        if (symbol.GetStorageClass() != m_symbolClass)
            continue;
        if (!file.WriteLine(platform::Format("%d,%s", fileNumber, symbol.GetName().c_str())))
            return false;
    }
    return true;
}

bool CObjectFile::WriteLineNumbers(platform::TextFileWriter& file, int fileNumber) const {
    if (!m_sections)
        return true;
    for (const auto& section : *m_sections)
        if (!section->WriteLineNumbers(file, fileNumber))
            return false;
    return true;
}
