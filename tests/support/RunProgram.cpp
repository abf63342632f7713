/*
 * Runs a built program from its argument vector with posix_spawn. Standard input comes from
 * /dev/null, and standard output and standard error go into files in a fresh TemporaryFolder.
 * Those files are read back once the child exits or is killed at its time limit. TemporaryFolder
 * makes a unique folder with mkdtemp and removes it, with everything in it, when the object is
 * destroyed. ReadWholeFile is the one byte reader, used both for the captures and for the folder's
 * ReadFile.
 */
#include "tests/support/RunProgram.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn, so the child inherits the test's environment.
extern char** environ;

namespace testsupport {
namespace {

std::string MakeTemporaryFolder() {
    std::string base = std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/msptest-XXXXXX";
    // mkdtemp rewrites the six X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder: " +
                                 std::string(std::strerror(errno)));
    return std::string(buffer.data());
}

// Frees the spawn attributes on every path out of RunProgram.
struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};

// Polls with WNOHANG every 2 ms so that the deadline can be checked between polls. The result is
// the exit status, or -1 with error set.
int WaitWithTimeout(pid_t pid, int timeoutSeconds, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // A zero result means the child is still running, and EINTR is simply retried; both fall
        // through to the deadline check.
        if (done < 0 && errno != EINTR) {
            error = "waitpid failed: " + std::string(std::strerror(errno));
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            error = "killed after " + std::to_string(timeoutSeconds) + " seconds";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        error = "terminated by signal " + std::to_string(WTERMSIG(status));
    return -1;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    // Only bad() is tested, so an empty file reads as success with empty bytes.
    return !in.bad();
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    ProgramResult result;
    if (argv.empty()) {
        result.error = "no program given";
        return result;
    }
    // The capture folder lives until RunProgram returns, so the output files are read before its
    // destructor removes them.
    TemporaryFolder capture;
    const std::string outPath = capture.File("stdout");
    const std::string errPath = capture.File("stderr");

    SpawnActions spawn;
    posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&spawn.actions, 1, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (options.mergeOutput)
        posix_spawn_file_actions_adddup2(&spawn.actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&spawn.actions, 2, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&spawn.actions, options.workingFolder.c_str());

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, argv[0].c_str(), &spawn.actions, nullptr, args.data(), environ);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        result.error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    result.exitCode = WaitWithTimeout(pid, options.timeoutSeconds, result.error);
    // The captures are read even after a timeout or a signal, so partial output stays available.
    ReadWholeFile(outPath, result.out);
    if (!options.mergeOutput)
        ReadWholeFile(errPath, result.err);
    return result;
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& workingFolder) {
    RunOptions options;
    options.workingFolder = workingFolder;
    return RunProgram(argv, options);
}

TemporaryFolder::TemporaryFolder() : m_path(MakeTemporaryFolder()) {}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, and any failure to remove the
    // folder is ignored.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::File(const std::string& name) const {
    return m_path + "/" + name;
}

void TemporaryFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path(File(name));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string TemporaryFolder::ReadFile(const std::string& name) const {
    std::string bytes;
    ReadWholeFile(File(name), bytes);
    return bytes;
}

bool TemporaryFolder::Exists(const std::string& name) const {
    std::error_code ignored;
    return std::filesystem::exists(File(name), ignored);
}

void TemporaryFolder::MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(File(name));
}

} // namespace testsupport
