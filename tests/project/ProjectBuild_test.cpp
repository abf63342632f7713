// Assemble and Rebuild All of a project with the real tools, and with stub
// tools installed in a folder of the test's own where a case needs one.
#include "platform/BinaryIO.h"
#include "platform/WindowMessages.h"
#include "project/AppEnvironment.h"
#include "project/ProjectMSP430.h"
#include "tests/platform/HangingProcess.h"
#include "tests/project/BuildPosts.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A stopped build counts as one that failed.
constexpr uint16_t kStoppedFlags = msg::BUILD_FLAG_CANCELLED | msg::BUILD_FLAG_ERRORS;

using platform::PostedMessage;

// The source-tree example whose files SetUp copies; the trailing slash lets a file name be
// appended directly.
const std::string kExample = std::string(MSP_SOURCE_DIR) + "/examples/blink/";

using namespace buildposts;

// A read failure is recorded as a nonfatal test failure naming the path, and the test goes on with
// a string built from whatever data holds.
std::string ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(platform::ReadBinaryFile(path, data, error)) << path << ": " << error;
    return std::string(data.begin(), data.end());
}

// The error is read through the class, not through a project object, so it is available even when
// OpenProject returned null or a build call failed.
std::string ProjectError() {
    std::string error;
    error = CProjectMSP430::GetError();
    return error;
}

class ProjectBuildTest : public ProfileFixture {
protected:
    // The base SetUp runs first so that UseInstallation's profile lands in the test's own file.
    // The installation is the folder holding the staged binaries' folder. The copied sources and
    // the project file give every test a two-source project.
    void SetUp() override {
        ProfileFixture::SetUp();
        UseInstallation(platform::PathDirectory(MSP_STAGE_BIN));
        m_folder.MakeFolder("proj");
        for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd"})
            m_folder.WriteFile(std::string("proj/") + name, ReadWholeFile(kExample + name));
        // AsmCount gives the number of numbered Asm/Args pairs; each Args line holds that source's
        // assembler arguments.
        m_folder.WriteFile(
            "proj/blink.prj",
            "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
            "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
            "AsmCount=2\nAsm1=blink.asm\nArgs1=-l -e93\nAsm2=timer.asm\nArgs2=-l -e93\n");
    }
    // The project is destroyed first, since a build it still runs posts to m_window and uses the
    // environment. After that the earlier environment is put back, and last the base restores the
    // folder and variable.
    void TearDown() override {
        m_project.reset();
        SetAppEnvironment(m_previous);
        ProfileFixture::TearDown();
    }
    // Writes a profile naming the folder as Install, loads it into m_environment and makes it
    // current. The environment that was current before is saved in m_previous.
    void UseInstallation(const std::string& folder) {
        WriteProfile("[Folders]\nInstall=" + folder + "\n");
        m_environment.LoadSettings(std::string());
        m_previous = SetAppEnvironment(&m_environment);
    }
    // An installation whose assembler is a shell script.
    void UseStubAssembler(const std::string& body) {
        // The script takes the assembler's name in BIN, so the project runs it in place of the
        // real tool.
        m_folder.WriteFile("stubinstall/BIN/tormexal", "#!/bin/sh\n" + body + "\n");
        chmod(m_folder.File("stubinstall/BIN/tormexal").c_str(), 0755);
        // The expected posts show the assembler getting "-i" followed by this folder.
        m_folder.MakeFolder("stubinstall/Include");
        // The earlier environment is restored first; otherwise UseInstallation would save
        // m_environment itself as m_previous, and TearDown would not bring back the environment
        // from before the test.
        SetAppEnvironment(m_previous);
        UseInstallation(m_folder.File("stubinstall"));
    }
    void Open() {
        m_project = CProjectMSP430::OpenProject(m_folder.File("proj/blink.prj"));
        ASSERT_NE(m_project, nullptr) << ProjectError();
    }
    // Pops posts until the BUILD_FINISHED action, or until 60 s pass with nothing posted. Every
    // post must carry 77, the value each test hands to RebuildAll or Assemble. The busy wait then
    // lasts until the build reports it has ended, so the test's next build call is not refused as
    // already building.
    std::vector<Post> Collect() {
        std::vector<Post> posts;
        PostedMessage message;
        while (m_window.Pop(message, 60000)) {
            EXPECT_EQ(message.lParam, 77);
            posts.push_back(FromMessage(message));
            if (message.message == msg::WM_BUILD_ACTION && posts.back().code == msg::BUILD_FINISHED)
                break;
        }
        while (m_project->IsBuilding()) {
        }
        return posts;
    }
    // grep -q exits nonzero when nothing matches. The check therefore passes only when no file
    // whose name starts with MSP is left in proj.
    void ExpectNoCaptureFiles() {
        EXPECT_NE(std::system(("ls '" + m_folder.File("proj") + "' | grep -q '^MSP'").c_str()), 0);
    }

    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
    // Its Target is the window every build posts to.
    platform::MessageQueue m_window;
    std::unique_ptr<CProjectMSP430> m_project;
};

} // namespace

