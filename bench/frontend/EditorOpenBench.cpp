// What the user waits for when opening a large source: from the open command
// (File Open, from the moment its dialog is accepted) until the new window's view has painted its first
// lines, each size in a fresh process (so that no warm cache of an earlier
// open helps), offscreen. Also the resident memory the open added, against
// the file's size.
//
//   bench_editor_open            1 MB and 10 MB, each in its own process
//   bench_editor_open SIZE...    the given sizes in kilobytes, likewise
//   bench_editor_open --smoke    one small file, for CI: it only has to work
#include "frontend/shell/MainFrame.h"
#include "platform/MessageHook.h"
#include "project/AppEnvironment.h"
#include "tests/frontend/shell/OpenToFirstPaint.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One line of a typical source, numbered so that lines differ.
std::string SourceLine(int i) {
    return "label" + std::to_string(i) + ":\tMOV.W\t#0x" + std::to_string(i % 10000) + ",R" +
           std::to_string(4 + i % 12) + "\t; comment " + std::to_string(i);
}

long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Opens one file of about kilobytes in a main window and prints the figures.
int MeasureOne(long kilobytes) {
    char pattern[] = "/tmp/editoropenXXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr)
        return 2;
    const fs::path folder = made;
    const std::string profile = (folder / "VALDIREK.ini").string();
    setenv("VALDIREK_PROFILE", profile.c_str(), 1);
    const std::string path = (folder / "large.asm").string();
    long lines = 0;
    {
        std::string text;
        for (int i = 0; text.size() < static_cast<std::size_t>(kilobytes) * 1024; ++i, ++lines)
            text += SourceLine(i) + "\n";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
            std::fclose(file) != 0)
            return 2;
    }
    const auto fileSize = static_cast<long>(fs::file_size(path));
    platform::RecordingMessageHook boxes;
    const platform::ScopedMessageHook boxesScope(boxes);
    CAppEnvironment environment;
    environment.LoadSettings(std::string());
    SetAppEnvironment(&environment);
    offscreen::OpenTiming timing;
    long before = 0;
    long after = 0;
    {
        CMainFrame frame;
        if (!frame.Create())
            return 5;
        frame.resize(1000, 700);
        frame.show();
        offscreen::Pump(10);
        timing = offscreen::OpenWithFileOpen(
            frame, path, [&] { before = ResidentBytes(); }, [&] { after = ResidentBytes(); });
    }
    SetAppEnvironment(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    for (const auto& box : boxes.Messages())
        std::fprintf(stderr, "%s\n", box.text.c_str());
    if (!timing.opened || !timing.painted) {
        std::fprintf(stderr, "no source view was opened and painted\n");
        return 3;
    }
    const long added = after - before;
    std::printf("open %7ld KB (%7ld lines): %8.1f ms to the first paint, resident +%6.1f MB "
                "(%.2f times the file, %.0f bytes a line)\n",
                fileSize / 1024, lines, timing.microseconds / 1000.0, added / 1048576.0,
                static_cast<double>(added) / static_cast<double>(fileSize),
                static_cast<double>(added) / static_cast<double>(lines));
    return 0;
}

// Runs this program again for one size, so that each open starts afresh.
int MeasureInFreshProcess(const char* self, long kilobytes) {
    const std::string size = "--one=" + std::to_string(kilobytes);
    std::vector<char*> arguments = {const_cast<char*>(self), const_cast<char*>(size.c_str()),
                                    nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments.data(), environ) != 0)
        return 2;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--one=", 0) == 0)
            return offscreen::RunOffscreen(argc, argv, [&] {
                return MeasureOne(std::atol(argument.c_str() + 6));
            });
        if (argument == "--smoke")
            sizes.push_back(64);
        else if (std::atol(argv[i]) > 0)
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {1024, 10240};
    for (const long kilobytes : sizes)
        if (const int failed = MeasureInFreshProcess(argv[0], kilobytes); failed != 0) {
            std::fprintf(stderr, "the open of %ld KB failed (%d)\n", kilobytes, failed);
            return 1;
        }
    return 0;
}
