/*
 * Reads an object file laid out in the coff format and answers the linker's lookups on it. Open
 * reads the bytes with ReadWholeFile and passes them to Load. Load builds the kept-symbol, section
 * and section-symbol lists and runs ReadContents: file header, optional header, section table,
 * then symbols and string table. A failure is reported as kObjectFile and the lists are cleared,
 * so GetSections and GetSymbols stay null until a read succeeds. CollectGlobals and the Write
 * functions then turn symbols and placed sections into global-table entries and debug rows, using
 * the section displacements.
 */
#include "linker/ObjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"
#include "linker/StoredName.h"
#include "platform/CoffFormat.h"
#include "platform/FileDescriptor.h"
#include "platform/Format.h"
#include "platform/InterruptedSave.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace {

// Every offset and size in the format is 32 bits wide: a longer file holds
// bytes that no object can reach.
constexpr std::uint64_t kLargestObjectFile = 0xFFFFFFFFu;

} // namespace

// m_fileName and m_shortName are kept; Open and Load set them again right after calling this.
void CObjectFile::Clear() {
    m_symbols.reset();
    m_sectionSymbols.reset();
    m_sections.reset();
    m_sourcePath.clear();
}

// Returns false so that a reader step can end with return Fail(...).
bool CObjectFile::Fail(std::string text) {
    m_error.Set(std::move(text));
    return false;
}

// Failures of ReadWholeFile are reported here, since Load never sees them. Every other problem,
// including a file too short to be an object, reaches Load, which reports it.
bool CObjectFile::Open(std::string_view name) {
    Clear();
    m_fileName = StoredName(name);
    m_shortName = platform::PathFileName(m_fileName);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(bytes)) {
        (void)ReportError(LinkerCode::kObjectFile, m_error.Get());
        return false;
    }
    return Load(m_fileName, bytes);
}