TEST_F(ProjectBuildTest, CleanRebuildAllAssemblesLinksAndWritesTheObjectList) {
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77)) << ProjectError();
    // Each tool run is bracketed by TOOL_STARTED and TOOL_FINISHED, and its
    // "Assembling"/"Linking..." line comes between them. The summary line follows the last tool,
    // just before BUILD_FINISHED.
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED), Tool(msg::TOOL_STARTED),        Output("Assembling blink.asm"),
        Tool(msg::TOOL_FINISHED),   Tool(msg::TOOL_STARTED),        Output("Assembling timer.asm"),
        Tool(msg::TOOL_FINISHED),   Tool(msg::TOOL_STARTED),        Output("Linking..."),
        Tool(msg::TOOL_FINISHED),   Output("0 errors, 0 warnings"), Action(msg::BUILD_FINISHED),
    };
    EXPECT_EQ(Collect(), expected);
    // The object list is named after the project file (blink.prj gives blinkFiles.cmd). It holds
    // one quoted object name per line, in the project's source order.
    EXPECT_EQ(m_folder.ReadFile("proj/blinkFiles.cmd"), "\"blink.obj\"\n\"timer.obj\"\n");
    for (const char* output :
         {"blink.obj", "timer.obj", "blink.lst", "blink.txt", "blink.dbg", "blink.map"})
        EXPECT_TRUE(m_folder.Exists(std::string("proj/") + output)) << output;
    EXPECT_TRUE(m_project->IsRebuildRequired()); // the frame clears it on a good BUILD_FINISHED
    ExpectNoCaptureFiles();
}

TEST_F(ProjectBuildTest, AssemblerErrorsSkipTheLinker) {
    // An unknown opcode makes timer.asm fail while blink.asm still assembles.
    m_folder.WriteFile("proj/timer.asm", "            .text\n            bogus r5\n");
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77));
    const std::vector<Post> posts = Collect();
    ASSERT_GE(posts.size(), 8u);
    // Counting from the end, the skip notice comes fourth-last, followed by one more post, then
    // the summary, then BUILD_FINISHED.
    EXPECT_EQ(posts[posts.size() - 4], Output("Errors encountered, linker skipped"));
    // A match at index 1 means a one-digit count comes before it, as in "1 errors, 0 warnings";
    // the next check requires that digit not to be 0.
    EXPECT_EQ(posts[posts.size() - 2].text.find(" errors, 0 warnings"), 1u);
    EXPECT_NE(posts[posts.size() - 2].text[0], '0');
    EXPECT_EQ(posts.back(), Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS));
    bool sawErrorLine = false;
    for (const Post& post : posts)
        sawErrorLine |=
            post.text.rfind("Error A", 0) == 0 && post.text.find("timer.asm") != std::string::npos;
    EXPECT_TRUE(sawErrorLine);
    // blink.txt is one of the linker's outputs, so its absence shows the link never ran.
    EXPECT_FALSE(m_folder.Exists("proj/blink.txt"));
}

