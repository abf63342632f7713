#include "assembler/ListingFile.h"

#include <cstdio>
#include <utility>

#include "assembler/OutputPath.h"
#include "assembler/SourceLine.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Format.h"

namespace {

CListingFile* g_currentListing = nullptr;

} // namespace

CListingFile::~CListingFile() {
    if (g_currentListing == this)
        g_currentListing = nullptr;
}

CListingFile* CListingFile::GetCurrent() {
    return g_currentListing;
}

void CListingFile::SetCurrent(CListingFile* listing) {
    g_currentListing = listing;
}

bool CListingFile::Open(const std::string& name) {
    if (m_open)
        static_cast<void>(Close());
    m_references.RemoveAll();
    m_firstPending = 0;
    m_text.clear();
    if (name.empty())
        return true;
    std::string reason;
    if (!CheckOutputPath(name, reason)) {
        m_error.Set(platform::Format("Unable to write %s: %s", name.c_str(), reason.c_str()));
        return false;
    }
    m_fileName = name;
    m_open = true;
    return true;
}

bool CListingFile::Close() {
    if (!m_open)
        return true;
    m_open = false;
    const std::string name = std::exchange(m_fileName, std::string());
    CorrectReferences();
    platform::AtomicFileWriter file;
    const bool written = file.Open(name) && file.Write(m_text) && file.Commit();
    if (!written)
        m_error.Set(platform::Format("Unable to write %s: %s", name.c_str(), file.Error().c_str()));
    m_text.clear();
    return written;
}

void CListingFile::Discard() {
    m_open = false;
    m_fileName.clear();
    m_text.clear();
}

void CListingFile::CorrectReferences() {
    char digits[8];
    for (int i = 0; i < m_references.GetSize(); ++i) {
        const CListingFileReference& reference = *m_references.GetAt(i);
        if (!reference.IsPlaced() || !reference.HasValue())
            continue;
        const std::size_t width = reference.IsWord() ? 4 : 2;
        std::snprintf(
            digits, sizeof digits, reference.IsWord() ? "%04X" : "%02X",
            unsigned(reference.IsWord() ? reference.GetValue() : reference.GetValue() & 0xFFu));
        if (reference.GetPosition() + width <= m_text.size())
            m_text.replace(std::size_t(reference.GetPosition()), width, digits, width);
    }
}

bool CListingFile::WriteLine(const CSourceLine& line, std::string_view codeText) {
    return WriteLine(line.GetLineNumber(), codeText, line.GetText());
}

bool CListingFile::WriteLine(int lineNumber, std::string_view codeText, std::string_view text) {
    if (!m_open)
        return true;
    char number[16];
    const int numberWidth = std::snprintf(number, sizeof number, "%6d ", lineNumber);
    const std::uint64_t codeStart = m_text.size() + std::uint64_t(numberWidth);
    for (int i = m_firstPending; i < m_references.GetSize(); ++i) {
        CListingFileReference& reference = *m_references.GetAt(i);
        reference.Place(codeStart + std::uint64_t(reference.GetColumn()));
    }
    m_firstPending = m_references.GetSize();
    m_text.append(number, std::size_t(numberWidth));
    m_text.append(codeText);
    m_text.push_back(' ');
    m_text.append(text);
    m_text.push_back('\n');
    return true;
}

CListingFileReference* CListingFile::AddReference(int column, bool word) {
    return m_references.Add(column, word);
}

void CListingFile::DiscardPendingReferences() {
    m_firstPending = m_references.GetSize();
}
