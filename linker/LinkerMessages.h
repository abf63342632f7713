#pragma once
// The linker's run state and console conventions: the banner on standard
// output, numbered error and warning lines on standard error, the error limit
// that stops a run, the summary line and the exit code. One set per process.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

// Message numbers by area.
namespace LinkerCode {
inline constexpr int kLinkHalted = 3000;
inline constexpr int kArgument = 3001;
inline constexpr int kCommandFile = 3002;
inline constexpr int kObjectFile = 3003;
inline constexpr int kMemory = 3004;
inline constexpr int kSections = 3005;
inline constexpr int kMatching = 3006;
inline constexpr int kAllocation = 3007;
inline constexpr int kPlacement = 3008;
inline constexpr int kTextImage = 3010;
inline constexpr int kHexImage = 3011;
inline constexpr int kMapFile = 3012;
inline constexpr int kDebugFile = 3013;
inline constexpr int kUnrecognized = 4000;
inline constexpr int kOptionRepeated = 4001;
inline constexpr int kDuplicateGlobal = 4002;
} // namespace LinkerCode

inline constexpr int kLinkerErrorLimit = 30;

// Start values: no errors or warnings, limit 30, exit code 0, no current file.
void InitGlobals();

// The four banner lines, flushed before anything reaches standard error.
void PrintBanner();

// "Error L%04d%s:  %s%s": the current file as ", file %s" when one is set,
// extra as " (%s)" when given. Sets the exit code to 4. Go on while the
// error count is below the limit, stop from the limit on.
Flow ReportError(int code, std::string_view text, const char* extra = nullptr);
// The same line with "Warning"; never stops, never touches the exit code.
Flow ReportWarning(int code, std::string_view text, const char* extra = nullptr);
// Error 3000 "Link halted".
Flow LinkHalted();
// "%d errors, %d warnings": the last line of every run.
void PrintSummary();

void SetCurrentFile(std::string_view name);
[[nodiscard]] const std::string& GetCurrentFile();
[[nodiscard]] int GetErrorCount();
[[nodiscard]] int GetWarningCount();
[[nodiscard]] int GetExitCode();
// True once the error count has reached the limit.
[[nodiscard]] bool ErrorLimitReached();
// Where the message and summary lines go: standard error unless a caller
// (a fuzz target, a test) gives another stream; null restores standard error.
void SetMessageStream(std::FILE* stream);

// Sets the current file for one report (or a few) and puts the previous one
// back when it goes.
class ScopedCurrentFile {
public:
    explicit ScopedCurrentFile(std::string_view name);
    ~ScopedCurrentFile();
    ScopedCurrentFile(const ScopedCurrentFile&) = delete;
    ScopedCurrentFile& operator=(const ScopedCurrentFile&) = delete;

private:
    std::string m_previous;
};
