// A run of the assembler killed or interrupted at any moment leaves the
// folder as it was or with complete outputs: never a partial file, never a
// hidden temporary one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/InterruptedSave.h"
#include "platform/PrintableText.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/KillSavesInPlace.h"
#include "tests/support/ReadThroughOurReader.h"
#include "tests/support/RunProgram.h"

extern char** environ;

namespace {

// A source that takes the assembler a while: many lines, with an include
// file, a listing and forward references to patch.
std::string LargeSource() {
    std::string source = "\t.include \"defs.inc\"\n";
    for (int line = 0; line < 250000; ++line) {
        if (line % 20000 == 0)
            source += "\t.sect \"s" + std::to_string(line / 20000) + "\"\n";
        if (line % 50 == 0)
            source += "L" + std::to_string(line) + "\t.word L" + std::to_string(line) +
                      ",BASE ; a label and a word that names it\n";
        else
            source += "\t.word " + std::to_string(line % 1000) + " ; a constant\n";
    }
    return source;
}

// Starts tormexal in folder with the arguments, its standard output thrown
// away and its standard error into errors; the pid.
pid_t Start(const std::string& folder, const std::vector<std::string>& arguments,
            const std::string& errors = "/dev/null") {
    std::vector<std::string> argv = {testsupport::StagedProgram("tormexal")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int started = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TormexalInterrupted, AKilledRunLeavesNoPartialOrHiddenFile) {
    testsupport::TemporaryFolder dir;
    dir.WriteFile("main.asm", LargeSource());
    dir.WriteFile("defs.inc", "BASE\t.equ 1234h\n");
    const std::vector<std::string> arguments = {"-l", dir.File("main.asm")};

    const auto begin = std::chrono::steady_clock::now();
    const testsupport::ProgramResult complete = testsupport::RunProgram(
        {testsupport::StagedProgram("tormexal"), "-l", dir.File("main.asm")}, dir.Path());
    const auto duration = std::chrono::steady_clock::now() - begin;
    ASSERT_EQ(complete.exitCode, 0) << complete.err;
    const std::string listing = dir.ReadFile("main.lst");
    const std::string object = dir.ReadFile("main.obj");
    ASSERT_FALSE(listing.empty());

    const std::vector<std::string> sources = {"defs.inc", "main.asm"};
    const std::vector<std::string> everything = {"defs.inc", "main.asm", "main.lst", "main.obj"};
    std::mt19937 random(20240611);
    const long longest =
        long(std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 6 / 5);
    // Twelve runs, or fewer where a slow build (a sanitizer's) would take
    // more than a minute for them.
    const auto started = std::chrono::steady_clock::now();
    for (int run = 0;
         run < 12 && std::chrono::steady_clock::now() - started < std::chrono::minutes(1); ++run) {
        std::filesystem::remove(dir.File("main.lst"));
        std::filesystem::remove(dir.File("main.obj"));
        const pid_t pid = Start(dir.Path(), arguments);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (longest + 1)));
        ::kill(pid, run % 2 == 0 ? SIGKILL : SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        const std::vector<std::string> names = Names(dir.Path());
        const bool clean = names == sources || names == everything ||
                           names == std::vector<std::string>{"defs.inc", "main.asm", "main.obj"};
        EXPECT_TRUE(clean) << "run " << run << " left " << testing::PrintToString(names);
        // What is there is complete (the object's time stamp aside).
        if (dir.Exists("main.lst")) {
            EXPECT_TRUE(dir.ReadFile("main.lst") == listing) << "run " << run;
        }
        if (dir.Exists("main.obj")) {
            EXPECT_EQ(dir.ReadFile("main.obj").size(), object.size()) << "run " << run;
        }
    }
}

// A child that runs tormexal in folder with the arguments, its output
// thrown away: the save of FileChangeTracer's kill helpers.
std::function<bool()> TormexalRun(const std::string& folder, const std::vector<std::string>& argv) {
    return [folder, argv] {
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(folder.c_str()) != 0 || quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0)
            return false;
        // A leak check at exit stops the program's threads by tracing them,
        // which a traced program cannot.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string noLeakCheck =
            (options != nullptr ? std::string(options) + ":" : std::string()) + "detect_leaks=0";
        setenv("ASAN_OPTIONS", noLeakCheck.c_str(), 1);
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        return false;
    };
}

// A source of 30000 lines: its listing takes many writes.
std::string ListedSource(int seed) {
    std::string source;
    for (int line = 0; line < 30000; ++line) // at most 64 KB of words in .text
        source +=
            "\t.word " + std::to_string(line + seed) + " ; constant " + std::to_string(line) + "\n";
    return source;
}