// O_NONBLOCK keeps open from waiting on a FIFO or device. Once fstat has shown a regular file, the
// flag is cleared so that the reads that follow block normally.
bool CObjectFile::ReadWholeFile(std::vector<std::uint8_t>& bytes) {
    const auto failure = [this](const std::string& reason) {
        return Fail(platform::Format("Cannot open %s: %s", m_fileName.c_str(), reason.c_str()));
    };
    platform::CompleteInterruptedSaveBeforeReading(m_fileName);
    const platform::FileDescriptor file(open(m_fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return failure(platform::SystemErrorText(errno));
    struct stat info {};
    if (fstat(file.Get(), &info) != 0)
        return failure(platform::SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return failure(S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file");
    fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);

    // The header first: a file that is no object, or one larger than the
    // format can hold, is refused before its body is read.
    const std::uint64_t size = std::uint64_t(info.st_size);
    coff::FileHeaderBytes header{};
    const ssize_t got = platform::ReadAt(file.Get(), header.data(), header.size(), 0);
    if (got < 0)
        return Fail(platform::Format("Error reading %s: %s", m_fileName.c_str(),
                                     platform::SystemErrorText(errno).c_str()));
    // A file shorter than the header, for example, leaves fewer bytes than ReadFileHeader asks
    // for, so it gives the same truncated-file message as bytes loaded from memory.
    if (std::size_t(got) < header.size() ||
        platform::LoadLE16(&header[coff::file_header::kMagic]) != coff::kMagic) {
        // Too short or no object: the reader gives the message.
        bytes.assign(header.begin(), header.begin() + got);
        return true;
    }
    // The size check comes after the magic check, so a huge file that is no object is refused as
    // invalid rather than as too large.
    if (size > kLargestObjectFile)
        return Fail(platform::Format("Object file %s is larger than the object format can hold",
                                     m_fileName.c_str()));
    // An allocation failure for the body becomes an error message instead of an exception.
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return Fail(
            platform::Format("Not enough memory to read object file %s", m_fileName.c_str()));
    }
    const ssize_t read = platform::ReadAt(file.Get(), bytes.data(), bytes.size(), 0);
    if (read < 0) {
        // errno is saved before bytes.clear() and Format, so those calls cannot change the reason
        // reported.
        const int reason = errno;
        bytes.clear();
        return Fail(platform::Format("Error reading %s: %s", m_fileName.c_str(),
                                     platform::SystemErrorText(reason).c_str()));
    }
    // A file that shrank meanwhile is read as it now is.
    bytes.resize(std::size_t(read));
    return true;
}

// The lists exist before reading starts so that ReadContents can fill them. The kept-symbol list
// gets m_symbolClass and the section-symbol list gets 0. After any failure, out of memory
// included, they are cleared again.
bool CObjectFile::Load(std::string_view name, std::span<const std::uint8_t> bytes) {
    Clear();
    m_fileName = StoredName(name);
    m_shortName = platform::PathFileName(m_fileName);
    bool read = false;
    try {
        m_symbols = std::make_unique<CArrayObjectSymbol>(this, m_symbolClass);
        m_sections = std::make_unique<CArrayObjectSection>(this);
        m_sectionSymbols = std::make_unique<CArrayObjectSymbol>(this, 0);
        platform::ByteReader reader(bytes);
        read = ReadContents(reader);
    } catch (const std::bad_alloc&) {
        // read stays false here, so the failure is also reported below.
        Clear();
        m_error.Set(
            platform::Format("Not enough memory to read object file %s", m_fileName.c_str()));
    }
    if (!read) {
        (void)ReportError(LinkerCode::kObjectFile, m_error.Get());
        Clear();
        return false;
    }
    return true;
}

bool CObjectFile::ReadContents(platform::ByteReader& reader) {
    // The file header, optional header and section table are read in that order, each from where
    // the previous one ended; ReadSymbols then loads the symbols from their own offset.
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
    // This check is still needed for bytes passed straight to Load, which never went through
    // ReadWholeFile.
    if (header.magic != coff::kMagic)
        return Fail(platform::Format("Invalid object file %s", m_fileName.c_str()));
    // These header values are stored as read; ReadSymbols checks the symbol table's end against
    // the length of the bytes.
    m_sectionCount = header.sectionCount;
    m_timeStamp = header.timeStamp;
    m_symbolTableOffset = header.symbolTableOffset;
    m_symbolCount = header.symbolCount;
    m_optionalHeaderSize = header.optionalHeaderSize;
    m_flags = header.flags;
    return true;
}

bool CObjectFile::ReadOptionalHeader(platform::ByteReader& reader) {
    // An optional header is either absent or exactly kOptionalHeaderSize long; its contents are
    // skipped, not used.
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
    // Computed in 64 bits, because a 32-bit offset plus a 32-bit count times kSymbolSize can
    // exceed 32 bits. For example, offset 200 and 10 symbols put the string table at 200 + 10 *
    // kSymbolSize.
    const std::uint64_t tablePosition =
        std::uint64_t(m_symbolTableOffset) + std::uint64_t(m_symbolCount) * coff::kSymbolSize;
    // A position at or past the end of the bytes means the file has no string table, and the empty
    // span is passed on.
    if (tablePosition < reader.Size()) {
        const std::uint64_t available = reader.Size() - tablePosition;
        if (available < coff::kStringTableSizeField)
            return Fail(platform::Format("Bad or truncated object file %s in string table header",
                                         m_shortName.c_str()));
        const std::uint8_t* table = reader.Data().data() + tablePosition;
        // The size is counted from the table's start, so it is compared with the bytes left from
        // that point.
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

// Kept symbols are searched first, so a kept symbol wins over a section symbol with the same
// index.
CObjectSymbol* CObjectFile::FindSymbolByIndex(int index) const {
    if (m_symbols)
        if (CObjectSymbol* symbol = m_symbols->FindByIndex(index))
            return symbol;
    return m_sectionSymbols ? m_sectionSymbols->FindByIndex(index) : nullptr;
}

CObjectSection* CObjectFile::FindSectionByName(std::string_view name) const {
    return m_sections ? m_sections->FindByName(name) : nullptr;
}

namespace {

const CObjectSection* PlacedOrNull(const CObjectSection* section) {
    return section != nullptr && section->IsPlaced() ? section : nullptr;
}

} // namespace

// A kept section is returned whether or not it is placed; only the fallback to an empty section
// requires IsPlaced.
const CObjectSection* CObjectFile::FindPlacedSectionByName(std::string_view name) const {
    if (!m_sections)
        return nullptr;
    if (const CObjectSection* section = m_sections->FindByName(name))
        return section;
    return PlacedOrNull(m_sections->FindEmptyByName(name));
}

const CObjectSection* CObjectFile::FindPlacedSectionByNumber(std::int16_t number) const {
    if (!m_sections)
        return nullptr;
    if (const CObjectSection* section = m_sections->FindByNumber(number))
        return section;
    return PlacedOrNull(m_sections->FindEmptyByNumber(number));
}

// Each defined global finds the section symbol for its section number, then the placed section
// with that symbol's name, and takes that section's displacement before being added to table by
// reference. For example, a global in section 2 whose section symbol is .text takes the
// displacement of the placed .text.
Flow CObjectFile::CollectGlobals(CArrayObjectSymbol& table) {
    if (!m_symbols)
        return Flow::GoOn;
    const auto missing = [this](const std::string& name) {
        // The report is made while this object's name is the current file.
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
            // Without a section symbol the message names the global itself; without a placed
            // section it names the section. Either way the global is skipped unless ShouldStop
            // asks to stop.
            if (ShouldStop(missing(symbol->GetName())))
                return Flow::Stop;
            continue;
        }
        const CObjectSection* section = FindPlacedSectionByName(sectionSymbol->GetName());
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

// One "name,file,value" row for each register-alias symbol: a symbol X with value 3 in file 2
// gives "X,2,3".
void CObjectFile::WriteRegisters(COutputFile& file, int fileNumber) const {
    if (!m_symbols)
        return;
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        const CObjectSymbol& symbol = *m_symbols->GetAt(i);
        if (symbol.GetStorageClass() == coff::kClassRegisterAlias)
            file.FormatLine("%s,%d,%d", symbol.GetName().c_str(), fileNumber,
                            int(symbol.GetValue()));
    }
}

// Only label and exported-label symbols with a nonzero size are listed, each as name, file,
// address, size in hex, then its type text.
void CObjectFile::WriteTypedLabels(COutputFile& file, int fileNumber) const {
    if (!m_symbols)
        return;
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
        // The symbol's value plus its section's displacement, in 32 bits: value 10h in a section
        // displaced by 0F000h gives 0F010h.
        const std::uint32_t address = symbol.GetValue() + std::uint32_t(section->GetDisplacement());
        file.FormatLine("%s,%d,%04X,%04X,%s", symbol.GetName().c_str(), fileNumber,
                        unsigned(address), unsigned(symbol.GetSize()),
                        symbol.GetTypeText().c_str());
    }
}

// With m_symbolClass at 0 no rows are written; otherwise each symbol of that storage class gives a
// "file,name" row.
void CObjectFile::WriteDependencies(COutputFile& file, int fileNumber) const {
    if (!m_symbols || m_symbolClass == 0)
        return;
    for (std::size_t i = 0; i < m_symbols->GetSize(); ++i) {
        const CObjectSymbol& symbol = *m_symbols->GetAt(i);
        if (symbol.GetStorageClass() == m_symbolClass)
            file.FormatLine("%d,%s", fileNumber, symbol.GetName().c_str());
    }
}

// Each section writes its own rows, in the order of the section list.
void CObjectFile::WriteLineNumbers(COutputFile& file, int fileNumber) const {
    if (!m_sections)
        return;
    for (const auto& section : *m_sections)
        section->WriteLineNumbers(file, fileNumber);
}
