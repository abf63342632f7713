// The build thread and its tool runs, driven by small stub tools whose output
// is scripted, with the posts recorded in order.
#include "platform/AtomicFileWriter.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/TextFileReader.h"
#include "platform/WindowMessages.h"
#include "project/AsmTool.h"
#include "project/BuildQueue.h"
#include "project/LinkTool.h"
#include "tests/platform/HangingProcess.h"
#include "tests/project/BuildPosts.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stopped build counts as one that failed.
constexpr uint16_t kStoppedFlags = msg::BUILD_FLAG_CANCELLED | msg::BUILD_FLAG_ERRORS;

using platform::PostedMessage;

const std::string kBanner = "echo 'TOOL Version 1'; echo 'Copyright'; echo; echo";

using namespace buildposts;

// Each test makes a queue with NewQueue, adds stub tools, starts it on thread and reads back
// through CollectUntilFinished what it posted to window. The stop and done events are shared
// between the fixture and every queue it makes, so setting stop here is seen by the build thread.
class BuildQueueTest : public ::testing::Test {
protected:
    // A test that failed half-way leaves no build behind.
    void TearDown() override {
        // Setting stop ends a build that an early failed assertion left running, so Join returns
        // instead of waiting on a tool.
        stop->Set();
        thread.Join();
    }
    // A stub tool: a shell script with the given body.
    std::string Stub(const std::string& name, const std::string& body) {
        // The script goes into the temporary folder and is made executable so the queue can launch
        // it by its path. A second call with the same name overwrites it, which the loop tests use
        // to swap scripts between cases.
        folder.WriteFile(name, "#!/bin/sh\n" + body + "\n");
        const std::string path = folder.File(name);
        chmod(path.c_str(), 0755);
        return path;
    }
    std::unique_ptr<CBuildQueue> NewQueue() {
        // Both events are reset because loop tests make several queues in one test, and the
        // previous case may have left stop set, which would cancel the next build before any tool
        // starts.
        stop->Reset();
        done->Reset();
        // Every message the queue posts carries kCookie in its lParam, which CollectUntilFinished
        // checks.
        return std::make_unique<CBuildQueue>(window.Target(), kCookie, stop, done);
    }
    template <class ToolClass>
    void AddTool(CBuildQueue& queue, const std::string& executable,
                 const std::string& source = "") {
        // The arguments quote the source and add -l; for the linker the source is empty, giving ""
        // -l. The stub that echoes its arguments sees the source without the quotes, as "args:
        // ./src dir/b.asm -l" in the clean build shows.
        auto tool = std::make_unique<ToolClass>(&queue);
        tool->SetExecutable(executable);
        tool->SetArguments("\"" + source + "\" -l");
        tool->SetSourceName(source);
        queue.AddTool(std::move(tool));
    }
    std::vector<Post> RunBuild(std::unique_ptr<CBuildQueue> queue) {
        // Start takes ownership of the queue and runs it on thread with the temporary folder as
        // working folder; the posts then arrive on window.
        CBuildQueue::Start(std::move(queue), folder.Path(), thread);
        return CollectUntilFinished();
    }
    std::vector<Post> CollectUntilFinished() {
        std::vector<Post> posts;
        PostedMessage message;
        // Pop is given 20000 as its wait. When it gives up, the loop ends and the shorter list
        // makes the comparison fail instead of hanging the test.
        while (window.Pop(message, 20000)) {
            EXPECT_EQ(message.lParam, int64_t(kCookie));
            posts.push_back(FromMessage(message));
            // Only the build's own BUILD_FINISHED action ends the collection; posts of other
            // message types go on.
            if (message.message == msg::WM_BUILD_ACTION && posts.back().code == msg::BUILD_FINISHED)
                break;
        }
        // Waiting for done and joining means the build thread has ended, and any file the tools
        // wrote is in place, before the test looks at the folder.
        done->Wait();
        thread.Join();
        return posts;
    }
    // Nothing but the stubs and what they wrote: no capture file stays behind.
    void ExpectNoCaptureFiles() {
        // grep -q exits with 0 only when some name in the folder begins with MSP, so a non-zero
        // status means no such file was left.
        EXPECT_NE(std::system(("ls '" + folder.Path() + "' | grep -q '^MSP'").c_str()), 0);
    }

