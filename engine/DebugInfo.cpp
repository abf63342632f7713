/*
 * Parses a sectioned text debug file written at link time. Load reads every line into memory, then
 * four section readers run in turn. Each reader searches the whole buffer for its own header, so
 * the order of sections in the file does not matter, and the buffer is freed afterwards. The
 * source-files section gives project files 1-based debug indexes, which the label and line lookups
 * use to translate between addresses, lines and files. Each failure records its message through
 * Fail and returns false.
 */
#include "engine/DebugInfo.h"

#include "engine/ArrayProjectSourceFile.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/PrintableText.h"
#include "platform/Scan.h"
#include "platform/TextFile.h"
#include "platform/TimeFormat.h"

namespace {

// Caps the reader's error text copied into a message.
constexpr std::size_t kMaxSystemErrorText = 1024;
constexpr const char* kTextFileHeader = "[TextFile]";
constexpr const char* kSourceFilesHeader = "[SourceFiles]";
constexpr const char* kTypedLabelsHeader = "[TypedLabels]";
constexpr const char* kLineNumbersHeader = "[LineNumbers]";

// For example, "  [LineNumbers]" becomes "[LineNumbers]", so SectionRows still sees an indented
// header.
std::string WithoutLeadingWhiteSpace(const std::string& line) {
    std::size_t first = 0;
    while (first < line.size() && platform::IsScanSpace(line[first]))
        ++first;
    return line.substr(first);
}

// A name whose last component is empty, "." or ".." names a folder whatever
// is on disk.
bool NamesFolderLexically(const std::string& name) {
    // An empty name is not a folder here; ReadTextFileSection rejects empty names before calling
    // this.
    if (name.empty())
        return false;
    const char last = name.back();
    // Both separators count, so "out/" and "out\" are folders.
    if (last == '/' || last == '\\')
        return true;
    const std::string file = platform::PathFileName(name);
    return file == "." || file == "..";
}

} // namespace

// Records the text and returns false, so callers can write return Fail(...).
bool CDebugInfo::Fail(std::string text) {
    m_error.Set(std::move(text));
    return false;
}

void CDebugInfo::Clear() {
    // Labels cached in the source files are released while the list is still known. Afterwards the
    // list pointer is null, so later loads neither set debug indexes nor find project files. A
    // failed section read in Load also runs this.
    if (m_paSourceFiles != nullptr)
        m_paSourceFiles->ReleaseLabels();
    m_paSourceFiles = nullptr;
    m_lines.reset();
    m_labels.reset();
}

int CDebugInfo::CompareTimestamp(const std::string& stamp) const {
    // Fixed-width digit stamps compare as text in time order, and the result is folded to -1, 0 or
    // 1; a later stored stamp gives 1.
    const int order = m_loadStamp.compare(stamp);
    return (order > 0) - (order < 0);
}

bool CDebugInfo::MakeFullPath(const std::string& name, std::string& fullPath) {
    // Relative names resolve against the project folder that Load stores; a conversion error is
    // copied into m_error.
    CPathConversion conversion;
    if (!conversion.MakeAbsolute(fullPath, m_projectFolder, name))
        return platform::RelayError(m_error, conversion);
    return true;
}

bool CDebugInfo::Load(const std::string& projectFolder, const std::string& fileName) {
    // Stored before MakeFullPath, which reads it.
    m_projectFolder = projectFolder;
    if (!MakeFullPath(fileName, m_debugPath))
        return false;
    // Taken before the file is read, so a load that later fails has still moved the timestamp.
    m_loadStamp = platform::FormatLocalTime("%Y%m%d%H%M%S", platform::CurrentTime());

    if (!ReadFileLines())
        return false;
    // Each section reader fills these new tables.
    m_lines = std::make_unique<CArrayDebugLineNumber>();
    m_labels = std::make_unique<CArrayTypedLabel>();
    // && stops at the first failing section, whose message stays in m_error.
    const bool loaded = ReadTextFileSection() && ReadSourceFilesSection() &&
                        ReadTypedLabelsSection() && ReadLineNumbersSection();
    // The raw lines are only needed while parsing; shrink_to_fit gives their memory back.
    m_fileLines.clear();
    m_fileLines.shrink_to_fit();
    if (!loaded) {
        Clear();
        return false;
    }
    return true;
}

bool CDebugInfo::ReadFileLines() {
    // Every line is kept so that each section reader can search the whole file.
    m_fileLines.clear();
    platform::TextFileReader reader;
    if (!reader.Open(m_debugPath))
        return Fail(platform::Format("Cannot open %s: %s",
                                     platform::InsertedText(m_debugPath).c_str(),
                                     reader.Error().substr(0, kMaxSystemErrorText).c_str()));
    std::string line;
    while (reader.ReadLine(line))
        m_fileLines.push_back(line);
    // A read error after a partial read discards what was read, so no section is parsed from half
    // a file.
    if (reader.Failed()) {
        m_fileLines.clear();
        return Fail(platform::Format("Error reading %s: %s",
                                     platform::InsertedText(m_debugPath).c_str(),
                                     reader.Error().substr(0, kMaxSystemErrorText).c_str()));
    }
    return true;
}

