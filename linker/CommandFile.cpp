/*
 * Reads a linker command file token by token and hands MEMORY and SECTIONS directives to their
 * parsers. Those parsers fill range and entry lists that this file owns until they are taken.
 * NextToken drives the reading: it fetches lines as needed, strips comments, dispatches directives
 * and splits the rest into whitespace-separated or quoted tokens. It reports each fault and stops
 * only when the reporting flow says so. Open must come first, since it resets the position, the
 * line count and both lists.
 */
#include "linker/CommandFile.h"

#include <algorithm>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/DirectiveMEMORY.h"
#include "linker/DirectiveSECTIONS.h"
#include "linker/LinkerMessages.h"
#include "linker/StoredName.h"
#include "platform/CommandWord.h"
#include "platform/Format.h"
#include "platform/Path.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Both ends are trimmed, and a line of only spaces becomes empty.
void Trim(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsSpace(text[start]))
        ++start;
    text = text.substr(start, end - start);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps, so a prefix longer than the text simply fails the compare.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

CCommandFile::CCommandFile() = default;

CCommandFile::~CCommandFile() {
    Close();
}

bool CCommandFile::Open(std::string_view name) {
    // Closing first means a failed open leaves neither the old file nor its lists.
    Close();
    const std::string path = StoredName(name);
    auto file = std::make_unique<platform::TextFileReader>();
    if (!file->Open(path)) {
        m_error.Set(platform::Format("Cannot open %.*s: %s", int(name.size()), name.data(),
                                     file->Error().c_str()));
        return false;
    }
    m_file = std::move(file);
    // Only the file-name part appears in messages and is passed to the directives as their source.
    m_sourceName = platform::PathFileName(path);
    m_currentLine.clear();
    m_position = 0;
    m_lineCount = 0;
    m_readFailureReported = false;
    // Each opened file gets fresh lists, and TakeMemoryRanges and TakeSectionEntries hand them
    // out, leaving null behind.
    m_memoryRanges = std::make_unique<CArrayMemoryRange>();
    m_sectionEntries = std::make_unique<CArrayCommandSection>();
    return true;
}

void CCommandFile::Close() {
    m_memoryRanges.reset();
    m_sectionEntries.reset();
    m_file.reset();
}

std::unique_ptr<CArrayMemoryRange> CCommandFile::TakeMemoryRanges() {
    return std::move(m_memoryRanges);
}

std::unique_ptr<CArrayCommandSection> CCommandFile::TakeSectionEntries() {
    return std::move(m_sectionEntries);
}

bool CCommandFile::ReadLine() {
    // The count rises even when the read fails, and it is the line number passed to the directive
    // parsers.
    ++m_lineCount;
    m_currentLine.clear();
    m_position = 0;
    return m_file && m_file->ReadLine(m_currentLine);
}

Flow CCommandFile::ReportReadFailure() {
    // A read failure is reported at most once, and a plain end of file just ends the tokens with
    // GoOn.
    if (!m_file || !m_file->Failed() || m_readFailureReported)
        return Flow::GoOn;
    m_readFailureReported = true;
    m_error.Set(
        platform::Format("Error reading %s: %s", m_sourceName.c_str(), m_file->Error().c_str()));
    return ReportError(LinkerCode::kCommandFile, m_error.Get());
}

Flow CCommandFile::NextToken(std::string& token, bool* got) {
    *got = false;
    token.clear();
    for (;;) {
        while (m_position < m_currentLine.size() && IsSpace(m_currentLine[m_position]))
            ++m_position;
        if (m_position == m_currentLine.size()) {
            if (!ReadLine())
                return ReportReadFailure();
            // A line with unmatched comment marks is then read as it stands.
            if (!StripComments() &&
                ShouldStop(ReportError(LinkerCode::kCommandFile, m_error.Get())))
                return Flow::Stop;
            continue;
        }
        // The keyword is matched as a prefix of the rest of the line, so text glued to it, as in
        // MEMORY{, still starts the directive. The parser starts at the keyword itself.
        if (StartsWith(Rest(), "MEMORY")) {
            // After a failed directive the loop goes on from behind its closing brace, where
            // SkipToClosingBrace left the position.
            if (!ParseMEMORY() &&
                ShouldStop(ReportDirectiveFailure(LinkerCode::kMemory,
                                                  "EOF while processing MEMORY directive")))
                return Flow::Stop;
            continue;
        }
        if (StartsWith(Rest(), "SECTIONS")) {
            if (!ParseSECTIONS() &&
                ShouldStop(ReportDirectiveFailure(LinkerCode::kSections,
                                                  "EOF while processing SECTIONS directive")))
                return Flow::Stop;
            continue;
        }
        if (!ExtractToken(token)) {
            // The unterminated rest of the line is dropped with its partial
            // token, so the mistake is reported once.
            token.clear();
            if (ShouldStop(ReportError(LinkerCode::kCommandFile, m_error.Get())))
                return Flow::Stop;
            continue;
        }
        *got = true;
        return Flow::GoOn;
    }
}

