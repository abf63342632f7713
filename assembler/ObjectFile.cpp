#include "assembler/ObjectFile.h"

#include <ctime>
#include <limits>
#include <utility>

#include "assembler/ArrayAsmSection.h"
#include "assembler/ArrayLineNumberEntry.h"
#include "assembler/ArrayRelocationEntry.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSection.h"
#include "assembler/AssemblerMain.h"
#include "assembler/OutputPath.h"
#include "assembler/SymbolCache.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"
#include "platform/PathConversion.h"

CObjectFile::CObjectFile() = default;

CObjectFile::~CObjectFile() {
    Close();
}

bool CObjectFile::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

void CObjectFile::Close() {
    if (m_symbolCache) {
        m_symbolCache->Close();
        m_symbolCache.reset();
    }
    m_name.clear();
    m_image.Data().clear();
    m_image.Data().shrink_to_fit();
    m_sections = nullptr;
}

bool CObjectFile::Open(std::string_view name) {
    Close();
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
    if (sections->GetSize() > std::numeric_limits<uint16_t>::max())
        return Fail("Too many sections for the object format");
    if (!context->WriteSymbols(*m_symbolCache, dependencyClass))
        return platform::RelayError(m_error, *context);
    m_image.Data().clear();
    m_image.Data().reserve(ImageBytes());
    return WriteFileHeader(uint16_t(sections->GetSize())) && WriteSectionHeaders() &&
           WriteSectionData() && WriteSymbolTable() && Commit();
}

// At least the bytes of the headers and section data, so that the image is
// not copied on its way up; pages reserved and never written cost nothing.
std::size_t CObjectFile::ImageBytes() const {
    std::size_t bytes = coff::kFileHeaderSize;
    for (const auto& section : *m_sections) {
        bytes += coff::kSectionHeaderSize + section->GetSPC();
        if (const CArrayRelocationEntry* relocations = section->GetRelocations())
            bytes += std::size_t(relocations->GetSize()) * coff::kRelocationSize;
        if (const CArrayLineNumberEntry* lines = section->GetLineNumbers())
            bytes += std::size_t(lines->GetSize()) * coff::kLineNumberSize;
    }
    return bytes;
}

bool CObjectFile::WriteFileHeader(uint16_t sectionCount) {
    coff::FileHeader header;
    header.sectionCount = sectionCount;
    header.timeStamp = m_fixedTimeStamp ? m_timeStamp : uint32_t(std::time(nullptr));
    const coff::FileHeaderBytes bytes = coff::EncodeFileHeader(header);
    m_image.Bytes(bytes.data(), bytes.size());
    return true;
}

bool CObjectFile::WriteSectionHeaders() {
    // Section symbols are numbered only now, behind every label, register
    // and file symbol and before any relocation names them.
    for (const auto& section : *m_sections) {
        if (!section->WriteHeader(m_image) || !section->WriteSectionSymbol(*m_symbolCache)) {
            std::string reason = section->GetError();
            if (reason.empty())
                reason = m_symbolCache->GetError();
            return Fail(reason);
        }
    }
    return true;
}

bool CObjectFile::WriteSectionData() {
    for (const auto& section : *m_sections) {
        if (!section->WriteData(m_image))
            return platform::RelayError(m_error, *section);
    }
    return true;
}

// The symbol and string tables follow the image in the file; they are
// written there from the cache rather than copied behind the image first.
bool CObjectFile::WriteSymbolTable() {
    if (m_image.Size() + m_symbolCache->GetTableBytes() > std::numeric_limits<uint32_t>::max())
        return Fail("Object file exceeds 4 GB");
    m_symbolTableOffset = uint32_t(m_image.Size());
    m_symbolCount = m_symbolCache->GetCount();
    m_image.PatchU32(coff::file_header::kSymbolTableOffset, m_symbolTableOffset);
    m_image.PatchU32(coff::file_header::kSymbolCount, m_symbolCount);
    return true;
}

bool CObjectFile::Commit() {
    platform::AtomicFileWriter file;
    if (!file.Open(m_name) || !file.Write(m_image.Data().data(), m_image.Size()) ||
        !m_symbolCache->CopyTo(file) || !file.Commit()) {
        const std::string reason = file.Error().empty() ? m_symbolCache->GetError() : file.Error();
        return Fail(platform::Format("Unable to write %s: %s", m_name.c_str(), reason.c_str()));
    }
    return true;
}