    // Any value works as long as the queue and the check in CollectUntilFinished share it.
    static constexpr uint64_t kCookie = 0xC0FFEE;
    testsupport::TemporaryFolder folder;
    platform::MessageQueue window;
    std::shared_ptr<platform::ManualResetEvent> stop =
        std::make_shared<platform::ManualResetEvent>();
    std::shared_ptr<platform::ManualResetEvent> done =
        std::make_shared<platform::ManualResetEvent>();
    // The worker the build runs on; CollectUntilFinished and TearDown both join it.
    platform::WorkerThread thread;
};

} // namespace

TEST_F(BuildQueueTest, CleanBuildPostsEveryStepInOrder) {
    const std::string assembler =
        Stub("asm", kBanner + "; echo \"args: $*\"; echo '0 errors, 0 warnings'");
    const std::string linker =
        Stub("lnk", kBanner + "; echo linked > linked; echo '0 errors, 0 warnings'");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, assembler, "./a.asm");
    AddTool<CAsmTool>(*queue, assembler, "./src dir/b.asm");
    AddTool<CLinkTool>(*queue, linker);
    // Each tool posts TOOL_STARTED, then a line the queue writes itself ("Assembling <source>" or
    // "Linking..."), then the stub's lines after its banner, then TOOL_FINISHED. Each tool's own
    // summary line is not posted; one totals line follows the last tool, just before
    // BUILD_FINISHED.
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling ./a.asm"),
        Output("args: ./a.asm -l"),
        Tool(msg::TOOL_FINISHED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling ./src dir/b.asm"),
        Output("args: ./src dir/b.asm -l"),
        Tool(msg::TOOL_FINISHED),
        Tool(msg::TOOL_STARTED),
        Output("Linking..."),
        Tool(msg::TOOL_FINISHED),
        Output("0 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED),
    };
    EXPECT_EQ(RunBuild(std::move(queue)), expected);
    // The linker stub wrote linked under a relative name, so the file shows up in folder only if
    // tools run in the working folder given to Start.
    EXPECT_TRUE(folder.Exists("linked")); // ran in the working folder
    ExpectNoCaptureFiles();
}

TEST_F(BuildQueueTest, AssemblerErrorsSkipTheLinker) {
    // The stub writes its diagnostics and its summary to standard error and exits with 2; the
    // summary is read there too, giving totals of 2 errors.
    const std::string assembler =
        Stub("asm", kBanner + "; echo 'Error A1001, file a.asm, line 3:  bad' >&2; echo 'Error "
                              "A1002, file a.asm, line 4:  worse' >&2;"
                              " echo '2 errors, 0 warnings' >&2; exit 2");
    const std::string linker = Stub("lnk", "touch linked");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, assembler, "a.asm");
    AddTool<CLinkTool>(*queue, linker);
    // a.asm is never written to disk, yet the diagnostics are expected to carry its path in the
    // folder as the file they name.
    const std::string source = folder.File("a.asm");
    // After the errors the linker still gets TOOL_STARTED and TOOL_FINISHED, but in between it
    // only posts that it was skipped, and linked is never created.
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling a.asm"),
        Naming("Error A1001, file a.asm, line 3:  bad", BuildLine::File::Found, source),
        Naming("Error A1002, file a.asm, line 4:  worse", BuildLine::File::Found, source),
        Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS),
        Tool(msg::TOOL_STARTED),
        Output("Errors encountered, linker skipped"),
        Tool(msg::TOOL_FINISHED),
        Output("2 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS),
    };
    EXPECT_EQ(RunBuild(std::move(queue)), expected);
    EXPECT_FALSE(folder.Exists("linked"));
}

