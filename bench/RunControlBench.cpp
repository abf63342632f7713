// Instructions per second of Go runs on the run thread, each until a
// program-counter breakpoint, on three programs, with one breakpoint and with
// sixteen, and with sixteen register breakpoints on a register the programs
// leave alone; and the time from Stop to the run's RUN_FINISHED post.
//
// The programs are those that bench/compare_mspdebug.sh hands the reference
// simulator (keep both in step); each ends at its "end" address, where it
// starts over, so a simulator stepping a fixed count runs the same mix.
#include "engine/BreakpointManager.h"
#include "engine/BreakpointRegister.h"
#include "engine/MSP430.h"
#include "platform/WindowMessages.h"

#include "BenchPrograms.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

using bench::kMixed;
using bench::kPrograms;
using bench::Place;
using bench::Program;

// The processor time of the process: the run thread's, as the waiting thread
// sleeps.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void WaitForFinish(platform::MessageQueue& queue) {
    platform::PostedMessage message;
    while (queue.Pop(message, 60000))
        if (msg::LowWord(message.wParam) == msg::RUN_FINISHED)
            return;
}

enum Breakpoints { kOnePC = 0, kSixteenPC = 1, kSixteenRegister = 2 };

// range(0): program; range(1): the breakpoints set.
void BM_Go(benchmark::State& state) {
    const Program& program = *kPrograms[state.range(0)];
    CMSP430 processor;
    CBreakpointManager manager(processor);
    platform::MessageQueue queue;
    manager.SetNotify(queue.Target(), msg::WM_RUN_NOTIFY);
    auto end = std::make_unique<CBreakpointRegister>(0);
    end->SetValue(program.end);
    manager.AddBreakpoint(std::move(end));
    for (int i = 1; i < 16 && state.range(1) != kOnePC; ++i) {
        // Breakpoints that never hold: the cost of testing them is what is measured.
        auto other = std::make_unique<CBreakpointRegister>(state.range(1) == kSixteenPC ? 0 : 13);
        other->SetValue(uint16_t(0xE000 + 2 * i));
        manager.AddBreakpoint(std::move(other));
    }
    Place(processor, program);
    uint64_t instructions = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        processor.SetRegister(0, 0xF000);
        const double cpuBefore = ProcessCpuSeconds();
        const uint32_t before = processor.GetInstructions();
        if (!manager.Go()) {
            state.SkipWithError("Go was refused");
            break;
        }
        WaitForFinish(queue);
        manager.Stop();
        if (processor.GetPC() != program.end) {
            state.SkipWithError("the run did not end at the breakpoint");
            break;
        }
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        instructions += processor.GetInstructions() - before;
    }
    state.SetLabel(program.name);
    state.counters["instructions/s"] =
        benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
    // The same per second of processor time, which a busy machine disturbs less.
    state.counters["instructions/cpu-s"] = benchmark::Counter(double(instructions) / cpuSeconds);
}
BENCHMARK(BM_Go)
    ->ArgsProduct({{0, 1, 2}, {kOnePC, kSixteenPC, kSixteenRegister}})
    ->ArgNames({"program", "breakpoints"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StopToRunFinished(benchmark::State& state) {
    CMSP430 processor;
    CBreakpointManager manager(processor);
    platform::MessageQueue queue;
    manager.SetNotify(queue.Target(), msg::WM_RUN_NOTIFY);
    Place(processor, kMixed);
    for (auto _ : state) {
        processor.SetRegister(0, 0xF000);
        if (!manager.Go()) {
            state.SkipWithError("Go was refused");
            break;
        }
        platform::PostedMessage started;
        queue.Pop(started, 60000);
        const auto stopAt = std::chrono::steady_clock::now();
        manager.Stop();
        WaitForFinish(queue);
        const auto finishedAt = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(finishedAt - stopAt).count());
    }
}
BENCHMARK(BM_StopToRunFinished)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
