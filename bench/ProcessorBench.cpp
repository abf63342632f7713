// Simulated instructions per second of the processor on its own thread: one
// Step at a time (Step Into, with notifications suspended and with them on)
// and RunBatch, the entry of a run, on the three programs of the run-control
// benchmark with one program-counter breakpoint.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSet.h"
#include "engine/ListenerMSP430.h"
#include "engine/MSP430.h"

namespace {

constexpr uint16_t kStart = 0xF000;

struct Program {
    const char* name;
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> blocks; // address, words
    uint16_t end;
};

// The programs of bench/RunControlBench.cpp (see there).
const Program kCountdown{
    "countdown",
    {{0xF000, {0x403E, 0x0064, 0x433F, 0x831F, 0x23FE, 0x831E, 0x23FB, 0x3FF8}}},
    0xF00E};
const Program kCopy{"copy",
                    {{0xF000,
                      {0x4036, 0xC350, 0x4034, 0x0200, 0x4035, 0x0300, 0x44B5, 0x0000, 0x5325,
                       0x9034, 0x0280, 0x23FA, 0x8316, 0x23F4, 0x3FF1}}},
                    0xF01C};
const Program kMixed{"mixed",
                     {{0xF000,
                       {0x4031, 0x0A00, 0x403B, 0x03E8, 0x4308, 0x430A, 0x4037, 0x03E8, 0x12B0,
                        0xF040, 0x1208, 0x5358, 0x4139, 0xA31A, 0x4A82, 0x0200, 0x8317, 0x23F6,
                        0x831B, 0x23F2, 0x3FEB}},
                      {0xF040, {0x4259, 0x0200, 0xE379, 0x4130}}},
                     0xF028};
const Program* const kPrograms[] = {&kCountdown, &kCopy, &kMixed};

class CountingListener final : public CListenerMSP430 {
public:
    void OnCountersChanged(uint32_t, uint32_t) override { ++m_events; }
    void OnMemoryChanged(uint16_t, uint16_t, bool) override { ++m_events; }
    void OnMemoryUsed(uint32_t, uint16_t) override {}
    void OnRegisterChanged(uint16_t, uint16_t) override { ++m_events; }
    void OnReserved(uint32_t) override {}
    long m_events = 0;
};

std::unique_ptr<CMSP430> MakeProcessor(const Program& program) {
    auto cpu = std::make_unique<CMSP430>();
    for (const auto& [start, words] : program.blocks) {
        uint16_t address = start;
        for (uint16_t word : words) {
            cpu->WriteWord(address, word);
            address = static_cast<uint16_t>(address + 2);
        }
    }
    cpu->SetPC(kStart);
    cpu->AddListener(std::make_unique<CountingListener>());
    return cpu;
}

// range(0): the program. Step Into's path with notifications suspended.
void BM_StepSuspended(benchmark::State& state) {
    auto cpu = MakeProcessor(*kPrograms[state.range(0)]);
    cpu->SuspendNotifications();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
    state.SetLabel(kPrograms[state.range(0)]->name);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StepSuspended)->DenseRange(0, 2);

// Notifications on: every step reports PC and the counters to the listener.
void BM_StepNotifying(benchmark::State& state) {
    auto cpu = MakeProcessor(*kPrograms[state.range(0)]);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
    state.SetLabel(kPrograms[state.range(0)]->name);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StepNotifying)->DenseRange(0, 2);

// A run's batches with one program-counter breakpoint at the program's end,
// where the program starts over.
void BM_RunBatch(benchmark::State& state) {
    const Program& program = *kPrograms[state.range(0)];
    auto cpu = MakeProcessor(program);
    cpu->SuspendNotifications();
    CBreakpointRegister end(0);
    end.SetValue(program.end);
    CBreakpointSet breakpoints;
    breakpoints.Rebuild({&end});
    uint64_t instructions = 0;
    for (auto _ : state) {
        const uint32_t before = cpu->GetInstructions();
        benchmark::DoNotOptimize(cpu->RunBatch(4096, breakpoints, -1));
        instructions += cpu->GetInstructions() - before;
    }
    state.SetLabel(program.name);
    state.SetItemsProcessed(static_cast<int64_t>(instructions));
}
BENCHMARK(BM_RunBatch)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
