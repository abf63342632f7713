// Debugging from the main window: the instructions per second of a Go run
// started with the window's command, beside the same run started on the
// breakpoint manager alone; how long Stop takes to answer and until the
// windows show the stopped program; and how often the memory and watch
// windows refresh for one run. The blink example is built with the staged
// tools in a temporary folder first.
#include "engine/BreakpointManager.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/shell/MainFrame.h"
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/WatchDoc.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/WindowMessages.h"
#include "project/AppEnvironment.h"
#include "tests/frontend/OffscreenDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// How long each measured run goes before it is stopped.
constexpr int kRunMs = 200;

// The settings, the built blink project and the frame debugging it.
class Session {
public:
    Session() {
        char pattern[] = "/tmp/debugbenchXXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        m_folder = made;
        const fs::path example = fs::path(MSP_SOURCE_DIR) / "examples" / "blink";
        fs::create_directories(m_folder / "proj");
        for (const char* name : {"blink.asm", "timer.asm", "msp430.h", "blink.cmd", "blink.prj"})
            fs::copy_file(example / name, m_folder / "proj" / name);
        const std::string profile = (m_folder / "VALDIREK.ini").string();
        if (FILE* file = std::fopen(profile.c_str(), "w")) {
            std::fprintf(file, "[Folders]\nInstall=%s\n",
                         platform::PathDirectory(MSP_STAGE_BIN).c_str());
            std::fclose(file);
        }
        setenv("VALDIREK_PROFILE", profile.c_str(), 1);
        m_environment.LoadSettings(std::string());
        SetAppEnvironment(&m_environment);

        m_frame = std::make_unique<CMainFrame>();
        m_frame->Create();
        m_frame->resize(1000, 700);
        m_frame->show();
        if (!m_frame->OpenProject((m_folder / "proj" / "blink.prj").string()) ||
            !m_frame->ExecuteCommand(cmd::ID_PROJECT_REBUILD_ALL))
            std::abort();
        offscreen::Wait(
            [this] { return !m_frame->IsBuilding() && m_frame->GetSimulator().IsImageLoaded(); });
        offscreen::Settle();
        m_documents = offscreen::CountDocumentRefreshes(*m_frame, [this] { ++m_refreshes; });
    }
    ~Session() {
        m_frame.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    CMainFrame& Frame() { return *m_frame; }
    int Refreshes() const { return m_refreshes; }
    int DocumentCount() const { return m_documents; }

private:
    // Boxes and beeps are written down, not shown.
    platform::RecordingMessageHook m_boxes;
    platform::ScopedMessageHook m_boxesScope{m_boxes};
    fs::path m_folder;
    CAppEnvironment m_environment;
    std::unique_ptr<CMainFrame> m_frame;
    int m_refreshes = 0;
    int m_documents = 0;
};

void BM_GoFromTheWindow(benchmark::State& state) {
    Session& session = offscreen::TheSession<Session>();
    CMainFrame& frame = session.Frame();
    CMSP430& cpu = frame.GetSimulator();
    uint64_t instructions = 0;
    double seconds = 0;
    for (auto _ : state) {
        frame.ExecuteCommand(cmd::ID_DEBUG_RESET);
        offscreen::Settle();
        const uint32_t before = cpu.GetInstructions();
        const auto start = std::chrono::steady_clock::now();
        frame.ExecuteCommand(cmd::ID_DEBUG_GO);
        offscreen::RunEventLoopFor(kRunMs);
        frame.ExecuteCommand(cmd::ID_DEBUG_STOP);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        instructions += cpu.GetInstructions() - before;
        offscreen::Settle();
    }
    state.counters["instructions/s"] = double(instructions) / seconds;
}
BENCHMARK(BM_GoFromTheWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The same run on the manager alone, the window's event loop not running.
void BM_GoOnTheManagerAlone(benchmark::State& state) {
    Session& session = offscreen::TheSession<Session>();
    CMSP430& cpu = session.Frame().GetSimulator();
    CBreakpointManager& manager = cpu.GetBreakpointManager();
    platform::MessageQueue queue;
    uint64_t instructions = 0;
    double seconds = 0;
    for (auto _ : state) {
        (void)cpu.Reset();
        manager.SetNotify(queue.Target(), msg::WM_RUN_NOTIFY);
        const uint32_t before = cpu.GetInstructions();
        const auto start = std::chrono::steady_clock::now();
        if (!manager.Go()) {
            state.SkipWithError("Go was refused");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRunMs));
        manager.Stop();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        instructions += cpu.GetInstructions() - before;
        platform::PostedMessage message;
        while (queue.Pop(message, 0)) {
        }
    }
    state.counters["instructions/s"] = double(instructions) / seconds;
    // The frame's own posts of these resets go unread; drop them.
    offscreen::Settle();
}
BENCHMARK(BM_GoOnTheManagerAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Stop pressed while the program runs: the time until the command returns
// (the run has ended) is the iteration time; until the windows show the
// stopped program and have refreshed, a counter; the refreshes, another.
void BM_StopFromTheWindow(benchmark::State& state) {
    Session& session = offscreen::TheSession<Session>();
    CMainFrame& frame = session.Frame();
    double shownSeconds = 0;
    int refreshes = 0;
    for (auto _ : state) {
        frame.ExecuteCommand(cmd::ID_DEBUG_GO);
        offscreen::RunEventLoopFor(20);
        const int before = session.Refreshes();
        const auto stopAt = std::chrono::steady_clock::now();
        frame.ExecuteCommand(cmd::ID_DEBUG_STOP);
        const auto stoppedAt = std::chrono::steady_clock::now();
        offscreen::Settle();
        const auto shownAt = std::chrono::steady_clock::now();
        refreshes += session.Refreshes() - before;
        state.SetIterationTime(std::chrono::duration<double>(stoppedAt - stopAt).count());
        shownSeconds += std::chrono::duration<double>(shownAt - stopAt).count();
    }
    state.counters["shown_ms"] = 1000.0 * shownSeconds / double(state.iterations());
    state.counters["refreshes/document"] =
        double(refreshes) / double(state.iterations()) / double(session.DocumentCount());
}
BENCHMARK(BM_StopFromTheWindow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    return offscreen::RunBenchmarks(argc, argv, offscreen::EndSession<Session>);
}