// Each diagnostic goes out with the file it names, found as the assembler
// found it: the source, a file it includes (here through an -i folder of the
// run's arguments), or why none could be found. Other lines carry nothing.
TEST_F(BuildQueueTest, DiagnosticsGoOutWithTheFileTheAssemblerRead) {
    // The first include sits after a ';' and is therefore a comment. lib.h is found only through
    // -ilibs, because lib.h.not in the project folder bears a different name. nothere.h exists
    // nowhere.
    folder.WriteFile("src/a.asm", "; .include \"gone.h\" is a comment\n"
                                  "start:  .include \"lib.h\" ; from libs\n"
                                  "        .include \"nothere.h\"\n");
    folder.WriteFile("libs/lib.h", "");
    folder.WriteFile("lib.h.not", "");
    const std::string assembler =
        Stub("asm", kBanner + "; echo 'Error A1200, file a.asm, line 2:  x' >&2;"
                              " echo 'Warning A2006, file lib.h, line 1:  y' >&2;"
                              " printf '\\tHint:  z\\n' >&2;"
                              " echo 'Error A1200, file gone.h, line 1:  z' >&2;"
                              " echo '2 errors, 1 warnings' >&2");
    auto queue = NewQueue();
    auto tool = std::make_unique<CAsmTool>(queue.get());
    tool->SetExecutable(assembler);
    // -ilibs names the include folder relative to the working folder; the source is given with its
    // folder, while the diagnostic says only "a.asm".
    tool->SetArguments("\"src/a.asm\" -l -ilibs");
    tool->SetSourceName("src/a.asm");
    queue->AddTool(std::move(tool));
    // The Hint line names no file and goes out as plain output. gone.h is not found, because its
    // only include lies in a comment. Both errors and warnings set their flags, on the tool and on
    // the build.
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling src/a.asm"),
        Naming("Error A1200, file a.asm, line 2:  x", BuildLine::File::Found,
               folder.File("src/a.asm")),
        Naming("Warning A2006, file lib.h, line 1:  y", BuildLine::File::Found,
               folder.File("libs/lib.h")),
        Output("\tHint:  z"),
        Naming("Error A1200, file gone.h, line 1:  z", BuildLine::File::NotFound,
               "Cannot find gone.h: it is neither src/a.asm nor a file it includes"),
        Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS),
        Output("2 errors, 1 warnings"),
        Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS),
    };
    EXPECT_EQ(RunBuild(std::move(queue)), expected);
}

