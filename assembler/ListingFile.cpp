#include "assembler/ListingFile.h"

#include "assembler/SourceLine.h"
#include <cstdio>

#include "platform/Format.h"

namespace {

CListingFile* g_currentListing = nullptr;

// The code column starts after the six-digit line number and one blank.
constexpr std::uint64_t kCodeColumnOffset = 7;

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
    if (!m_file.Open(name)) {
        m_error.Set(m_file.Error().substr(0, 255));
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
    m_fileName.clear();
    CorrectReferences();
    const bool written = m_file.Write(m_text) && m_file.Commit();
    if (!written) {
        m_error.Set(m_file.Error());
        m_file.Discard();
    }
    m_text.clear();
    return written;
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
    const std::uint64_t lineStart = m_text.size();
    for (int i = m_firstPending; i < m_references.GetSize(); ++i) {
        CListingFileReference& reference = *m_references.GetAt(i);
        reference.Place(lineStart + kCodeColumnOffset + std::uint64_t(reference.GetColumn()));
    }
    m_firstPending = m_references.GetSize();
    char number[16];
    std::snprintf(number, sizeof number, "%6d ", lineNumber);
    m_text.append(number);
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
