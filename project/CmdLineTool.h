#pragma once
// One tool run of a build: starts a console program in the build's working
// folder with both output streams captured in a temporary "MSP" file there,
// waits for it (or ends it when the build is stopped), and hands the
// captured lines on. The assembler and linker
// runs (CAsmTool, CLinkTool) drop the four banner lines and take the
// "%d errors, %d warnings" line as the run's counts.
#include <cstdint>
#include <memory>
#include <string>

class CBuildQueue;

// A line of build output as WM_BUILD_OUTPUT carries it: the line, and for a
// diagnostic of a tool run the file it names, as that run found it (or why
// it found none). The post's wParam says which (0: nothing), and the text
// holds the line, then a NUL and the path or the reason (a path holds no
// NUL, nor do our reasons, so the last NUL ends the line).
struct BuildLine {
    enum class File : uint16_t { None = 0, Found = 1, NotFound = 2 };

    std::string text;
    File file = File::None;
    std::string detail; // Found: the file's path; NotFound: why none was found

    uint64_t PostParam() const { return static_cast<uint64_t>(file); }
    std::string PostText() const;
    // What a post made by PostParam and PostText carried; any other post's
    // text is a plain line.
    static BuildLine FromPost(uint64_t wParam, std::string text);
};

class CCmdLineTool {
public:
    explicit CCmdLineTool(CBuildQueue* queue = nullptr) : m_queue(queue) {}
    virtual ~CCmdLineTool() = default;
    CCmdLineTool(const CCmdLineTool&) = delete;
    CCmdLineTool& operator=(const CCmdLineTool&) = delete;

    void SetExecutable(const std::string& executable) { m_executable = executable; }
    void SetArguments(const std::string& arguments) { m_arguments = arguments; }
    void SetSourceName(const std::string& name) { m_sourceName = name; }
    void SetQueue(CBuildQueue* queue) { m_queue = queue; }
    const std::string& GetSourceName() const { return m_sourceName; }
    // The executable in quotes (QuoteCommandLineArgument), a blank and the
    // arguments: the command line the run starts.
    std::string GetCommandLine() const;

    // False when the run could not be made and the build must end.
    [[nodiscard]] bool Run();
    // The last run's process was ended by the build's stop event.
    bool WasStopped() const { return m_stopped; }
    // The process's exit code of the last run; -1 until known (the build does not use it).
    int GetExitCode() const { return m_exitCode; }

    // False skips the process (the run still ends with OnEnd).
    [[nodiscard]] virtual bool OnStart();
    virtual bool OnEnd();
    // Takes the line and posts it as build output.
    virtual bool OnOutputLine(int lineNumber, std::unique_ptr<std::string> line);

protected:
    void PostToolStatus(uint16_t code);
    void PostNotify(uint32_t message, uint64_t wParam, std::unique_ptr<std::string> text = nullptr);
    void PostOutput(std::string text);
    void PostOutput(const BuildLine& line);
    void PostError(std::string text);
    CBuildQueue* GetQueue() const { return m_queue; }
    // The assembler's and linker's rule for their captured lines: the
    // banner goes, the summary line gives the counts, the rest is posted
    // (PostToolLine).
    bool HandleToolOutputLine(int lineNumber, std::unique_ptr<std::string> line);
    // Posts one of the tool's own lines as build output.
    virtual void PostToolLine(std::unique_ptr<std::string> line);
    // Whether this kind of run must print a summary line.
    virtual bool ReportsSummary() const { return false; }

private:
    [[nodiscard]] bool Execute(int& exitCode);
    void ReadOutput(const std::string& capturePath);

    std::string m_executable;
    std::string m_arguments;
    std::string m_sourceName;
    CBuildQueue* m_queue;
    int m_exitCode = -1;
    int m_errors = 0;
    int m_warnings = 0;
    bool m_sawSummary = false;
    bool m_runFailed = false; // ran, but was killed or never printed its summary
    bool m_stopped = false;
};