// A name that stands for more than one file the source reads is said with
// each of those files on a line of its own, named from the project folder
// where it lies in it, a long path shortened in its middle. An include that
// a plain ".if 0" keeps out is no file the source reads; one whose block the
// walk cannot decide is.
TEST_F(BuildQueueTest, ANameOfTwoFilesNamesEachAndSkippedIncludesDoNotCount) {
    testsupport::TemporaryFolder outside;
    // Two folder names of 70 characters each make the include path long enough that the expected
    // message holds it as platform::InsertedText gives it.
    const std::string longFolder = std::string(70, 'o') + "/" + std::string(70, 'p') + "/inc";
    outside.WriteFile(longFolder + "/inc.h", "");
    folder.WriteFile("x/inc.h", "");
    folder.WriteFile("y/inc.h", "");
    const std::string assembler =
        Stub("asm", kBanner + "; echo 'Error A1200, file inc.h, line 1:  x' >&2;"
                              " echo '1 errors, 0 warnings' >&2");
    // The two include lines differ only in indentation; each case places y where the walk must
    // decide whether it is read.
    const std::string x = "  .include \"x/inc.h\"\n";
    const std::string y = "        .include \"y/inc.h\"\n";
    // ".if 00" counts as zero like ".if 0", a block nested in a skipped one does not end it, and
    // the ';' after ".if 1" starts a comment. An .ifdef or an .if of a symbol cannot be decided,
    // so y counts. In the last case, a plain .if 0 that follows an .if of a symbol does not keep y
    // out either.
    const struct Case {
        const char* name;
        std::string source;
        std::string arguments;
        std::string detail; // empty: x/inc.h is found
    } cases[] = {
        {"three of one name", x + y + "  .include \"inc.h\"\n", " -i" + outside.File(longFolder),
         "Cannot tell which file inc.h is: a.asm and the files it includes hold more than one "
         "of that name:\n./x/inc.h\n./y/inc.h\n" +
             platform::InsertedText(outside.File(longFolder + "/inc.h"))},
        {"if 0", x + "  .if 0\n" + y + "  .endif\n", "", ""},
        {"the else of if 1", x + "  .if 1 ; on\n  .else\n" + y + "  .endif\n", "", ""},
        {"a block inside if 0", x + " .if 00\n .ifdef ON\n .else\n .endif\n" + y + " .endif\n", "",
         ""},
        {"if 0 opened in an include, ended after it", "  .include \"x/inc.h\"\n" + y + " .endif\n",
         "", ""},
        {"ifdef", x + "  .ifdef ON\n" + y + "  .endif\n", "", "two"},
        {"if of a symbol", x + "  .if ON\n" + y + "  .endif\n", "", "two"},
        {"if 0 after an if of a symbol", x + " .if ON\n .endif\n .if 0\n" + y + " .endif\n", "",
         "two"},
    };
    // The text that a detail of "two" stands for: both inc.h files of the project folder, each on
    // a line of its own as a path from that folder.
    const std::string two = "Cannot tell which file inc.h is: a.asm and the files it includes "
                            "hold more than one of that name:\n./x/inc.h\n./y/inc.h";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteFile("a.asm", c.source);
        // The include that opens the block of the fifth case.
        folder.WriteFile("x/inc.h",
                         std::string(c.name).starts_with("if 0 opened") ? " .if 0\n" : "");
        auto queue = NewQueue();
        auto tool = std::make_unique<CAsmTool>(queue.get());
        tool->SetExecutable(assembler);
        tool->SetArguments("\"a.asm\" -l" + c.arguments);
        tool->SetSourceName("a.asm");
        queue->AddTool(std::move(tool));
        const std::vector<Post> posts = RunBuild(std::move(queue));
        // posts[3] is the diagnostic, which follows BUILD_STARTED, TOOL_STARTED and "Assembling
        // a.asm".
        ASSERT_GE(posts.size(), 4u);
        const Post& line = posts[3];
        EXPECT_EQ(line.text, "Error A1200, file inc.h, line 1:  x");
        if (c.detail.empty()) {
            EXPECT_EQ(line.code, uint16_t(BuildLine::File::Found));
            EXPECT_EQ(line.detail, folder.File("x/inc.h"));
        } else {
            EXPECT_EQ(line.code, uint16_t(BuildLine::File::NotFound));
            EXPECT_EQ(line.detail, c.detail == "two" ? two : c.detail);
        }
    }
}

// A run that ends without a summary is counted as one error. The totals say "1 errors, 0 warnings"
// though the stub printed no count, and the linker is skipped as it is after real errors.
TEST_F(BuildQueueTest, AFailedAssemblerRunCountsAsAnErrorAndSkipsTheLinker) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<Post> output; // what the failed run posts
    };
    // The path is taken before any script exists there because the expected error texts name it;
    // each case writes its own script to this same path.
    const std::string stub = folder.File("asm");
    const Case cases[] = {
        {"killed by a signal",
         kBanner + "; kill -9 $$",
         {Error("Tool process " + stub + " was ended by signal 9")}},
        {"no summary line",
         kBanner + "; echo half-way",
         {Output("half-way"), Error("Tool process " + stub + " ended without its summary line")}},
    };
    const std::string linker = Stub("lnk", kBanner + "; touch linked; echo '0 errors, 0 warnings'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stub("asm", c.script);
        auto queue = NewQueue();
        AddTool<CAsmTool>(*queue, stub, "a.asm");
        AddTool<CLinkTool>(*queue, linker);
        // Every case shares this head and the tail added below; only the posts of the failed run
        // differ.
        std::vector<Post> expected = {Action(msg::BUILD_STARTED), Tool(msg::TOOL_STARTED),
                                      Output("Assembling a.asm")};
        expected.insert(expected.end(), c.output.begin(), c.output.end());
        for (const Post& post :
             {Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS), Tool(msg::TOOL_STARTED),
              Output("Errors encountered, linker skipped"), Tool(msg::TOOL_FINISHED),
              Output("1 errors, 0 warnings"), Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS)})
            expected.push_back(post);
        EXPECT_EQ(RunBuild(std::move(queue)), expected);
        EXPECT_FALSE(folder.Exists("linked"));
        ExpectNoCaptureFiles();
    }
}

