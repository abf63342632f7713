#include "assembler/AssemblerMain.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "platform/Format.h"
#include "platform/PrintableText.h"

namespace {

constexpr const char* kVersion = "v0.0.4";
constexpr const char* kDate = "18-May-02";

// Held messages past this much text are printed as they stand, so that a
// source with a message on every line cannot fill the memory with them.
constexpr std::size_t kHeldTextLimit = 1 << 20;

struct HeldMessage {
    MessageOrder order;
    std::string text;
};

// The process's run state: one set per process, reset by InitGlobals.
struct RunState {
    int errorCount = 0;
    int warningCount = 0;
    int errorLimit = kDefaultErrorLimit;
    int exitCode = kExitSuccess;
    CSourceLine* currentLine = nullptr;
    std::string mainSourceName;
    MessageOrder nextOrder = 0;
    bool stoppedAtLimit = false; // a numbered error answered stop
    bool holding = false;
    std::vector<HeldMessage> held;
    std::size_t heldText = 0;
};

// A namespace-scope object rather than a function's static, so that
// reading it (once or twice a line) needs no test whether it has been made
// yet. Nothing reads it before main runs.
RunState g_runState;

RunState& State() {
    return g_runState;
}

void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A message in its place: printed now, or held until the messages are
// printed in source order.
void Emit(MessageOrder order, std::string text) {
    RunState& state = State();
    if (!state.holding) {
        WriteToStandardError(text);
        return;
    }
    try {
        if (state.held.size() == state.held.capacity())
            state.held.reserve(std::max<std::size_t>(64, 2 * state.held.capacity()));
    } catch (const std::bad_alloc&) {
        // No room to hold it: what is held goes out first, in its order.
        FlushMessages();
        WriteToStandardError(text);
        return;
    }
    state.heldText += text.size();
    state.held.push_back({order, std::move(text)});
    if (state.heldText > kHeldTextLimit)
        FlushMessages();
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

MessageOrder TakeMessageOrder() {
    return State().nextOrder++;
}

void HoldMessagesInSourceOrder() {
    State().holding = true;
}

void FlushMessages() {
    RunState& state = State();
    if (state.held.empty())
        return;
    // Stable: messages of one place keep the order in which they arose.
    std::stable_sort(state.held.begin(), state.held.end(),
                     [](const HeldMessage& a, const HeldMessage& b) { return a.order < b.order; });
    for (const HeldMessage& message : state.held)
        std::fwrite(message.text.data(), 1, message.text.size(), stderr);
    std::fflush(stderr);
    state.held.clear();
    state.heldText = 0;
}

Flow ReportErrorAt(MessageOrder order, int number, std::string_view file, int line,
                   std::string_view message, const char* hint) {
    RunState& state = State();
    Emit(order, MessageLine("Error", number, file, line, message, hint));
    state.exitCode = kExitErrors;
    ++state.errorCount;
    if (state.errorCount < state.errorLimit)
        return Flow::GoOn;
    state.stoppedAtLimit = true;
    return Flow::Stop;
}

Flow ReportWarningAt(MessageOrder order, int number, std::string_view file, int line,
                     std::string_view message, const char* hint) {
    Emit(order, MessageLine("Warning", number, file, line, message, hint));
    ++State().warningCount;
    return Flow::GoOn;
}

Flow ReportOptionWarning(int number, std::string_view option, std::string_view message) {
    Emit(TakeMessageOrder(),
         platform::Format("Warning A%04d, option %s:  %s\n", number,
                          platform::PrintableText(option).c_str(),
                          platform::PrintableText(message).c_str()));
    ++State().warningCount;
    return Flow::GoOn;
}

Flow ReportError(int number, std::string_view file, int line, std::string_view message,
                 const char* hint) {
    return ReportErrorAt(TakeMessageOrder(), number, file, line, message, hint);
}

Flow ReportWarning(int number, std::string_view file, int line, std::string_view message,
                   const char* hint) {
    return ReportWarningAt(TakeMessageOrder(), number, file, line, message, hint);
}

Flow ReportCommandLineError(std::string_view message, int kind) {
    RunState& state = State();
    ++state.errorCount;
    const std::string printable = platform::PrintableText(message);
    if (kind == kCommandLineErrorParsing) {
        Emit(TakeMessageOrder(),
             platform::Format("Error processing command line:\n%s\n", printable.c_str()));
        state.exitCode = kExitCommandLine;
    } else {
        Emit(TakeMessageOrder(), platform::Format("%s\n", printable.c_str()));
        state.exitCode = kExitObjectNotWritten;
    }
    return Flow::GoOn;
}

void ReportOutOfMemory() {
    static_cast<void>(
        ReportCommandLineError("Not enough memory, assembly halted", kCommandLineErrorPlain));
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
    FlushMessages();
    const RunState& state = State();
    // Without it a run cut short by the limit would look like one whose
    // source ends there: nothing else says that no object file was written.
    if (state.stoppedAtLimit)
        WriteToStandardError(
            "Error limit reached, assembly stopped: errors prevent writing object file\n");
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
bool ErrorLimitReached() {
    return State().errorCount >= State().errorLimit;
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