// An assembler that its error limit stopped says so in a line of its own,
// which the output pane shows among the tool's lines.
TEST_F(ProjectBuildTest, AnAssemblerStoppedAtItsErrorLimitSaysSoInTheOutput) {
    m_folder.WriteFile("proj/timer.asm", "            bogus r5\n            bogus r6\n");
    // timer.asm's arguments gain -c1. With two bad lines, the test expects the assembler to stop
    // after the first error.
    m_folder.WriteFile(
        "proj/blink.prj",
        "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
        "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g -m -t -x -e93\n"
        "AsmCount=2\nAsm1=blink.asm\nArgs1=-l -e93\nAsm2=timer.asm\nArgs2=-c1 -l -e93\n");
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77));
    const std::vector<Post> posts = Collect();
    // rfind(start, 0) == 0 is a prefix test. The lambda returns the first post whose text begins
    // with start, or end when none does.
    const auto at = [&](const std::string& start) {
        return std::find_if(posts.begin(), posts.end(),
                            [&](const Post& post) { return post.text.rfind(start, 0) == 0; });
    };
    const auto error = at("Error A1200, file timer.asm, line 1:");
    const auto stopped =
        at("Error limit reached, assembly stopped: errors prevent writing object file");
    ASSERT_NE(error, posts.end());
    ASSERT_NE(stopped, posts.end());
    // The stop notice must come directly after the error line, as a WM_BUILD_OUTPUT post.
    EXPECT_EQ(stopped - error, 1);
    EXPECT_EQ(stopped->message, msg::WM_BUILD_OUTPUT);
    EXPECT_NE(at("Errors encountered, linker skipped"), posts.end());
}

TEST_F(ProjectBuildTest, AssembleRunsOneFileAndFindsItByItsExactFullPath) {
    Open();
    // The name differs from blink.asm only in case. The lookup compares full paths exactly, so
    // this is refused with an error naming the project's title.
    const std::string wrongCase = m_folder.File("proj/Blink.asm");
    EXPECT_FALSE(m_project->Assemble(wrongCase, m_window.Target(), 77));
    EXPECT_EQ(ProjectError(), wrongCase + " not part of project Blink");
    ASSERT_TRUE(m_project->Assemble(m_folder.File("proj/timer.asm"), m_window.Target(), 77));
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED), Tool(msg::TOOL_STARTED),        Output("Assembling timer.asm"),
        Tool(msg::TOOL_FINISHED),   Output("0 errors, 0 warnings"), Action(msg::BUILD_FINISHED),
    };
    EXPECT_EQ(Collect(), expected);
    EXPECT_TRUE(m_folder.Exists("proj/timer.obj"));
    EXPECT_FALSE(m_folder.Exists("proj/blinkFiles.cmd")); // only Rebuild All writes it
}

TEST_F(ProjectBuildTest, EmptyProjectWritesAnEmptyObjectListAndStartsNothing) {
    // With AsmCount=0 RebuildAll fails, yet it still writes the object list, which comes out
    // empty.
    m_folder.WriteFile("proj/blink.prj",
                       "ProjectTitle=Blink\nDebugFile=blink.dbg\nProcessor=MSP430F149\n"
                       "IntFile=MSP430F149.int\nCmdFile=blink.cmd\nLinkArgs=-g\nAsmCount=0\n");
    Open();
    EXPECT_FALSE(m_project->RebuildAll(m_window.Target(), 77));
    EXPECT_EQ(ProjectError(), "No files in project, rebuild cancelled");
    EXPECT_EQ(m_folder.ReadFile("proj/blinkFiles.cmd"), "");
    EXPECT_FALSE(m_project->IsBuilding());
    PostedMessage none;
    // No thread was started, so nothing arrives within 50 ms.
    EXPECT_FALSE(m_window.Pop(none, 50));
}

TEST_F(ProjectBuildTest, NoWindowNoBuild) {
    Open();
    // A default-built target gives one error; a target whose queue has been destroyed gives
    // another.
    EXPECT_FALSE(m_project->RebuildAll(platform::PostTarget(), 77));
    EXPECT_EQ(ProjectError(), "Unable to get main application window");
    // The inner block ends the queue's life, so the target it yields points at a closed queue.
    platform::PostTarget gone;
    {
        platform::MessageQueue closed;
        gone = closed.Target();
    }
    EXPECT_FALSE(m_project->RebuildAll(gone, 77));
    EXPECT_EQ(ProjectError(), "Unable to use main application window");
}