// Two runs each report 2147483647 errors and warnings, and a third reports negative counts. The
// totals stay at 2147483647, so the sum stops at that value instead of wrapping. Had the third
// run's -2147483647 been added to the capped errors, they would read 0.
TEST_F(BuildQueueTest, TotalsStopAtTheLargestCountAndANegativeCountHidesNothing) {
    const std::string huge =
        Stub("huge", kBanner + "; echo '2147483647 errors, 2147483647 warnings'");
    const std::string negative =
        Stub("negative", kBanner + "; echo '-2147483647 errors, -5 warnings'");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, huge, "a.asm");
    AddTool<CAsmTool>(*queue, huge, "b.asm");
    AddTool<CAsmTool>(*queue, negative, "c.asm");
    const std::vector<Post> posts = RunBuild(std::move(queue));
    ASSERT_GE(posts.size(), 2u);
    // The totals line is the post just before BUILD_FINISHED.
    EXPECT_EQ(posts[posts.size() - 2], Output("2147483647 errors, 2147483647 warnings"));
    EXPECT_EQ(posts.back(),
              Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS));
}

TEST_F(BuildQueueTest, WarningsOnlyStillLink) {
    const std::string assembler =
        Stub("asm", kBanner + "; echo 'Warning A2001, x' >&2; echo '0 errors, 3 warnings'");
    const std::string linker = Stub("lnk", kBanner + "; touch linked; echo '0 errors, 0 warnings'");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, assembler, "a.asm");
    AddTool<CLinkTool>(*queue, linker);
    const std::vector<Post> posts = RunBuild(std::move(queue));
    ASSERT_GE(posts.size(), 3u);
    // posts[4] is the assembler's TOOL_FINISHED, after BUILD_STARTED, TOOL_STARTED, "Assembling
    // a.asm" and the warning line; posts[6] follows the linker's TOOL_STARTED, showing that the
    // linker ran.
    EXPECT_EQ(posts[4], Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_WARNINGS));
    EXPECT_EQ(posts[6], Output("Linking..."));
    EXPECT_EQ(posts[posts.size() - 2], Output("0 errors, 3 warnings"));
    EXPECT_EQ(posts.back(), Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_WARNINGS));
    EXPECT_TRUE(folder.Exists("linked"));
}

// Unlike assembler errors, a tool that cannot be launched ends the build. The linker gets no
// TOOL_STARTED and no "linker skipped" line, and the failed launch counts as one error.
TEST_F(BuildQueueTest, MissingToolEndsTheBuildFlaggedWithErrors) {
    const std::string linker = Stub("lnk", "touch linked");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, folder.File("no-such-tool"), "a.asm");
    AddTool<CLinkTool>(*queue, linker);
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling a.asm"),
        Error("Unable to launch tool process " + folder.File("no-such-tool")),
        Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS),
        Output("1 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS),
    };
    EXPECT_EQ(RunBuild(std::move(queue)), expected);
    EXPECT_FALSE(folder.Exists("linked"));
    ExpectNoCaptureFiles();
}

TEST_F(BuildQueueTest, AStopBeforeAToolStartsNothingMore) {
    const std::string fast =
        Stub("fast", "touch ran; " + kBanner + "; echo '0 errors, 0 warnings'");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, fast, "one.asm");
    AddTool<CLinkTool>(*queue, fast);
    // Set after NewQueue, which resets stop, so the build sees it before its first tool. It then
    // cancels with the stopped flags, counts one error and starts no tool.
    stop->Set();
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Action(msg::BUILD_CANCELLED, kStoppedFlags),
        Output("Build stopped"),
        Output("1 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, kStoppedFlags),
    };
    EXPECT_EQ(RunBuild(std::move(queue)), expected);
    // The fast stub creates ran as its first step, so its absence shows no tool ran.
    EXPECT_FALSE(folder.Exists("ran"));
}

