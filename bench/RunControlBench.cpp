// Instructions per second of a Go run with 0, 1 and 16 breakpoints set, and
// the time from Stop to the run's RUN_FINISHED post.
#include "engine/BreakpointManager.h"
#include "engine/BreakpointRegister.h"
#include "engine/MSP430.h"
#include "platform/WindowMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// About 13 million instructions, then a word that is no instruction ends the run:
//   F000 mov #outer,R14 / F004 mov #-1,R15 / F006 dec R15 / F008 jnz F006
//   F00A dec R14 / F00C jnz F004 / F00E word 0
void PlaceCountdown(CMSP430& processor, uint16_t outer) {
    const uint16_t words[] = {0x403E, outer, 0x433F, 0x831F, 0x23FE, 0x831E, 0x23FB, 0x0000};
    uint16_t address = 0xF000;
    for (uint16_t word : words) {
        processor.WriteWord(address, word);
        address = uint16_t(address + 2);
    }
    processor.SetRegister(0, 0xF000);
}

void WaitForFinish(platform::MessageQueue& queue) {
    platform::PostedMessage message;
    while (queue.Pop(message, 60000))
        if (msg::LowWord(message.wParam) == msg::RUN_FINISHED)
            return;
}

void BM_GoWithBreakpoints(benchmark::State& state) {
    CMSP430 processor;
    CBreakpointManager manager(processor);
    platform::MessageQueue queue;
    manager.SetNotify(queue.Target(), msg::WM_RUN_NOTIFY);
    for (int i = 0; i < state.range(0); ++i) {
        // Register breakpoints that never hold: the cost of testing them is what is measured.
        auto breakpoint = std::make_unique<CBreakpointRegister>(13);
        breakpoint->SetValue(uint16_t(0x1000 + i));
        manager.AddBreakpoint(std::move(breakpoint));
    }
    uint64_t instructions = 0;
    for (auto _ : state) {
        PlaceCountdown(processor, 100);
        const uint32_t before = processor.GetInstructions();
        if (!manager.Go()) {
            state.SkipWithError("Go was refused");
            break;
        }
        WaitForFinish(queue);
        manager.Stop();
        instructions += processor.GetInstructions() - before;
    }
    state.counters["instructions/s"] =
        benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoWithBreakpoints)
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StopToRunFinished(benchmark::State& state) {
    CMSP430 processor;
    CBreakpointManager manager(processor);
    platform::MessageQueue queue;
    manager.SetNotify(queue.Target(), msg::WM_RUN_NOTIFY);
    // An endless loop: jmp $.
    processor.WriteWord(0xF000, 0x3FFF);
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