TEST_F(ProjectBuildTest, SecondBuildIsRefusedWhileOneRunsAndStopEndsTheRunningTool) {
    // The stub assembler waits for a go-ahead file of its own, so the build is still on.
    UseStubAssembler(
        "while [ ! -e go ]; do sleep 0.01; done; rm -f go\n"
        "echo 1; echo 2; echo 3; echo 4; echo \"$1 -> $*\"; echo '0 errors, 0 warnings'");
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77)) << ProjectError();
    EXPECT_TRUE(m_project->IsBuilding());
    // Marks the object list, so the check below shows the refused RebuildAll did not rewrite it.
    m_folder.WriteFile("proj/blinkFiles.cmd", "unchanged");
    EXPECT_FALSE(m_project->RebuildAll(m_window.Target(), 77));
    EXPECT_EQ(ProjectError(), "Already building, cannot start a new build thread");
    EXPECT_EQ(m_folder.ReadFile("proj/blinkFiles.cmd"), "unchanged");
    EXPECT_FALSE(m_project->Assemble(m_folder.File("proj/blink.asm"), m_window.Target(), 77));
    EXPECT_EQ(ProjectError(), "Already building, cannot start a new build thread");

    // The first tool gets its go-ahead and ends; the stop comes while the
    // second one waits for its own: that one is ended, the link cancelled.
    m_folder.WriteFile("proj/go", "");
    std::vector<Post> posts;
    PostedMessage message;
    // "Assembling timer.asm" means the second assembler has started and is now waiting, since go
    // was already removed.
    while (m_window.Pop(message, 10000)) {
        posts.push_back(FromMessage(message));
        if (posts.back() == Output("Assembling timer.asm"))
            break;
    }
    // StopBuild returns true, and by then the build has already ended.
    EXPECT_TRUE(m_project->StopBuild());
    EXPECT_FALSE(m_project->IsBuilding());
    for (const Post& post : Collect())
        posts.push_back(post);
    const std::string include = m_folder.File("stubinstall/Include");
    // After the stop, BUILD_CANCELLED and BUILD_FINISHED both carry the cancelled and error flags.
    // The summary counts the stop as one error, and no link is started.
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling blink.asm"),
        Output("blink.asm -> blink.asm -l -e93 -i" + include),
        Tool(msg::TOOL_FINISHED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling timer.asm"),
        Tool(msg::TOOL_FINISHED),
        Action(msg::BUILD_CANCELLED, kStoppedFlags),
        Output("Build stopped"),
        Output("1 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, kStoppedFlags),
    };
    EXPECT_EQ(posts, expected);
    ExpectNoCaptureFiles();
}

// Closing the project (as opening another one or leaving the environment
// does) while a tool hangs ends the tool instead of waiting for it.
TEST_F(ProjectBuildTest, ClosingTheProjectEndsAHangingTool) {
    // The script writes its pid to tool.new and renames it to tool, so the test never reads a
    // half-written file. exec keeps the same pid for sleep, making that pid the hanging process.
    UseStubAssembler("echo $$ > tool.new; mv tool.new tool; exec sleep 60");
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77)) << ProjectError();
    // Waits up to 1000 × 10 ms, about 10 s, for the pid file.
    for (int i = 0; i < 1000 && !m_folder.Exists("proj/tool"); ++i)
        usleep(10000);
    ASSERT_TRUE(m_folder.Exists("proj/tool"));
    const pid_t tool = std::stoi(m_folder.ReadFile("proj/tool"));
    const auto closing = std::chrono::steady_clock::now();
    m_project->Close();
    // Close must return in under a second, although the tool would sleep for 60.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(1));
    EXPECT_FALSE(m_project->IsBuilding());
    std::vector<Post> posts;
    PostedMessage message;
    // A zero timeout drains only what is already queued, so the ending posts must be there when
    // Close returns.
    while (m_window.Pop(message, 0))
        posts.push_back(FromMessage(message));
    // The last four posts are the cancel, "Build stopped", the summary (not checked here) and the
    // finish.
    ASSERT_GE(posts.size(), 4u);
    EXPECT_EQ(posts[posts.size() - 4], Action(msg::BUILD_CANCELLED, kStoppedFlags));
    EXPECT_EQ(posts[posts.size() - 3], Output("Build stopped"));
    EXPECT_EQ(posts.back(), Action(msg::BUILD_FINISHED, kStoppedFlags));
    EXPECT_TRUE(testsupport::ProcessIsGone(tool)) << testsupport::ProcessState(tool);
    ExpectNoCaptureFiles();
}

