#include "assembler/AssemblerMain.h"

#include <cstdio>
#include <utility>

#include "platform/Format.h"
#include "platform/PrintableText.h"

namespace {

constexpr const char* kVersion = "v0.0.4";
constexpr const char* kDate = "18-May-02";

// The process's run state: one set per process, reset by InitGlobals.
struct RunState {
    int errorCount = 0;
    int warningCount = 0;
    int errorLimit = kDefaultErrorLimit;
    int exitCode = kExitSuccess;
    CSourceLine* currentLine = nullptr;
    std::string mainSourceName;
};

RunState& State() {
    static RunState state;
    return state;
}

void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string HintPart(const char* hint) {
    if (hint == nullptr || *hint == '\0')
        return std::string();
    return platform::Format("\n\tHint:  %s", platform::PrintableText(hint).c_str());
}

// File names and messages carry text taken from files and the command line:
// its control bytes are shown escaped, never sent to the terminal or the
// environment's output pane as they are.
std::string MessageLine(const char* kind, int number, std::string_view file, int line,
                        std::string_view message, const char* hint) {
    return platform::Format("%s A%04d, file %s, line %d:  %s%s\n", kind, number,
                            platform::PrintableText(file).c_str(), line,
                            platform::PrintableText(message).c_str(), HintPart(hint).c_str());
}

} // namespace

void InitGlobals() {
    State() = RunState();
}

Flow ReportError(int number, std::string_view file, int line, std::string_view message,
                 const char* hint) {
    RunState& state = State();
    WriteToStandardError(MessageLine("Error", number, file, line, message, hint));
    state.exitCode = kExitErrors;
    ++state.errorCount;
    return state.errorCount < state.errorLimit ? Flow::GoOn : Flow::Stop;
}

Flow ReportWarning(int number, std::string_view file, int line, std::string_view message,
                   const char* hint) {
    WriteToStandardError(MessageLine("Warning", number, file, line, message, hint));
    ++State().warningCount;
    return Flow::GoOn;
}

Flow ReportCommandLineError(std::string_view message, int kind) {
    RunState& state = State();
    ++state.errorCount;
    const std::string printable = platform::PrintableText(message);
    if (kind == kCommandLineErrorParsing) {
        WriteToStandardError(
            platform::Format("Error processing command line:\n%s\n", printable.c_str()));
        state.exitCode = kExitCommandLine;
    } else {
        WriteToStandardError(platform::Format("%s\n", printable.c_str()));
        state.exitCode = kExitObjectNotWritten;
    }
    return Flow::GoOn;
}

std::string BannerFirstLine() {
    return platform::Format("TORMEXAL MSP430 Macro Assembler, %s %s", kVersion, kDate);
}

void PrintBanner() {
    // The environment drops the first four lines of the captured output, so
    // the banner must be out before anything reaches standard error.
    std::printf("%s\n", BannerFirstLine().c_str());
    std::printf("Copyright (c) Quennimar. All rights reserved.\n");
    std::printf("Assembles one MSP430 source file into a COFF object file.\n");
    std::printf("\n");
    std::fflush(stdout);
}

void PrintSummary() {
    const RunState& state = State();
    WriteToStandardError(
        platform::Format("%d errors, %d warnings\n", state.errorCount, state.warningCount));
}

int GetErrorCount() {
    return State().errorCount;
}
int GetWarningCount() {
    return State().warningCount;
}
void SetErrorLimit(int limit) {
    State().errorLimit = limit;
}
int GetErrorLimit() {
    return State().errorLimit;
}
int GetExitCode() {
    return State().exitCode;
}
void SetExitCode(int code) {
    State().exitCode = code;
}
void SetCurrentLine(CSourceLine* line) {
    State().currentLine = line;
}
CSourceLine* GetCurrentLine() {
    return State().currentLine;
}
void SetMainSourceName(std::string name) {
    State().mainSourceName = std::move(name);
}
const std::string& GetMainSourceName() {
    return State().mainSourceName;
}
