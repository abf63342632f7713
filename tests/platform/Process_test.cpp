/*
 * Checks the process helpers. SplitCommandLine and QuoteCommandLineArgument must round-trip any
 * argument. RunProcessAndWait runs an argument vector in a working folder, with both output
 * streams going to one descriptor. It fills a ProcessOutcome with whether the process exited, its
 * exit code, the ending signal and whether a stop ended it. An optional ManualResetEvent ends the
 * wait by signalling the process and everything it started. Capture gives each test a temporary
 * file that collects the child's output.
 */
#include "platform/ManualResetEvent.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/TextFile.h"
#include "platform/WorkerThread.h"
#include "tests/platform/HangingProcess.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace platform;

TEST(SplitCommandLine, FollowsTheToolCommandLineRules) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* line;
        Args args;
    } const cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"\"/opt/x/BIN/tormexal\" \"./src/main.asm\" -l -e93 -i\"/opt/x/Include\"",
         {"/opt/x/BIN/tormexal", "./src/main.asm", "-l", "-e93", "-i/opt/x/Include"}},
        {"a\tb  c", {"a", "b", "c"}},
        {"\"with blank\" x", {"with blank", "x"}},
        {"-o\"my project.obj\"", {"-omy project.obj"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\"b", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"unterminated arg", {"unterminated arg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

// Whatever an argument holds, quoting it gives a text that splits back into
// exactly that argument, next to others.
TEST(SplitCommandLine, QuotedArgumentsComeBackExactly) {
    // The arguments cover the hard cases: empty, quotes, trailing backslashes that come before the
    // closing quote, backslashes before quotes, and a newline.
    const std::vector<std::string> arguments = {
        "",         "plain", "with blank",       "tab\there",  "q\"uote",
        "\"",       "\"\"",  "back\\slash",      "trailing\\", "\\\"",
        "a\\\\\"b", "\\\\",  "/p \"x\\ y/a.asm", "-i/opt/x y", "line\nbreak",
    };
    std::string line;
    for (const std::string& argument : arguments)
        line += QuoteCommandLineArgument(argument) + " ";
    EXPECT_EQ(SplitCommandLine(line), arguments);
    // The argument is quoted even though it holds no blank.
    EXPECT_EQ(QuoteCommandLineArgument("/opt/x/BIN/tormexal"), "\"/opt/x/BIN/tormexal\"");
    // A quoted argument glued to an option prefix still splits back as one argument.
    EXPECT_EQ(SplitCommandLine("-o" + QuoteCommandLineArgument("my \"p\".obj")),
              std::vector<std::string>{"-omy \"p\".obj"});
}

namespace {
struct Capture {
    Capture() {
        std::string error;
        // The file is created and then opened read/write so its descriptor can be handed to the
        // child as its output.
        EXPECT_TRUE(CreateTemporaryFile("/tmp", "MSP", path, error));
        fd = open(path.c_str(), O_RDWR);
    }
    ~Capture() {
        close(fd);
        RemoveFile(path);
    }
    std::string Text() const {
        std::vector<std::string> lines;
        std::string error, text;
        EXPECT_TRUE(ReadTextFileLines(path, lines, error)) << error;
        for (const auto& line : lines)
            text += line + "\n";
        return text;
    }
    std::string path;
    int fd = -1;
};
} // namespace

TEST(RunProcess, CapturesBothStreamsInTheWorkingFolderWithNoInput) {
    Capture capture;
    ProcessOutcome outcome;
    std::string error;
    // The script shows the working folder and both streams landing in order in the one file. The
    // child's input is at its end at once, so read fails and "no-input" is printed.
    ASSERT_TRUE(RunProcessAndWait(
        {"/bin/sh", "-c", "pwd; echo out; echo err >&2; read x || echo no-input; exit 3"}, "/tmp",
        capture.fd, outcome, error))
        << error;
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(capture.Text(), "/tmp\nout\nerr\nno-input\n");
}

TEST(RunProcess, ReportsAMissingProgramAndASignal) {
    Capture capture;
    ProcessOutcome outcome;
    std::string error;
    // A missing program makes the call fail, with the system error text. A process killed by a
    // signal still counts as success, with exited false and the signal recorded.
    EXPECT_FALSE(RunProcessAndWait({"/no/such/tool"}, "/tmp", capture.fd, outcome, error));
    EXPECT_EQ(error, "No such file or directory");
    ASSERT_TRUE(RunProcessAndWait({"/bin/sh", "-c", "kill -9 $$"}, "", capture.fd, outcome, error));
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.signal, SIGKILL);
}

// The wait ends when the stop event is set: the process and what it started
// are ended (TERM, then KILL after the grace for one that ignores TERM).
TEST(RunProcess, AStopEndsTheProcessAndEverythingItStarted) {
    char folder[] = "/tmp/process-stop-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string marker = std::string(folder) + "/child";
    for (const testsupport::HangingKind& kind : testsupport::kHangingKinds) {
        SCOPED_TRACE(kind.name);
        RemoveFile(marker);
        Capture capture;
        ManualResetEvent stop;
        WorkerThread stopper;
        // Polls up to 1000 times at 10 ms, about 10 s, for the marker, so the stop comes only
        // after the child has started.
        stopper.Start([&] {
            for (int i = 0; i < 1000 && !GetFileStatus(marker).exists; ++i)
                usleep(10000);
            stop.Set();
        });
        const std::string script = testsupport::HangingCommand(kind, marker);
        ProcessOutcome outcome;
        std::string error;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(
            RunProcessAndWait({"/bin/sh", "-c", script}, folder, capture.fd, outcome, error, &stop))
            << error;
        stopper.Join();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.exited);
        // A kind whose prelude is empty is expected to end on TERM. Any other kind must need the
        // KILL sent after the grace.
        EXPECT_EQ(outcome.signal, kind.prelude[0] == '\0' ? SIGTERM : SIGKILL);
        std::string pid;
        ASSERT_TRUE(testsupport::ReadWholeFile(marker, pid));
        // The marker holds the child's pid. The child must be gone or only awaiting reaping, which
        // shows that what the shell started was ended too.
        EXPECT_TRUE(testsupport::ProcessIsGone(std::stoi(pid)));
    }
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST(RunProcess, AStopEventThatIsNotSetChangesNothingAndOneSetAlreadyStopsAtOnce) {
    Capture capture;
    ManualResetEvent stop;
    ProcessOutcome outcome;
    std::string error;
    ASSERT_TRUE(RunProcessAndWait({"/bin/sh", "-c", "echo ran; exit 3"}, "/tmp", capture.fd,
                                  outcome, error, &stop))
        << error;
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(capture.Text(), "ran\n");

    // The event is now set before the call, so the 60 s sleep is stopped at once with TERM.
    stop.Set();
    ASSERT_TRUE(RunProcessAndWait({"/bin/sleep", "60"}, "/tmp", capture.fd, outcome, error, &stop))
        << error;
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.signal, SIGTERM);
}