// Stop Build ends the running assembler; what it had found by then is shown
// before "Build stopped" (the assembler holds its messages until its end, to
// print them in source order, and prints them when it is stopped).
TEST_F(ProjectBuildTest, StopBuildShowsWhatTheStoppedAssemblerHadFound) {
    // Two errors at the top, then enough constants for a run of at least a
    // fifth of a second here.
    const std::string source = m_folder.File("proj/timer.asm");
    std::chrono::steady_clock::duration duration{};
    std::vector<Post> complete;
    Open();
    // Doubles the constant count from 250000, through at most six tries up to 8000000, until a
    // complete run takes at least 200 ms. The duration left is that of the last run.
    for (int lines = 250000; duration < std::chrono::milliseconds(200) && lines <= 8000000;
         lines *= 2) {
        std::string text = "\t.text\n\tbogus r5\n\tbogus r6\n";
        for (int line = 0; line < lines; ++line)
            text += "C" + std::to_string(line) + "\t.equ " + std::to_string(line) + "\n";
        m_folder.WriteFile("proj/timer.asm", text);
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_project->Assemble(source, m_window.Target(), 77)) << ProjectError();
        complete = Collect();
        duration = std::chrono::steady_clock::now() - begin;
    }
    const Post first = Naming("Error A1200, file timer.asm, line 2:  Unrecognized opcode bogus",
                              BuildLine::File::Found, source);
    const Post second = Naming("Error A1200, file timer.asm, line 3:  Unrecognized opcode bogus",
                               BuildLine::File::Found, source);
    // A complete run gives nine posts, with the first error directly after "Assembling timer.asm".
    ASSERT_EQ(complete.size(), 9u) << testing::PrintToString(complete);
    EXPECT_EQ(complete[3], first);

    ASSERT_TRUE(m_project->Assemble(source, m_window.Target(), 77)) << ProjectError();
    // Stopping after a third of the measured run ends the assembler midway. Both errors are still
    // expected, because it prints its held messages when stopped.
    std::this_thread::sleep_for(duration / 3);
    EXPECT_TRUE(m_project->StopBuild());
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling timer.asm"),
        first,
        second,
        Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS),
        Action(msg::BUILD_CANCELLED, kStoppedFlags),
        Output("Build stopped"),
        Output("2 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, kStoppedFlags),
    };
    EXPECT_EQ(Collect(), expected);
    ExpectNoCaptureFiles();
}

TEST_F(ProjectBuildTest, MissingToolEndsTheBuildWithItsMessage) {
    // A BIN folder without tools makes the first launch fail. The WM_BUILD_ERROR post carries
    // zeros and the tool's full path, the build ends without a cancel post, and the failure counts
    // as one error.
    m_folder.MakeFolder("empty/BIN");
    SetAppEnvironment(m_previous);
    UseInstallation(m_folder.File("empty"));
    Open();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77));
    const std::vector<Post> expected = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling blink.asm"),
        {msg::WM_BUILD_ERROR, 0, 0,
         "Unable to launch tool process " + m_folder.File("empty/BIN/tormexal")},
        Tool(msg::TOOL_FINISHED, msg::BUILD_FLAG_ERRORS),
        Output("1 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED, msg::BUILD_FLAG_ERRORS),
    };
    EXPECT_EQ(Collect(), expected);
    ExpectNoCaptureFiles();
}