bool CDebugInfo::FindSection(const char* header, std::size_t& next) {
    // The header may appear anywhere in a line, and the first such line wins; a later repeat of
    // the header is ignored.
    for (std::size_t i = 0; i < m_fileLines.size(); ++i) {
        if (m_fileLines[i].find(header) != std::string::npos) {
            next = i + 1;
            return true;
        }
    }
    return Fail(platform::Format("Did not find section header %s in %s", header,
                                 platform::InsertedText(m_debugPath).c_str()));
}

bool CDebugInfo::ReadKey(const char* section, const char* key, std::size_t& next,
                         std::string& value) {
    // Keys are positional: the line right after the previous key must hold key=value.
    if (next >= m_fileLines.size())
        return Fail(platform::Format("Unexpected EOF while scanning section %s in %s", section,
                                     platform::InsertedText(m_debugPath).c_str()));
    const std::string& line = m_fileLines[next++];
    const std::size_t equals = line.find('=');
    // The text before the first '=' must equal key exactly. "FileCount=3" matches FileCount but
    // "FileCount2=3" does not, and the value is everything after that first '='.
    if (equals == std::string::npos || line.compare(0, equals, key) != 0)
        return Fail(platform::Format("Could not find %s flag in section %s in %s", key, section,
                                     platform::InsertedText(m_debugPath).c_str()));
    value = line.substr(equals + 1);
    return true;
}

bool CDebugInfo::ReadTextFileSection() {
    std::size_t next = 0;
    std::string name;
    if (!FindSection(kTextFileHeader, next) || !ReadKey(kTextFileHeader, "Text", next, name))
        return false;
    // A program linked without a text image names none (or the folder it
    // was linked in): there is nothing to load, and saying so beats loading
    // an empty image.
    if (name.empty())
        return Fail(platform::Format("No text file named in section %s in %s", kTextFileHeader,
                                     platform::InsertedText(m_debugPath).c_str()));
    std::string fullPath;
    if (!MakeFullPath(name, fullPath))
        return false;
    // The lexical test catches names like "bin/" even when nothing exists on disk; the status
    // check catches an existing folder with a plain name.
    if (NamesFolderLexically(name) || platform::GetFileStatus(fullPath).directory)
        return Fail(platform::Format("Text file %s named in section %s in %s is a folder",
                                     platform::InsertedText(fullPath).c_str(), kTextFileHeader,
                                     platform::InsertedText(m_debugPath).c_str()));
    // Only a name that passes every check replaces m_imagePath.
    m_imagePath = fullPath;
    return true;
}

bool CDebugInfo::ReadSourceFilesSection() {
    std::size_t next = 0;
    std::string countText;
    if (!FindSection(kSourceFilesHeader, next) ||
        !ReadKey(kSourceFilesHeader, "FileCount", next, countText))
        return false;
    int count = 0;
    // A zero return is taken as no number. A zero or negative count passes and simply reads no
    // File keys.
    if (platform::ScanDecimal(countText, count) == 0)
        return Fail(platform::Format("Could not parse file count %s in section %s in %s",
                                     "FileCount", kSourceFilesHeader,
                                     platform::InsertedText(m_debugPath).c_str()));
    // Numbers from an earlier build mean nothing now: a file this build does
    // not name must not keep pointing at another file's rows.
    if (m_paSourceFiles != nullptr)
        for (int i = 0; i < m_paSourceFiles->GetSize(); ++i)
            m_paSourceFiles->GetAt(i)->SetDebugIndex(-1);
    // Keys must run File1, File2 and so on, on the lines right after FileCount. For example,
    // FileCount=2 needs File1= and then File2=.
    for (int i = 1; i <= count; ++i) {
        std::string name;
        const std::string key = platform::Format("%s%d", "File", i);
        if (!ReadKey(kSourceFilesHeader, key.c_str(), next, name))
            return false;
        std::string fullPath;
        // Every name is resolved even without a source list, so a bad path still fails the load.
        if (!MakeFullPath(name, fullPath))
            return false;
        if (m_paSourceFiles == nullptr)
            continue;
        // A project file matched by full path gets its 1-based position. A listed file that is not
        // in the project is skipped, and a project file that is not listed keeps -1.
        if (CProjectSourceFile* file = m_paSourceFiles->FindByFullPath(fullPath))
            file->SetDebugIndex(i);
    }
    return true;
}

