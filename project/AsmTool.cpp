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
#include <cstdint>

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

// A source line split as the assembler splits it: a label only at the first
// character, a comment line starting with '*' or ';', the directive as the
// next word, its operand up to a ';' with the blanks around it removed.
struct DirectiveLine {
    std::string_view directive;
    std::string_view operand;
};

DirectiveLine SplitDirectiveLine(std::string_view line) {
    if (line.empty() || line.front() == '*' || line.front() == ';')
        return {};
    std::size_t at = 0;
    while (at < line.size() && !IsSeparator(line[at]))
        ++at; // the label, if any
    while (at < line.size() && IsSeparator(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsSeparator(line[at]))
        ++at;
    std::string_view operand = line.substr(at);
    operand = operand.substr(0, operand.find(';'));
    while (!operand.empty() && IsSeparator(operand.front()))
        operand.remove_prefix(1);
    while (!operand.empty() && IsSeparator(operand.back()))
        operand.remove_suffix(1);
    return {line.substr(start, at - start), operand};
}

// The name a ".include" or ".copy" line asks for: for these two, a name in
// double quotes. Empty for any other line.
std::string IncludedName(const DirectiveLine& line) {
    if (line.directive != ".include" && line.directive != ".copy")
        return std::string();
    std::string_view operand = line.operand;
    if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"')
        return std::string();
    operand = operand.substr(1, operand.size() - 2);
    while (!operand.empty() && (operand.front() == ' ' || operand.front() == '\t'))
        operand.remove_prefix(1);
    while (!operand.empty() && (operand.back() == ' ' || operand.back() == '\t'))
        operand.remove_suffix(1);
    return std::string(operand);
}

// The conditional blocks open at a line, as far as the walk can tell whether
// the assembler reads their lines: only a ".if" of a plain decimal number
// (the "if 0" that keeps lines out of a source) tells. The lines of a block
// of ".ifdef", ".ifndef" or any other ".if" count as read. A ".if" whose
// expression the assembler cannot evaluate opens no block there, after which
// its blocks may pair otherwise than the walk pairs them: from such a ".if"
// on, every line counts as read.
class ConditionalBlocks {
public:
    // Follows the blocks through the line; false when the assembler skips
    // the line for certain (a line that opens or ends a block reads no file).
    bool MayRead(const DirectiveLine& line) {
        const std::string_view directive = line.directive;
        if (directive == ".if") {
            OpenIf(line.operand);
        } else if (directive == ".ifdef" || directive == ".ifndef") {
            Open(State::EitherWay);
        } else if (directive == ".else") {
            if (!m_open.empty())
                m_open.back() = Toggled(m_open.back());
        } else if (directive == ".endif") {
            if (!m_open.empty())
                m_open.pop_back();
        } else {
            return !Skipping();
        }
        return false;
    }

private:
    enum class State : std::uint8_t { Read, Skipped, EitherWay };
    // Deeper than this the walk gives up telling: every line counts as read.
    static constexpr std::size_t kMaxOpen = 4096;

    static bool IsPlainNumber(std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    static State Toggled(State state) {
        if (state == State::EitherWay)
            return state;
        return state == State::Read ? State::Skipped : State::Read;
    }
    bool Skipping() const {
        return !m_lostTrack &&
               std::find(m_open.begin(), m_open.end(), State::Skipped) != m_open.end();
    }
    void OpenIf(std::string_view condition) {
        if (!IsPlainNumber(condition)) {
            // Inside a skipped block the assembler evaluates nothing.
            if (!Skipping())
                m_lostTrack = true;
            Open(State::EitherWay);
            return;
        }
        const bool zero = condition.find_first_not_of('0') == std::string_view::npos;
        Open(zero ? State::Skipped : State::Read);
    }
    void Open(State state) {
        if (m_open.size() >= kMaxOpen)
            m_lostTrack = true;
        else
            m_open.push_back(state);
    }

    std::vector<State> m_open;
    bool m_lostTrack = false;
};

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
                if (cut)
                    continue;
                const DirectiveLine split = SplitDirectiveLine(line);
                if (!m_blocks.MayRead(split))
                    continue;
                const std::string name = IncludedName(split);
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
    // A block opened in one file may end in the file that includes it.
    ConditionalBlocks m_blocks;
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
    const std::string shown = platform::InsertedText(shownName);
    const std::string source = platform::InsertedText(GetSourceName());
    if (named.empty()) {
        found.detail = platform::Format("Cannot find %s: it is neither %s nor a file it includes",
                                        shown.c_str(), source.c_str());
        return found;
    }
    // Each on a line of its own, so that a box, which cuts a long line,
    // shows every one; named from the project folder where they lie in it.
    const std::string folder = GetQueue() != nullptr ? GetQueue()->GetDirectory() : std::string();
    std::string list;
    for (const std::string& path : named)
        list += "\n" + platform::InsertedText(platform::PathBelowFolder(path, folder));
    found.detail = platform::Format(
        "Cannot tell which file %s is: %s and the files it includes hold more than one "
        "of that name:%s",
        shown.c_str(), source.c_str(), list.c_str());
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