// A listing with a second link is written into the file itself; a kill at
// any of its writes leaves both names with the old or the new listing once
// a program of ours opens it again, and nothing beside them.
TEST(TormexalInterrupted, AHardLinkedListingKilledAtItsWritesIsOldOrNewWhenOpenedAgain) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    testsupport::TemporaryFolder dir;
    dir.WriteFile("main.asm", ListedSource(0));
    dir.MakeFolder("obj");
    const std::vector<std::string> argv = {testsupport::StagedProgram("tormexal"), "-l",
                                           "main.asm", "obj/main.obj", "main.lst"};
    const testsupport::ProgramResult first = testsupport::RunProgram(argv, dir.Path());
    ASSERT_EQ(first.exitCode, 0) << first.err;

    testsupport::KillSavesInPlaceSetup setup;
    setup.folder = dir.Path();
    setup.name = "main.lst";
    setup.otherName = "mirror.lst";
    setup.newBytes = dir.ReadFile("main.lst");
    setup.oldBytes = "an older listing\n";
    setup.most = 12;
    setup.save = TormexalRun(dir.Path(), argv);
    setup.open = [&] { return testsupport::ReadThroughOurReader(dir.File("main.lst")); };
    const testsupport::KillSavesInPlaceResult result = testsupport::KillSavesInPlace(setup);
    EXPECT_EQ(result.faults, std::vector<std::string>());
    EXPECT_GE(result.kills, 20);
    EXPECT_GE(result.tornUntilOpened, 8);
    RecordProperty("FileChanges", result.changes);
    RecordProperty("TornUntilOpened", result.tornUntilOpened);
}

// A run killed at its third write into a listing that has a second name in
// another folder leaves a copy beside the first name. A listing written
// whole since then, by cp through the same name or by the assembler through
// the other folder, is what a later run that opens the first name finds:
// the stale copy never turns it back.
TEST(TormexalInterrupted, AListingWrittenWholeAfterAKilledRunIsNotTurnedBack) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    const std::string tormexal = testsupport::StagedProgram("tormexal");
    struct Way {
        const char* what;
        std::function<bool(const testsupport::TemporaryFolder&)> write;
    };
    const Way ways[] = {
        {"cp restored.txt d1/main.lst",
         [&](const testsupport::TemporaryFolder& dir) {
             dir.WriteFile("restored.txt", "the listing as it was restored\n");
             return testsupport::RunProgram({"/bin/cp", "restored.txt", "d1/main.lst"}, dir.Path())
                        .exitCode == 0;
         }},
        {"tormexal -l in d2",
         [&](const testsupport::TemporaryFolder& dir) {
             return testsupport::RunProgram({tormexal, "-l", "main.asm", "main.obj", "main.lst"},
                                            dir.File("d2"))
                        .exitCode == 0;
         }},
    };
    for (const Way& way : ways) {
        testsupport::TemporaryFolder dir;
        dir.WriteFile("d1/main.asm", ListedSource(0));
        dir.WriteFile("d2/main.asm", ListedSource(7));
        dir.WriteFile("d1/main.lst", "an older listing\n");
        ASSERT_EQ(link(dir.File("d1/main.lst").c_str(), dir.File("d2/main.lst").c_str()), 0);
        ASSERT_TRUE(testsupport::KillSaveAtWriteInto(
            TormexalRun(dir.File("d1"), {tormexal, "-l", "main.asm", "main.obj", "main.lst"}),
            dir.File("d1/main.lst"), 2))
            << way.what;
        ASSERT_EQ(Names(dir.File("d1")).size(), 4u) << way.what << ": no copy beside the listing";
        ASSERT_TRUE(way.write(dir)) << way.what;
        const std::string later = dir.ReadFile("d1/main.lst");

        const testsupport::ProgramResult run =
            testsupport::RunProgram({tormexal, "d1/main.lst", "x.obj"}, dir.Path());
        EXPECT_TRUE(dir.ReadFile("d1/main.lst") == later) << way.what;
        EXPECT_TRUE(dir.ReadFile("d2/main.lst") == later) << way.what;
        EXPECT_EQ(run.err.find("Warning:"), std::string::npos) << way.what << run.err;
        EXPECT_EQ(Names(dir.File("d1")),
                  (std::vector<std::string>{"main.asm", "main.lst", "main.obj"}))
            << way.what;
    }
}

