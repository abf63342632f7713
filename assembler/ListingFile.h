#pragma once
// The listing written for the user: every listed source line with its
// number, the address and code words it produced, and its text. Words known
// only at the end of the source are listed with their placeholder and
// corrected when the listing is closed.
//
// A reference belongs to the line whose code made it: it is placed when that
// line is written, and a line that is never listed (included files, macro
// expansions, failed lines) leaves its references unplaced, so nothing is
// ever patched into another line. Lines go to the file as they are made, so
// a listing of any length costs no memory beyond its references; the file is
// unnamed until the listing is complete and then replaces the target, so a
// run killed at any moment, or one whose listing is discarded, leaves the
// old listing as it was and no file behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/ArrayListingFileReference.h"
#include "platform/AtomicFileWriter.h"
#include "platform/ErrorText.h"

class CSourceLine;

class CListingFile {
public:
    CListingFile() = default;
    ~CListingFile();
    CListingFile(const CListingFile&) = delete;
    CListingFile& operator=(const CListingFile&) = delete;

    // Closes any open listing; an empty name means no listing (true). A
    // file that could not be written at name is refused now, with the
    // system's reason; the target is not touched before Close.
    [[nodiscard]] bool Open(const std::string& name);
    // Corrects the references and puts the file in the target's place. False
    // with the error text ("Unable to write %s: %s") when the file could not
    // be written; the target then stays as it was.
    [[nodiscard]] bool Close();
    // Drops what was written: Close then leaves the target as it was.
    void Discard();
    bool IsOpen() const { return m_open; }

    // "%6d %s %s\n" with the line's number, the code text and the line's
    // text; places the references made since the last line, counting from
    // where the code text stands behind the number as printed (a number of
    // seven digits or more widens its column). True also when no file is
    // open; a failed write is reported by Close.
    bool WriteLine(const CSourceLine& line, std::string_view codeText);
    bool WriteLine(int lineNumber, std::string_view codeText, std::string_view text);
    // A reference to the digits at column of the code text of the line being
    // built.
    [[nodiscard]] CListingFileReference* AddReference(int column, bool word);
    // The line being built will not be listed: its references stay unplaced.
    void DiscardPendingReferences();

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    const std::string& GetFileName() const { return m_fileName; }

    // The listing open in this process, consulted by the sections.
    static CListingFile* GetCurrent();
    static void SetCurrent(CListingFile* listing);

private:
    [[nodiscard]] bool CorrectReferences();
    bool Fail(const std::string& name, const std::string& reason);

    platform::ErrorText m_error;
    bool m_open = false;
    std::string m_fileName;
    CArrayListingFileReference m_references;
    int m_firstPending = 0;
    platform::AtomicFileWriter m_file;
    // Bytes written so far: where the next line begins.
    std::uint64_t m_written = 0;
};