// Examples: the text x"y z" w yields the token xy z, because a quote opens anywhere and the next
// quote ends the token. An unquoted whitespace character also ends the token and is consumed.
bool CCommandFile::ExtractToken(std::string& token) {
    token.clear();
    bool quoting = false;
    for (std::size_t position = m_position; position < m_currentLine.size(); ++position) {
        const char c = m_currentLine[position];
        if (c == '"') {
            if (!quoting) {
                quoting = true;
                continue;
            }
            m_position = position + 1;
            return true;
        }
        if (platform::IsCommandWhitespace(c)) {
            if (quoting) {
                token += c;
                continue;
            }
            m_position = position + 1;
            return true;
        }
        token += c;
    }
    // An unclosed quote fails, and the rest of the line is consumed so the loop does not see it
    // again.
    if (quoting) {
        m_error.Set(platform::Format("Missing trailing quotation marks near '%s'",
                                     std::string(Rest()).c_str()));
        m_position = m_currentLine.size();
        return false;
    }
    m_position = m_currentLine.size();
    return true;
}

bool CCommandFile::StripComments() {
    if (m_currentLine.empty())
        return true;
    std::string kept;
    std::size_t position = 0;
    for (;;) {
        const std::size_t open = m_currentLine.find("/*", position);
        const std::size_t close = m_currentLine.find("*/", position);
        if (open == std::string::npos && close == std::string::npos) {
            kept.append(m_currentLine, position, std::string::npos);
            break;
        }
        if (open == std::string::npos || close == std::string::npos || close < open) {
            m_error.Set(
                platform::Format("Mismatched comment set in line '%s'", m_currentLine.c_str()));
            return false;
        }
        kept.append(m_currentLine, position, open - position);
        position = close + 2;
    }
    Trim(kept);
    m_currentLine = std::move(kept);
    return true;
}

// The directive's own message is reported first. The end-of-file message follows only when the
// brace skip ran out of lines, and clearing the flag makes it fire once.
Flow CCommandFile::ReportDirectiveFailure(int code, const char* eofText) {
    if (ShouldStop(ReportError(code, m_error.Get())))
        return Flow::Stop;
    if (!m_failedDirectiveUnclosed)
        return Flow::GoOn;
    m_failedDirectiveUnclosed = false;
    m_error.Set(eofText);
    return ReportError(code, eofText);
}

// Reading resumes behind the closing brace of a directive that failed, so
// its further entries are neither parsed nor read as object names: one
// mistake, one message. False when the file ends first.
bool CCommandFile::SkipToClosingBrace() {
    for (;;) {
        // The current line is searched from the position, and each later line from its start,
        // since ReadLine resets the position.
        const std::size_t brace = m_currentLine.find('}', m_position);
        if (brace != std::string::npos) {
            m_position = brace + 1;
            return true;
        }
        if (!ReadLine())
            return false;
    }
}

template <class Directive>
bool CCommandFile::ParseDirective(Directive& directive, const char* eofText) {
    // Each line goes to ProcessLine with the position and the line number, and done ends the
    // directive.
    directive.Begin();
    for (;;) {
        bool done = false;
        if (!directive.ProcessLine(m_currentLine, m_position, &done, m_lineCount)) {
            m_failedDirectiveUnclosed = !SkipToClosingBrace();
            return platform::RelayError(m_error, directive);
        }
        if (done)
            return true;
        // The further lines of a directive are taken as they are read.
        if (!ReadLine()) {
            m_error.Set(eofText);
            return false;
        }
    }
}

bool CCommandFile::ParseMEMORY() {
    // The directive fills the MEMORY list owned here, with this file's name as the source.
    CDirectiveMEMORY directive(m_memoryRanges.get(), m_sourceName);
    return ParseDirective(directive, "EOF while processing MEMORY directive");
}

bool CCommandFile::ParseSECTIONS() {
    CDirectiveSECTIONS directive(m_sectionEntries.get(), m_sourceName);
    return ParseDirective(directive, "EOF while processing SECTIONS directive");
}