std::vector<std::string> CDebugInfo::SectionRows(std::size_t next) const {
    std::vector<std::string> rows;
    for (std::size_t i = next; i < m_fileLines.size(); ++i) {
        std::string row = WithoutLeadingWhiteSpace(m_fileLines[i]);
        if (!row.empty() && row.front() == '[')
            break;
        if (!row.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

bool CDebugInfo::ReadTypedLabelsSection() {
    std::size_t next = 0;
    if (!FindSection(kTypedLabelsHeader, next))
        return false;
    // One unparsable row or unknown file index fails the whole load.
    for (const std::string& row : SectionRows(next)) {
        auto label = std::make_unique<CTypedLabel>();
        if (!label->Parse(row))
            return Fail(platform::Format("Error parsing typed label %s",
                                         platform::InsertedText(row).c_str()));
        // File numbers count from 1; no other number may match a project
        // file that the debug information does not name.
        const CProjectSourceFile* file = (m_paSourceFiles != nullptr && label->GetFileIndex() >= 1)
                                             ? m_paSourceFiles->FindByIndex(label->GetFileIndex())
                                             : nullptr;
        if (file == nullptr)
            return Fail(platform::Format("Could not find source file %d in debug information",
                                         label->GetFileIndex()));
        label->SetFileName(file->GetName());
        m_labels->Add(std::move(label));
    }
    // Sorted once, after every row is in.
    m_labels->Sort(CTypedLabel::kByName);
    return true;
}

bool CDebugInfo::ReadLineNumbersSection() {
    std::size_t next = 0;
    if (!FindSection(kLineNumbersHeader, next))
        return false;
    for (const std::string& row : SectionRows(next)) {
        auto entry = std::make_unique<CDebugLineNumber>();
        if (!entry->Parse(row))
            return Fail(platform::Format("Error parsing line number entry %s",
                                         platform::InsertedText(row).c_str()));
        m_lines->Add(std::move(entry));
    }
    // Sorted once, after every row is added.
    m_lines->Sort(0);
    return true;
}

bool CDebugInfo::FindSourceLine(std::uint16_t address, CProjectSourceFile*& file, int& line) {
    // Cleared first so a miss reports nullptr. A missing table or no row at the address is
    // success, not an error.
    file = nullptr;
    int fileIndex = 0;
    int lineNumber = 0;
    if (!m_lines || !m_lines->FindAddress(address, fileIndex, lineNumber))
        return true;
    CProjectSourceFile* found = (m_paSourceFiles != nullptr && fileIndex >= 1)
                                    ? m_paSourceFiles->FindByIndex(fileIndex)
                                    : nullptr;
    // A row whose file index matches no project file is an error, unlike a missing row.
    if (found == nullptr)
        return Fail(
            platform::Format("Could not find source file %d in debug information", fileIndex));
    file = found;
    line = lineNumber;
    return true;
}

bool CDebugInfo::FindAddress(std::uint16_t& address, const std::string& fullPath, int line) {
    // address stays 0 on every failure.
    address = 0;
    // Normalised before the lookup, and that form appears in the messages.
    const std::string path = platform::NormalizePath(fullPath);
    const CProjectSourceFile* file =
        m_paSourceFiles != nullptr ? m_paSourceFiles->FindByFullPath(path) : nullptr;
    if (file == nullptr)
        return Fail(platform::Format("Could not find debugging info for file %s",
                                     platform::InsertedText(path).c_str()));
    // A debug index below 1 means this load's debug file did not name the file, since
    // ReadSourceFilesSection resets every index to -1 first.
    if (!m_lines || file->GetDebugIndex() < 1 ||
        !m_lines->FindLine(file->GetDebugIndex(), address, line))
        return Fail(platform::Format("Could not find debug info for line %d in %s", line,
                                     platform::InsertedText(path).c_str()));
    return true;
}

bool CDebugInfo::RefreshFileTypedLabels(CProjectSourceFile* file, bool force) {
    if (file == nullptr)
        return Fail("No source file given");
    // force rebuilds the list even when the file already holds labels, for example after a new
    // load.
    if (!force && file->HasLabels())
        return true;
    auto labels = std::make_unique<CArrayTypedLabel>();
    // Before any load m_labels is null, and the file gets an empty list.
    if (m_labels)
        for (int i = 0; i < m_labels->GetSize(); ++i) {
            const CTypedLabel* label = m_labels->GetAt(i);
            // Picks the labels tagged with this file's debug index from the last load.
            if (label->CompareFileIndex(file->GetDebugIndex()) == 0)
                labels->Add(label->CloneLabel());
        }
    labels->Sort(CTypedLabel::kByName);
    // The new list is moved into the file, which holds it from here on.
    file->SetLabels(std::move(labels));
    return true;
}
