// Build output: a Rebuild All from the main window of a project whose
// assembler prints 10,000 lines (5,000 lines "mov 200h,R5", each with its
// warning and the line it names). Measured per build: the environment's own
// CPU time (its user-interface and build threads) beside the CPU time of the
// tools it ran, and the longest time the window's event loop did not answer
// (a 10 ms timer's longest gap). The target: the environment's CPU time at
// most twice the tools', the window answering throughout.
//
// With --smoke (or MSP_BENCH_SMOKE set) the source has 50 lines and one build
// runs: the road is exercised, nothing is timed.
#include "frontend/kit/CommandIds.h"
#include "frontend/shell/MainFrame.h"
#include "frontend/shell/OutputCtrl.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "project/AppEnvironment.h"
#include "tests/frontend/OffscreenDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

int g_sourceLines = 5000;

double Seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// User and system time of the process itself, or of its waited-for children.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        std::abort();
}

// The settings, the project and the frame that builds it.
class Session {
public:
    Session() {
        char pattern[] = "/tmp/buildoutputbenchXXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        m_folder = made;
        const fs::path project = m_folder / "proj";
        fs::create_directories(project);
        std::string source;
        for (int i = 0; i < g_sourceLines; ++i)
            source += "\tmov 200h,R5\n";
        WriteFile(project / "lines.asm", source);
        WriteFile(project / "lines.cmd", "MEMORY\n{\n"
                                         "    RAM(RW):  origin=00200h length=00800h\n"
                                         "    ROM(RX):  origin=01100h length=0EF00h\n"
                                         "}\nSECTIONS\n{\n"
                                         "    .bss:     load=RAM\n"
                                         "    .text:    load=ROM\n"
                                         "    .data:    load=ROM\n}\n");
        WriteFile(project / "lines.prj", "ProjectTitle=Lines\nDebugFile=lines.dbg\n"
                                         "Processor=MSP430F149\nCmdFile=lines.cmd\n"
                                         "LinkArgs=-g -m -x\nAsmCount=1\nAsm1=lines.asm\n"
                                         "Args1=-e93\nLblCount=0\n");
        const std::string profile = (m_folder / "VALDIREK.ini").string();
        WriteFile(profile,
                  "[Folders]\nInstall=" + platform::PathDirectory(MSP_STAGE_BIN) + "\n");
        setenv("VALDIREK_PROFILE", profile.c_str(), 1);
        m_environment.LoadSettings(std::string());
        SetAppEnvironment(&m_environment);

        m_frame = std::make_unique<CMainFrame>();
        m_frame->Create();
        m_frame->resize(1000, 700);
        m_frame->show();
        if (!m_frame->OpenProject((project / "lines.prj").string()))
            std::abort();
        offscreen::Settle();
    }
    ~Session() {
        m_frame.reset();
        SetAppEnvironment(nullptr);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    struct Figures {
        double ownSeconds = 0;
        double toolSeconds = 0;
        long long longestGapMs = 0;
        int outputLines = 0;
    };

    // One Rebuild All, from the command to the handled end of the build (it
    // beeps), the window's own event loop running meanwhile.
    Figures RebuildAll() {
        Figures figures;
        const int beeps = m_boxes.Beeps();
        const double ownBefore = CpuSeconds(RUSAGE_SELF);
        const double toolsBefore = CpuSeconds(RUSAGE_CHILDREN);
        if (!m_frame->ExecuteCommand(cmd::ID_PROJECT_REBUILD_ALL))
            std::abort();
        figures.longestGapMs =
            offscreen::RunEventLoopUntil([&] { return m_boxes.Beeps() > beeps; });
        figures.ownSeconds = CpuSeconds(RUSAGE_SELF) - ownBefore;
        figures.toolSeconds = CpuSeconds(RUSAGE_CHILDREN) - toolsBefore;
        figures.outputLines = m_frame->GetOutput()->GetLineCount();
        return figures;
    }

private:
    // Boxes and beeps are written down, not shown.
    platform::RecordingMessageHook m_boxes;
    platform::ScopedMessageHook m_boxesScope{m_boxes};
    fs::path m_folder;
    CAppEnvironment m_environment;
    std::unique_ptr<CMainFrame> m_frame;
};

void BM_RebuildAllWithManyOutputLines(benchmark::State& state) {
    Session& session = offscreen::TheSession<Session>();
    Session::Figures total;
    for (auto _ : state) {
        const Session::Figures figures = session.RebuildAll();
        total.ownSeconds += figures.ownSeconds;
        total.toolSeconds += figures.toolSeconds;
        total.longestGapMs = std::max(total.longestGapMs, figures.longestGapMs);
        total.outputLines = figures.outputLines;
    }
    const double builds = double(state.iterations());
    state.counters["env_cpu_s"] = total.ownSeconds / builds;
    state.counters["tools_cpu_s"] = total.toolSeconds / builds;
    state.counters["env_per_tools"] =
        total.toolSeconds > 0 ? total.ownSeconds / total.toolSeconds : 0.0;
    state.counters["longest_gap_ms"] = double(total.longestGapMs);
    state.counters["output_lines"] = total.outputLines;
}

} // namespace

int main(int argc, char** argv) {
    bool smoke = std::getenv("MSP_BENCH_SMOKE") != nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (smoke)
        g_sourceLines = 50;
    auto* benchmark = benchmark::RegisterBenchmark("BM_RebuildAllWithManyOutputLines",
                                                   BM_RebuildAllWithManyOutputLines);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(smoke ? 1 : 3);
    return offscreen::RunBenchmarks(argc, argv, offscreen::EndSession<Session>);
}
