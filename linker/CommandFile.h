#pragma once
// Reader of one linker command file: object names and options as plain
// tokens, with the MEMORY and SECTIONS directives parsed on the way into
// lists that the linker takes over at the end.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"
#include "platform/TextFile.h"

class CArrayMemoryRange;
class CArrayCommandSection;

class CCommandFile {
public:
    CCommandFile();
    ~CCommandFile();
    CCommandFile(const CCommandFile&) = delete;
    CCommandFile& operator=(const CCommandFile&) = delete;

    // Opens the file as text ("\" in the name read as "/"); false with the
    // open failure as last error.
    [[nodiscard]] bool Open(std::string_view name);
    void Close();

    // The next plain token; *got is false at the end of the file. Errors on
    // the way are reported (3002, 3004, 3005); stops only when told to.
    Flow NextToken(std::string& token, bool* got);

    // Hand the lists over; the file forgets them.
    std::unique_ptr<CArrayMemoryRange> TakeMemoryRanges();
    std::unique_ptr<CArrayCommandSection> TakeSectionEntries();

    // The file's name without folder, as entries record their source.
    const std::string& GetSourceName() const { return m_sourceName; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    [[nodiscard]] bool ReadLine();
    [[nodiscard]] bool StripComments();
    [[nodiscard]] bool ExtractToken(std::string& token);
    [[nodiscard]] bool ParseMEMORY();
    [[nodiscard]] bool ParseSECTIONS();
    Flow ReportReadFailure();
    [[nodiscard]] bool SkipToClosingBrace();
    Flow ReportDirectiveFailure(int code, const char* eofText);
    template <class Directive>
    [[nodiscard]] bool ParseDirective(Directive& directive, const char* eofText);

    // The rest of the line being processed: m_currentLine from m_position.
    std::string_view Rest() const { return std::string_view(m_currentLine).substr(m_position); }

    std::string m_currentLine;
    std::size_t m_position = 0;
    platform::ErrorText m_error;
    std::unique_ptr<platform::TextFileReader> m_file;
    std::unique_ptr<CArrayMemoryRange> m_memoryRanges;
    std::unique_ptr<CArrayCommandSection> m_sectionEntries;
    int m_lineCount = 0;
    std::string m_sourceName;
    bool m_readFailureReported = false;
    bool m_failedDirectiveUnclosed = false;
};