// A tool that hangs (here it sleeps for a minute, in a child process of its
// own) never hangs the build: the stop ends it and everything it started,
// also when it ignores the polite signal, and the build ends cancelled.
TEST_F(BuildQueueTest, AStopEndsAHangingToolAndWhatItStarted) {
    // Each hanging kind gives a command that the stub runs after its banner. The content of the
    // sleeper file is then read as the pid of the tool's child.
    for (const testsupport::HangingKind& kind : testsupport::kHangingKinds) {
        SCOPED_TRACE(kind.name);
        // Removing the sleeper file left by the previous kind makes the wait below see only this
        // run's file.
        std::remove(folder.File("sleeper").c_str());
        const std::string hang =
            Stub("hang", kBanner + "; " + testsupport::HangingCommand(kind, "sleeper"));
        const std::string fast =
            Stub("fast", "touch ran; " + kBanner + "; echo '0 errors, 0 warnings'");
        auto queue = NewQueue();
        AddTool<CAsmTool>(*queue, hang, "one.asm");
        AddTool<CAsmTool>(*queue, fast, "two.asm");
        AddTool<CLinkTool>(*queue, fast);
        CBuildQueue::Start(std::move(queue), folder.Path(), thread);
        // Polls every 10 ms for at most 1000 rounds, about ten seconds, until the hanging tool has
        // started its child.
        for (int i = 0; i < 1000 && !folder.Exists("sleeper"); ++i)
            usleep(10000);
        ASSERT_TRUE(folder.Exists("sleeper"));
        const pid_t sleeper = std::stoi(folder.ReadFile("sleeper"));

        // The time from the stop to the end of the build must stay under one second, though the
        // tool sleeps for a minute.
        const auto stopped = std::chrono::steady_clock::now();
        stop->Set();
        const std::vector<Post> posts = CollectUntilFinished();
        const auto elapsed = std::chrono::steady_clock::now() - stopped;
        EXPECT_LT(elapsed, std::chrono::seconds(1));
        // The stopped tool still posts TOOL_FINISHED, with no flags, before the build posts its
        // cancel; the second assembler and the linker never start.
        const std::vector<Post> expected = {
            Action(msg::BUILD_STARTED),
            Tool(msg::TOOL_STARTED),
            Output("Assembling one.asm"),
            Tool(msg::TOOL_FINISHED),
            Action(msg::BUILD_CANCELLED, kStoppedFlags),
            Output("Build stopped"),
            Output("1 errors, 0 warnings"),
            Action(msg::BUILD_FINISHED, kStoppedFlags),
        };
        EXPECT_EQ(posts, expected);
        EXPECT_FALSE(folder.Exists("ran"));
        ExpectNoCaptureFiles();
        // The tool's own child is gone too (at most a zombie not yet reaped).
        EXPECT_TRUE(testsupport::ProcessIsGone(sleeper)) << testsupport::ProcessState(sleeper);
    }
}