// A file named like the copy of a save beside a source that was never saved
// in place (an archive or a copied folder can bring one along) is not
// taken for one: empty or large, it never replaces the source.
TEST(TormexalInterrupted, AFileNamedLikeACopyBesideASourceIsNeverApplied) {
    const std::string source = "\t.word 1234h\n";
    testsupport::TemporaryFolder clean;
    clean.WriteFile("main.asm", source);
    ASSERT_EQ(
        testsupport::RunProgram({testsupport::StagedProgram("tormexal"), "main.asm"}, clean.Path())
            .exitCode,
        0);
    for (const off_t size : {off_t(0), off_t(3) << 30}) {
        testsupport::TemporaryFolder dir;
        dir.WriteFile("main.asm", source);
        struct stat status {};
        ASSERT_EQ(stat(dir.File("main.asm").c_str(), &status), 0);
        const std::string copy = platform::CompleteCopyPath(dir.File("main.asm"), status);
        dir.WriteFile(copy.substr(copy.rfind('/') + 1), "");
        ASSERT_EQ(truncate(copy.c_str(), size), 0);
        const testsupport::ProgramResult run = testsupport::RunProgram(
            {testsupport::StagedProgram("tormexal"), "main.asm"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "0 errors, 0 warnings\n");
        EXPECT_EQ(dir.ReadFile("main.asm"), source) << size;
        EXPECT_EQ(dir.ReadFile("main.obj").size(), clean.ReadFile("main.obj").size()) << size;
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"main.asm", "main.obj"})) << size;
    }
}

// A source that a killed save left torn is completed when the assembler
// reads it, which it says on its console once, as a warning line of its
// own: the summary counts only the assembly's messages.
TEST(TormexalInterrupted, ASourceCompletedAsItIsReadIsSaidOnce) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    testsupport::TemporaryFolder dir;
    dir.WriteFile("main.asm", ListedSource(0));
    ASSERT_EQ(link(dir.File("main.asm").c_str(), dir.File("linked.asm").c_str()), 0);
    const std::string saved = ListedSource(3);
    ASSERT_TRUE(testsupport::KillSaveAtWriteInto(
        [&] {
            platform::AtomicFileWriter writer;
            return writer.Open(dir.File("main.asm")) && writer.Write(saved) && writer.Commit();
        },
        dir.File("main.asm"), 2));
    const std::vector<std::string> argv = {testsupport::StagedProgram("tormexal"), "main.asm"};
    testsupport::ProgramResult run = testsupport::RunProgram(argv, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The assembler opens a source by its full path, and names it so.
    EXPECT_EQ(run.err, "Warning: " + platform::InsertedText(dir.File("main.asm")) +
                           " was completed from the copy that an interrupted save left beside "
                           "it\n0 errors, 0 warnings\n");
    EXPECT_TRUE(dir.ReadFile("linked.asm") == saved);
    run = testsupport::RunProgram(argv, dir.Path());
    EXPECT_EQ(run.err, "0 errors, 0 warnings\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"linked.asm", "main.asm", "main.obj"}));
}

// A source with two errors at its top and then constant definitions enough
// for a complete run to take at least a fifth of a second here; its run time.
std::chrono::steady_clock::duration WriteSlowSource(const testsupport::TemporaryFolder& dir) {
    for (int lines = 250000;; lines *= 2) {
        std::string source = "\t.text\n\tbogus r5\n\tbogus r6\n";
        for (int line = 0; line < lines; ++line)
            source += "C" + std::to_string(line) + "\t.equ " + std::to_string(line) + "\n";
        dir.WriteFile("slow.asm", source);
        const auto begin = std::chrono::steady_clock::now();
        const testsupport::ProgramResult complete = testsupport::RunProgram(
            {testsupport::StagedProgram("tormexal"), "slow.asm"}, dir.Path());
        const auto duration = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(complete.exitCode, 5) << complete.err; // errors: no object
        if (duration >= std::chrono::milliseconds(200) || lines >= 8000000)
            return duration;
    }
}

// The environment's Stop Build sends SIGTERM: the run stops, prints the
// messages it had found (it holds them until its end to print them in
// source order) and its summary, writes neither output, and ends by the
// signal.
TEST(TormexalInterrupted, SigtermStopsTheRunWithTheMessagesFoundSoFar) {
    testsupport::TemporaryFolder dir;
    const auto duration = WriteSlowSource(dir);
    std::filesystem::remove(dir.File("slow.obj"));
    const pid_t pid = Start(dir.Path(), {"-l", "slow.asm"}, dir.File("stderr"));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(duration / 3);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(dir.ReadFile("stderr"),
              "Error A1200, file slow.asm, line 2:  Unrecognized opcode bogus\n"
              "Error A1200, file slow.asm, line 3:  Unrecognized opcode bogus\n"
              "2 errors, 0 warnings\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>({"slow.asm", "stderr"}));
}

} // namespace
