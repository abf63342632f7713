// Simulated instructions per second of the processor on its own thread: one
// Step at a time (Step Into, with notifications suspended and with them on)
// and RunBatch, the entry of a run, on the three programs of the run-control
// benchmark with one program-counter breakpoint.
#include "BenchPrograms.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSet.h"
#include "engine/ListenerMSP430.h"
#include "engine/MSP430.h"

namespace {

using bench::kPrograms;
using bench::Program;

class CountingListener final : public CListenerMSP430 {
public:
    void OnCountersChanged(MSP430Counter, MSP430Counter) override { ++m_events; }
    void OnMemoryChanged(uint16_t, uint16_t, bool) override { ++m_events; }
    void OnMemoryUsed(uint32_t, uint16_t) override {}
    void OnRegisterChanged(uint16_t, uint16_t) override { ++m_events; }
    void OnReserved(uint32_t) override {}
    long m_events = 0;
};

std::unique_ptr<CMSP430> MakeProcessor(const Program& program) {
    auto cpu = std::make_unique<CMSP430>();
    bench::Place(*cpu, program);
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
