/*
 * Keeps the process-wide error and warning counts, error limit, exit code and current file in a
 * single function-local RunState. Every error and warning is written as a single line on the
 * message stream. InitGlobals resets the state, the report functions count and answer whether to
 * go on, and PrintSummary closes the run with the counts. ScopedCurrentFile saves and restores the
 * current file around nested reads.
 */
#include "linker/LinkerMessages.h"

#include <cstdio>

#include "platform/Format.h"
#include "platform/PrintableText.h"

namespace {

// The run state of the process: one set for the whole run.
struct RunState {
    int errorCount = 0;
    int warningCount = 0;
    int errorLimit = kLinkerErrorLimit;
    int exitCode = 0;
    std::string currentFile;
};

// A null stream means standard error; SetMessageStream changes it.
std::FILE* g_messageStream = nullptr;

std::FILE* MessageStream() {
    return g_messageStream != nullptr ? g_messageStream : stderr;
}

RunState& State() {
    // The state is built on first use and lives for the rest of the process.
    static RunState state;
    return state;
}

constexpr const char* kVersion = "v.0.0.2";
constexpr const char* kDate = "07-May-02";
constexpr int kErrorExitCode = 4;

void WriteMessage(const char* kind, int code, std::string_view text, const char* extra) {
    const RunState& state = State();
    // Names and words taken from files may hold any byte: control bytes and
    // broken UTF-8 are shown escaped, and a message stays one line.
    std::string line = platform::Format("%s L%04d", kind, code);
    if (!state.currentFile.empty())
        line += ", file " + platform::PrintableText(state.currentFile);
    line += ":  ";
    line += platform::PrintableText(text);
    if (extra != nullptr) {
        line += " (";
        line += platform::PrintableText(extra);
        line += ")";
    }
    line += "\n";
    // The banner and anything else on standard output must come first when
    // both streams end up in one capture file.
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), MessageStream());
    std::fflush(MessageStream());
}

} // namespace

void InitGlobals() {
    State() = RunState();
}

void PrintBanner() {
    std::printf("GRISOVAN MSP430 Linker, %s %s\n", kVersion, kDate);
    std::printf("Links MSP430 COFF objects by MEMORY and SECTIONS command files\n");
    std::printf("into text hex, Intel hex, map and debug-information files.\n");
    std::printf("\n");
    std::fflush(stdout);
}

Flow ReportError(int code, std::string_view text, const char* extra) {
    WriteMessage("Error", code, text, extra);
    RunState& state = State();
    // The first error sets the exit code, and nothing here ever clears it again.
    state.exitCode = kErrorExitCode;
    ++state.errorCount;
    // With the limit of 30, errors 1 to 29 answer GoOn, and the 30th and every later error answer
    // Stop.
    return state.errorCount < state.errorLimit ? Flow::GoOn : Flow::Stop;
}

Flow ReportWarning(int code, std::string_view text, const char* extra) {
    WriteMessage("Warning", code, text, extra);
    ++State().warningCount;
    return Flow::GoOn;
}

Flow LinkHalted() {
    return ReportError(LinkerCode::kLinkHalted, "Link halted");
}

void PrintSummary() {
    std::fflush(stdout);
    std::fprintf(MessageStream(), "%d errors, %d warnings\n", State().errorCount,
                 State().warningCount);
    std::fflush(MessageStream());
}

void SetCurrentFile(std::string_view name) {
    State().currentFile = name;
}

const std::string& GetCurrentFile() {
    return State().currentFile;
}

int GetErrorCount() {
    return State().errorCount;
}

int GetWarningCount() {
    return State().warningCount;
}

int GetExitCode() {
    return State().exitCode;
}

bool ErrorLimitReached() {
    return State().errorCount >= State().errorLimit;
}

void SetMessageStream(std::FILE* stream) {
    g_messageStream = stream;
}

// The outer name is copied before it is replaced, so nested scopes put the names back in reverse
// order.
ScopedCurrentFile::ScopedCurrentFile(std::string_view name) : m_previous(GetCurrentFile()) {
    SetCurrentFile(name);
}

ScopedCurrentFile::~ScopedCurrentFile() {
    SetCurrentFile(m_previous);
}