TEST_F(ProjectBuildTest, QuotesBackslashesAndBlanksInEveryPathReachTheToolsIntact) {
    // Stub tools that print each argument they get in brackets.
    const std::string odd = "q\"uo\"te back\\slash";
    const std::string install = "inst " + odd;
    for (const char* tool : {"tormexal", "grisovan"}) {
        const std::string name = install + "/BIN/" + tool;
        // Each stub prints every argument it gets on its own line in brackets, so any split or
        // joined argument shows in the posts.
        m_folder.WriteFile(name, "#!/bin/sh\necho 1; echo 2; echo 3; echo 4\n"
                                 "printf '[%s]\\n' \"$@\"\necho '0 errors, 0 warnings'\n");
        chmod(m_folder.File(name).c_str(), 0755);
    }
    m_folder.MakeFolder(install + "/Include");
    SetAppEnvironment(m_previous);
    UseInstallation(m_folder.File(install));
    const std::string include = m_folder.File(install + "/Include");
    // The assembler path is the installation's BIN/tormexal, so the stub written above is what
    // runs.
    ASSERT_EQ(m_environment.GetAssemblerPath(), m_folder.File(install + "/BIN/tormexal"));

    const std::string project = "proj " + odd;
    const std::string projectFile = project + "/my \"pro\" ject.prj";
    const std::string header = "ProjectTitle=Odd\nDebugFile=odd.dbg\nProcessor=MSP430F149\n"
                               "CmdFile=c \"md\" file.cmd\nLinkArgs=-g -m\n";
    m_folder.WriteFile(projectFile,
                       header + "AsmCount=2\nAsm1=a \"q\" b.asm\nArgs1=-l\nAsm2=plain src.asm\n"
                                "Args2=-l\n");
    m_project = CProjectMSP430::OpenProject(m_folder.File(projectFile));
    ASSERT_NE(m_project, nullptr) << ProjectError();

    ASSERT_TRUE(
        m_project->Assemble(m_folder.File(project + "/a \"q\" b.asm"), m_window.Target(), 77))
        << ProjectError();
    // Each name reaches the tool as a single argument with its quotes and blanks intact: the
    // source name, then its Args, then "-i" plus the Include folder.
    const std::vector<Post> assembled = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling a \"q\" b.asm"),
        Output("[a \"q\" b.asm]"),
        Output("[-l]"),
        Output("[-i" + include + "]"),
        Tool(msg::TOOL_FINISHED),
        Output("0 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED),
    };
    EXPECT_EQ(Collect(), assembled);

    // The linker reads the object list's names in quotes without escapes,
    // so a name holding a quote cannot be listed: refused, nothing started.
    EXPECT_FALSE(m_project->RebuildAll(m_window.Target(), 77));
    const std::string filesCmd = m_folder.File(project + "/my \"pro\" jectFiles.cmd");
    EXPECT_EQ(ProjectError(), "Unable to list a \"q\" b.obj in " + filesCmd +
                                  ": the linker cannot read a name holding a double quote");
    EXPECT_FALSE(m_project->IsBuilding());

    // Reassigning m_project destroys the earlier project object.
    m_folder.WriteFile(projectFile, header + "AsmCount=1\nAsm1=plain src.asm\nArgs1=-l\n");
    m_project = CProjectMSP430::OpenProject(m_folder.File(projectFile));
    ASSERT_NE(m_project, nullptr) << ProjectError();
    ASSERT_TRUE(m_project->RebuildAll(m_window.Target(), 77)) << ProjectError();
    // The linker gets LinkArgs split at blanks, then the command file, the object list's full
    // path, and "-o" with the project file's base name plus .obj, each argument intact.
    const std::vector<Post> rebuilt = {
        Action(msg::BUILD_STARTED),
        Tool(msg::TOOL_STARTED),
        Output("Assembling plain src.asm"),
        Output("[plain src.asm]"),
        Output("[-l]"),
        Output("[-i" + include + "]"),
        Tool(msg::TOOL_FINISHED),
        Tool(msg::TOOL_STARTED),
        Output("Linking..."),
        Output("[-g]"),
        Output("[-m]"),
        Output("[c \"md\" file.cmd]"),
        Output("[" + filesCmd + "]"),
        Output("[-omy \"pro\" ject.obj]"),
        Tool(msg::TOOL_FINISHED),
        Output("0 errors, 0 warnings"),
        Action(msg::BUILD_FINISHED),
    };
    EXPECT_EQ(Collect(), rebuilt);
    EXPECT_EQ(m_folder.ReadFile(project + "/my \"pro\" jectFiles.cmd"), "\"plain src.obj\"\n");
}
