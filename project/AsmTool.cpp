#include "project/AsmTool.h"

#include "platform/Format.h"
#include "platform/IncludeSearch.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/Process.h"
#include "platform/Scan.h"
#include "platform/TextFileReader.h"
#include "project/BuildQueue.h"

#include <algorithm>

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// " line %d" of the C library: white space, "line", white space, a number
// above 0; nothing but white space may stand between the number and ':'.
bool ScanLineNumber(std::string_view text, int& number) {
    std::size_t at = 0;
    auto skipSpace = [&] {
        while (at < text.size() && platform::IsScanSpace(text[at]))
            ++at;
    };
    skipSpace();
    if (text.substr(at, 4) != "line")
        return false;
    at += 4;
    skipSpace();
    const std::size_t used =
        platform::ScanDecimal(text.substr(at), number, platform::ScanOverflow::Saturate);
    if (used == 0 || number <= 0)
        return false;
    at += used;
    skipSpace();
    return at == text.size();
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name a ".include" or ".copy" line asks for, the line split as the
// assembler splits it: a label only at the first character, a comment line
// starting with '*' or ';', the directive as the next word, its operand up
// to a ';' and, for these two, a name in double quotes. Empty for any other
// line. (Whether the assembler reads the line at all, inside a conditional
// block or a macro, is not known here: such a line only adds a file that
// may not have been read, which at worst makes a name ambiguous.)
std::string IncludedName(std::string_view line) {
    if (line.empty() || line.front() == '*' || line.front() == ';')
        return std::string();
    std::size_t at = 0;
    while (at < line.size() && !IsSeparator(line[at]))
        ++at; // the label, if any
    while (at < line.size() && IsSeparator(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsSeparator(line[at]))
        ++at;
    const std::string_view directive = line.substr(start, at - start);
    if (directive != ".include" && directive != ".copy")
        return std::string();
    std::string_view operand = line.substr(at);
    operand = operand.substr(0, operand.find(';'));
    while (!operand.empty() && IsSeparator(operand.front()))
        operand.remove_prefix(1);
    while (!operand.empty() && IsSeparator(operand.back()))
        operand.remove_suffix(1);
    if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"')
        return std::string();
    operand = operand.substr(1, operand.size() - 2);
    while (!operand.empty() && (operand.front() == ' ' || operand.front() == '\t'))
        operand.remove_prefix(1);
    while (!operand.empty() && (operand.back() == ' ' || operand.back() == '\t'))
        operand.remove_suffix(1);
    return std::string(operand);
}

// The files an assembler run reads, found as it finds them: the search's
// current folder moves into the folder of each file found while that file
// is read. The walk stops where the assembler would stop reading (a file it
// cannot find, or one already being read), and is bounded, so a source that
// includes a file very many times cannot hold the build up.
class IncludeWalk {
public:
    // Nesting beyond this is refused by the assembler too.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxFiles = 4096;
    // An include line is short; a longer line is no include the walk reads.
    static constexpr std::size_t kLineLimit = 4096;

    IncludeWalk(std::string startFolder, std::vector<std::string> includeFolders)
        : m_start(std::move(startFolder)), m_folders(std::move(includeFolders)),
          m_current(m_start) {}

    // A source that cannot be found now is still the one the run was given.
    std::vector<std::string> Walk(const std::string& mainPath) {
        if (Open(mainPath))
            Read(0);
        else
            m_files.push_back(mainPath);
        return std::move(m_files);
    }

private:
    // Finds name from the file on top and reads it; false ends the walk.
    bool Open(const std::string& name) {
        const std::string including =
            m_stack.empty() ? std::string() : platform::PathDirectory(m_stack.back());
        std::string current = m_current;
        const std::string path = platform::FindIncludeFile(
            platform::NormalizePath(name), {m_current, m_start, m_folders, including}, current);
        if (path.empty() || std::find(m_stack.begin(), m_stack.end(), path) != m_stack.end() ||
            m_files.size() >= kMaxFiles)
            return false;
        m_returnFolders.push_back(m_current);
        m_current = current;
        m_stack.push_back(path);
        m_files.push_back(path);
        return true;
    }

    // Reads the file on top, then closes it; false ends the walk.
    bool Read(int depth) {
        bool goOn = true;
        platform::TextFileReader reader;
        if (reader.Open(m_stack.back())) {
            std::string line;
            bool cut = false;
            while (goOn && reader.ReadLine(line, kLineLimit, cut)) {
                const std::string name = cut ? std::string() : IncludedName(line);
                if (name.empty() || depth + 1 > kMaxDepth)
                    continue;
                goOn = Open(name) && Read(depth + 1);
            }
        }
        m_current = m_returnFolders.back();
        m_returnFolders.pop_back();
        m_stack.pop_back();
        return goOn;
    }

    const std::string m_start;
    const std::vector<std::string> m_folders;
    std::string m_current;
    std::vector<std::string> m_stack;
    std::vector<std::string> m_returnFolders;
    std::vector<std::string> m_files;
};

// The -i folder of an assembler option, as the assembler takes it: against
// the folder it was started in.
std::string IncludeFolderOfOption(const std::string& startFolder, std::string_view parameter) {
    std::string folder = platform::NormalizePath(parameter);
    if (!folder.ends_with('/'))
        folder += '/';
    return platform::JoinPath(startFolder, folder);
}

} // namespace

CAsmTool::Diagnostic CAsmTool::ParseDiagnostic(std::string_view text) {
    Diagnostic none;
    const auto firstComma = text.find(',');
    if (firstComma == std::string_view::npos)
        return none;
    const std::string_view kind = Trim(text.substr(0, firstComma));
    const std::string_view rest = text.substr(firstComma + 1);
    // The last ", line <n>:" of the rest ends the file name.
    constexpr std::string_view kLine = ", line ";
    for (auto at = rest.rfind(kLine); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : rest.rfind(kLine, at - 1)) {
        const std::string_view head = rest.substr(0, at);
        const auto colon = rest.find(':', at);
        if (colon == std::string_view::npos)
            continue;
        int number = 0;
        if (!ScanLineNumber(rest.substr(at + 1, colon - at - 1), number))
            continue;
        const auto file = head.find("file ");
        if (file == std::string_view::npos)
            return none;
        Diagnostic found;
        found.line = number;
        found.kind = std::string(kind);
        found.file = std::string(Trim(head.substr(file + 5)));
        found.message = std::string(Trim(rest.substr(colon + 1)));
        return found;
    }
    return none;
}

bool CAsmTool::OnStart() {
    (void)CCmdLineTool::OnStart(); // always goes ahead
    m_filesRead.reset();           // a new run reads the files as they are now
    PostOutput("Assembling " + GetSourceName());
    return true;
}

bool CAsmTool::OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) {
    return HandleToolOutputLine(lineNumber, std::move(line));
}