TEST_F(BuildQueueTest, SummaryLinesAreReadAfterTheBannerOnlyAndTheLastCounts) {
    struct Case {
        const char* name;
        std::string script;
        // finishedFlags is expected on BUILD_FINISHED, and totals is the text of the totals line
        // before it.
        std::vector<Post> between; // posts after "Assembling x.asm"
        uint16_t finishedFlags;
        std::string totals;
    };
    const std::string runFailed =
        "Tool process " + folder.File("stub") + " ended without its summary line";
    // In "two summaries", neither summary is posted, and only the last one, with words after its
    // counts, sets the totals to 1 and 2. The "banner" case prints no banner, so its first four
    // lines, the summary among them, are not read; the run then fails for lack of a summary. " 7
    // errors,3" reads as 7 errors and 3 warnings despite the leading space and the missing word.
    const Case cases[] = {
        {"two summaries",
         kBanner +
             "; echo '5 errors, 5 warnings'; echo 'line'; echo '1 errors, 2 warnings trailing'",
         {Output("line"),
          Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS)},
         msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS,
         "1 errors, 2 warnings"},
        {"summary inside the banner",
         "echo '4 errors, 0 warnings'; echo b; echo c; echo d; echo after",
         {Output("after"), Error(runFailed), Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS)},
         msg::BUILD_FLAG_ERRORS,
         "1 errors, 0 warnings"},
        {"scanf-like spacing",
         kBanner + "; echo ' 7 errors,3'",
         {Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS)},
         msg::BUILD_FLAG_ERRORS | msg::BUILD_FLAG_WARNINGS,
         "7 errors, 3 warnings"},
        {"killed by a signal",
         kBanner + "; echo partial; kill -9 $$",
         {Output("partial"),
          Error("Tool process " + folder.File("stub") + " was ended by signal 9"),
          Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS)},
         msg::BUILD_FLAG_ERRORS,
         "1 errors, 0 warnings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stub = Stub("stub", c.script);
        auto queue = NewQueue();
        AddTool<CAsmTool>(*queue, stub, "x.asm");
        std::vector<Post> expected = {Action(msg::BUILD_STARTED), Tool(msg::TOOL_STARTED),
                                      Output("Assembling x.asm")};
        expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.push_back(Output(c.totals));
        expected.push_back(Action(msg::BUILD_FINISHED, c.finishedFlags));
        EXPECT_EQ(RunBuild(std::move(queue)), expected);
        ExpectNoCaptureFiles();
    }
}

// Files the environment has open while a tool runs (one being read, one
// being written) are close-on-exec: the tool sees only its own streams.
TEST_F(BuildQueueTest, FilesOpenInTheEnvironmentDoNotReachATool) {
    // Three files stay open during the build: one through TextFileReader, one through
    // AtomicFileWriter with data written and the writer still open, and a raw descriptor from
    // OpenRegularFile.
    folder.WriteFile("reading.txt", "text\n");
    platform::TextFileReader reader;
    ASSERT_TRUE(reader.Open(folder.File("reading.txt")));
    platform::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(folder.File("writing.txt")));
    ASSERT_TRUE(writer.Write("half"));
    std::string error;
    const int binary = platform::OpenRegularFile(folder.File("reading.txt"), error);
    ASSERT_GE(binary, 0) << error;
    // The lister prints one "open <target>" line for each descriptor of its own shell, as /proc
    // shows them; a target ending in "(deleted)" is a file removed from disk.
    const std::string lister = Stub(
        "lister", kBanner + "; for fd in /proc/$$/fd/*; do echo \"open $(readlink $fd)\"; done; "
                            "echo '0 errors, 0 warnings'");
    auto queue = NewQueue();
    AddTool<CAsmTool>(*queue, lister, "a.asm");
    const std::vector<Post> posts = RunBuild(std::move(queue));
    // The raw descriptor is closed only after the build, so it stays open while the tool runs.
    close(binary);
    int listed = 0;
    for (const Post& post : posts) {
        if (post.text.rfind("open ", 0) != 0)
            continue;
        ++listed;
        EXPECT_EQ(post.text.find("reading.txt"), std::string::npos) << post.text;
        EXPECT_EQ(post.text.find("writing.txt"), std::string::npos) << post.text;
        EXPECT_EQ(post.text.find("(deleted)"), std::string::npos) << post.text;
    }
    // Fewer lines would mean the listing did not run, and the checks in the loop would pass on
    // nothing.
    EXPECT_GE(listed, 3); // at least standard input, output and error
}

// The window's queue is destroyed before Start, so every post has no receiver; the build must
// still run its tool and set done.
TEST_F(BuildQueueTest, PostsToAGoneWindowAreDropped) {
    const std::string assembler =
        Stub("asm", kBanner + "; echo 'line'; echo '0 errors, 0 warnings'");
    auto gone = std::make_unique<platform::MessageQueue>();
    auto queue = std::make_unique<CBuildQueue>(gone->Target(), kCookie, stop, done);
    gone.reset();
    AddTool<CAsmTool>(*queue, assembler, "a.asm");
    CBuildQueue::Start(std::move(queue), folder.Path(), thread);
    // With nothing to collect, done is the only sign that the build ended.
    done->Wait();
    thread.Join();
    ExpectNoCaptureFiles();
}
