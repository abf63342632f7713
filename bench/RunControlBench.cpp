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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

struct Program {
    const char* name;
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> blocks; // address, words
    uint16_t end;
};

// countdown: mov #100,r14 / l1: mov #-1,r15 / l2: dec r15 / jnz l2 / dec r14 /
//            jnz l1 / end: jmp start                      (13 M instructions)
const Program kCountdown{
    "countdown",
    {{0xF000, {0x403E, 0x0064, 0x433F, 0x831F, 0x23FE, 0x831E, 0x23FB, 0x3FF8}}},
    0xF00E};

// copy: mov #50000,r6 / s: mov #0x0200,r4 / mov #0x0300,r5 /
//       l: mov @r4+,0(r5) / add #2,r5 / cmp #0x0280,r4 / jne l /
//       dec r6 / jnz s / end: jmp start                    (13 M instructions)
const Program kCopy{"copy",
                    {{0xF000,
                      {0x4036, 0xC350, 0x4034, 0x0200, 0x4035, 0x0300, 0x44B5, 0x0000, 0x5325,
                       0x9034, 0x0280, 0x23FA, 0x8316, 0x23F4, 0x3FF1}}},
                    0xF01C};

// mixed: mov #0x0A00,SP / mov #1000,r11 / clr r8 / clr r10 /
//        o: mov #1000,r7 / l: call #sub / push r8 / add.b #1,r8 / pop r9 /
//        dadd #1,r10 / mov r10,&0x0200 / dec r7 / jnz l / dec r11 / jnz o /
//        end: jmp start
//   sub: mov.b &0x0200,r9 / xor.b #-1,r9 / ret             (11 M instructions)
const Program kMixed{"mixed",
                     {{0xF000, {0x4031, 0x0A00, 0x403B, 0x03E8, 0x4308, 0x430A, 0x4037,
                                0x03E8, 0x12B0, 0xF040, 0x1208, 0x5358, 0x4139, 0xA31A,
                                0x4A82, 0x0200, 0x8317, 0x23F6, 0x831B, 0x23F2, 0x3FEB}},
                      {0xF040, {0x4259, 0x0200, 0xE379, 0x4130}}},
                     0xF028};

const Program* const kPrograms[] = {&kCountdown, &kCopy, &kMixed};

void Place(CMSP430& processor, const Program& program) {
    for (const auto& [start, words] : program.blocks) {
        uint16_t address = start;
        for (uint16_t word : words) {
            processor.WriteWord(address, word);
            address = uint16_t(address + 2);
        }
    }
    processor.SetRegister(0, 0xF000);
}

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
