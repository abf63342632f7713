#pragma once
// The assembler's run state and console conventions: one set per process.
// Standard output receives only the four banner lines (flushed before
// anything is written to standard error); every numbered error and warning,
// command-line error and the summary line go to standard error, the summary
// line last.
//
// Messages are printed in the order in which they arise, except that a
// message found only at the end of the source (an undefined label, say)
// takes the place of the line that it concerns: every message has its place
// in source order (a MessageOrder), and while the messages are held in
// source order (the program holds them) they are printed sorted by it.
//
// Every step on the road of a source line answers Flow::GoOn or Flow::Stop:
// ReportError answers stop once the error count has reached the limit, and
// callers hand that answer upwards so that the run stops as a whole.
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

class CSourceLine;

// Exit codes of the process; the last one set wins.
enum AssemblerExitCode : int {
    kExitSuccess = 0,
    kExitLibraryFailure = 1, // keeps its number; no start-up step can fail this way here
    kExitNoCurrentDirectory = 2,
    kExitCommandLine = 3,      // command-line error of kind 1
    kExitErrors = 4,           // an error line was reported
    kExitObjectNotWritten = 5, // command-line error of kind 0
};

// Kinds of command-line error.
enum CommandLineErrorKind : int {
    kCommandLineErrorPlain = 0,  // "%s\n"; the object file was not written
    kCommandLineErrorParsing = 1 // "Error processing command line:\n%s\n"
};

inline constexpr int kDefaultErrorLimit = 30;

// The place of a message among the others; places are handed out in
// increasing order.
using MessageOrder = unsigned long long;

// Resets the whole run state: counts 0, limit 30, exit code 0, no current
// line, no main source name. Called before anything else.
void InitGlobals();

// "Error A%04d, file %s, line %d:  %s%s" with "\n\tHint:  %s" when a hint
// is given. Sets the exit code 4 and counts the error. Answers go on while
// the error count is below the limit, else stop.
Flow ReportError(int number, std::string_view file, int line, std::string_view message,
                 const char* hint = nullptr);
// The warning form; never stops and never changes the exit code: answers
// go on.
Flow ReportWarning(int number, std::string_view file, int line, std::string_view message,
                   const char* hint = nullptr);
// A warning about a value given on the command line, which has no file and
// line: "Warning A%04d, option %s:  %s" (the option as given). Answers go
// on.
Flow ReportOptionWarning(int number, std::string_view option, std::string_view message);
// The same, printed in the place order, which was taken earlier: for a
// message about a line found only after it, at the end of the source.
Flow ReportErrorAt(MessageOrder order, int number, std::string_view file, int line,
                   std::string_view message, const char* hint = nullptr);
Flow ReportWarningAt(MessageOrder order, int number, std::string_view file, int line,
                     std::string_view message, const char* hint = nullptr);
// A new place, behind every message reported and every place taken so far;
// a fix-up takes one for its line when it is made.
[[nodiscard]] MessageOrder TakeMessageOrder();
// From now on messages are held and printed in source order, when the
// summary is printed (or FlushMessages is called). Without it, as after
// InitGlobals, every message is printed at once. The messages held are
// bounded: past a megabyte of text they are printed as they stand.
void HoldMessagesInSourceOrder();
// Prints the messages held, in source order.
void FlushMessages();
// Counts as an error. Kind 1: "Error processing command line:" form, exit
// code 3; kind 0: the message alone, exit code 5. Answers go on.
Flow ReportCommandLineError(std::string_view message, int kind);
// An allocation failed: "Not enough memory, assembly halted" as a
// command-line error of kind 0 (nothing is written).
void ReportOutOfMemory();

void PrintBanner();
// The messages held; when a numbered error reached the error limit, the line
// that says the run stopped there without an object file; then "%d errors,
// %d warnings".
void PrintSummary();

[[nodiscard]] int GetErrorCount();
[[nodiscard]] int GetWarningCount();
void SetErrorLimit(int limit);
[[nodiscard]] int GetErrorLimit();
// True once the error count has reached the limit: the report that reached
// it answered stop, and the run ends without a further message.
[[nodiscard]] bool ErrorLimitReached();
[[nodiscard]] int GetExitCode();
void SetExitCode(int code);

// The line being assembled; read only while a line is being assembled.
void SetCurrentLine(CSourceLine* line);
[[nodiscard]] CSourceLine* GetCurrentLine();

// Full path of the main source file, for the object file's ".file" symbol.
void SetMainSourceName(std::string name);
[[nodiscard]] const std::string& GetMainSourceName();

// The banner's first line as printed (without its line end).
[[nodiscard]] std::string BannerFirstLine();
