/*
 * Writes the listing line by line through an AtomicFileWriter and completes it at Close.
 * AddReference records a spot in the code text of the line being built. WriteLine turns the
 * pending references into file offsets from the running byte count m_written, and
 * CorrectReferences overwrites each placed reference that has a value once all lines are out. Open
 * resets the references and counts, Discard drops the file, and SetCurrent publishes one listing
 * per process for the sections to find.
 */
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
    // The process-wide pointer is cleared only while it still points here, so destroying another
    // listing leaves the current one published.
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
    // These are reset even when name is empty: no file is open then, and WriteLine does nothing.
    m_references.RemoveAll();
    m_firstPending = 0;
    m_written = 0;
    if (name.empty())
        return true;
    std::string reason;
    if (!CheckOutputPath(name, reason))
        return Fail(name, reason);
    if (!m_file.Open(name, platform::Durability::Rebuilt))
        return Fail(name, m_file.Error());
    m_fileName = name;
    m_open = true;
    return true;
}

bool CListingFile::Close() {
    if (!m_open)
        return true;
    // m_open drops first, so a second Close returns true without committing again.
    m_open = false;
    const std::string name = std::exchange(m_fileName, std::string());
    // The short circuit skips Commit when a correction failed; the writer is then discarded, and
    // its error becomes the message.
    if (!CorrectReferences() || !m_file.Commit()) {
        const std::string reason = m_file.Error();
        m_file.Discard();
        return Fail(name, reason);
    }
    return true;
}

bool CListingFile::Fail(const std::string& name, const std::string& reason) {
    m_error.Set(platform::Format("Unable to write %s: %s", name.c_str(), reason.c_str()));
    return false;
}

void CListingFile::Discard() {
    m_open = false;
    m_fileName.clear();
    m_file.Discard();
}

// The digits were written with their placeholders; each is overwritten where
// it stands in the file.
bool CListingFile::CorrectReferences() {
    char digits[8];
    for (int i = 0; i < m_references.GetSize(); ++i) {
        const CListingFileReference& reference = *m_references.GetAt(i);
        if (!reference.IsPlaced() || !reference.HasValue())
            continue;
        const std::size_t width = reference.IsWord() ? 4 : 2;
        std::snprintf(
            digits, sizeof digits, reference.IsWord() ? "%04X" : "%02X",
            unsigned(reference.IsWord() ? reference.GetValue() : reference.GetValue() & 0xFFu));
        // A reference is overwritten only when all its digits lie inside what was written. A word
        // reference at byte 100 needs m_written of at least 104; otherwise it is skipped.
        if (reference.GetPosition() + width <= m_written &&
            !m_file.Overwrite(reference.GetPosition(), digits, width))
            return false;
    }
    return true;
}

bool CListingFile::WriteLine(const CSourceLine& line, std::string_view codeText) {
    return WriteLine(line.GetLineNumber(), codeText, line.GetText());
}

bool CListingFile::WriteLine(int lineNumber, std::string_view codeText, std::string_view text) {
    if (!m_open)
        return true;
    char number[16];
    const int numberWidth = std::snprintf(number, sizeof number, "%6d ", lineNumber);
    const std::uint64_t codeStart = m_written + std::uint64_t(numberWidth);
    for (int i = m_firstPending; i < m_references.GetSize(); ++i) {
        CListingFileReference& reference = *m_references.GetAt(i);
        // With 500 bytes written and a 7-character number, a reference at column 3 gets position
        // 510.
        reference.Place(codeStart + std::uint64_t(reference.GetColumn()));
    }
    m_firstPending = m_references.GetSize();
    // A failed write stays failed in the file; Close reports it.
    static_cast<void>(m_file.Write(number, std::size_t(numberWidth)) && m_file.Write(codeText) &&
                      m_file.Write(" ", 1) && m_file.Write(text) && m_file.Write("\n", 1));
    // The whole line is counted whether or not the writes succeeded, so the positions of later
    // lines follow the line layout.
    m_written += std::uint64_t(numberWidth) + codeText.size() + 1 + text.size() + 1;
    return true;
}

CListingFileReference* CListingFile::AddReference(int column, bool word) {
    return m_references.Add(column, word);
}

void CListingFile::DiscardPendingReferences() {
    m_firstPending = m_references.GetSize();
}