void CAsmTool::PostToolLine(std::unique_ptr<std::string> line) {
    const Diagnostic diagnostic = ParseDiagnostic(*line);
    if (diagnostic.line == -1) {
        CCmdLineTool::PostToolLine(std::move(line));
        return;
    }
    PostOutput(FileNamed(std::move(*line), diagnostic.file));
}

BuildLine CAsmTool::FileNamed(std::string line, const std::string& shownName) {
    // The assembler shows the last component of the path it read, with its
    // control bytes escaped.
    std::vector<std::string> named;
    for (const std::string& path : FilesRead()) {
        if (platform::PrintableText(platform::PathFileName(path)) == shownName &&
            std::find(named.begin(), named.end(), path) == named.end())
            named.push_back(path);
    }
    BuildLine found{std::move(line), BuildLine::File::Found, std::string()};
    if (named.size() == 1) {
        found.detail = named.front();
        return found;
    }
    found.file = BuildLine::File::NotFound;
    if (named.empty()) {
        found.detail = platform::Format("Cannot find %s: it is neither %s nor a file it includes",
                                        shownName.c_str(), GetSourceName().c_str());
        return found;
    }
    std::string list;
    for (const std::string& path : named)
        list += (list.empty() ? "" : ", ") + path;
    found.detail = platform::Format(
        "Cannot tell which file %s is: %s and the files it includes hold more than one "
        "of that name (%s)",
        shownName.c_str(), GetSourceName().c_str(), list.c_str());
    return found;
}

const std::vector<std::string>& CAsmTool::FilesRead() {
    if (m_filesRead)
        return *m_filesRead;
    // The run's own arguments: the source is the first that is no option,
    // each -i option names an include folder.
    const std::string start = GetQueue() != nullptr ? GetQueue()->GetDirectory() : std::string();
    const std::vector<std::string> arguments = platform::SplitCommandLine(GetCommandLine());
    std::string source;
    std::vector<std::string> includeFolders;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.starts_with("-i"))
            includeFolders.push_back(IncludeFolderOfOption(start, argument.substr(2)));
        else if (!argument.starts_with('-') && source.empty())
            source = argument;
    }
    m_filesRead.emplace();
    if (!source.empty() && !start.empty())
        *m_filesRead = IncludeWalk(start, std::move(includeFolders))
                           .Walk(platform::JoinPath(start, platform::NormalizePath(source)));
    return *m_filesRead;
}
