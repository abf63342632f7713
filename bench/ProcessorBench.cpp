// Simulated instructions per second on a countdown loop:
//   mov #1000,r14 / clr r15 / l: dec r15 / jnz l / dec r14 / jnz l / jmp $
// with notifications suspended (as during a run) and a listener registered.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

#include "engine/ListenerMSP430.h"
#include "engine/MSP430.h"

namespace {

constexpr uint16_t kStart = 0xF000;
constexpr uint16_t kLoopProgram[] = {0x403E, 0x03E8, 0x430F, 0x831F,
                                     0x23FE, 0x831E, 0x23FC, 0x3FFF};
constexpr uint16_t kEnd = kStart + 14; // the jmp $

class CountingListener final : public CListenerMSP430 {
public:
    void OnCountersChanged(uint32_t, uint32_t) override { ++m_events; }
    void OnMemoryChanged(uint16_t, uint16_t, bool) override { ++m_events; }
    void OnMemoryUsed(uint32_t, uint16_t) override {}
    void OnRegisterChanged(uint16_t, uint16_t) override { ++m_events; }
    void OnReserved(uint32_t) override {}
    long m_events = 0;
};

std::unique_ptr<CMSP430> MakeLoopProcessor() {
    auto cpu = std::make_unique<CMSP430>();
    uint16_t address = kStart;
    for (uint16_t word : kLoopProgram) {
        cpu->WriteWord(address, word);
        address = static_cast<uint16_t>(address + 2);
    }
    cpu->SetPC(kStart);
    cpu->AddListener(std::make_unique<CountingListener>());
    return cpu;
}

void Restart(CMSP430& cpu) {
    if (cpu.GetPC() == kEnd)
        cpu.SetPC(kStart);
}

// Each step takes the lock on its own (Step Into, or a caller without a batch).
void BM_StepSuspended(benchmark::State& state) {
    auto cpu = MakeLoopProcessor();
    cpu->SuspendNotifications();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
        Restart(*cpu);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StepSuspended);

// As run control does it: the lock held across a batch of steps.
void BM_StepBatchUnderLock(benchmark::State& state) {
    auto cpu = MakeLoopProcessor();
    cpu->SuspendNotifications();
    for (auto _ : state) {
        std::lock_guard lock(cpu->GetLock());
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
        Restart(*cpu);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StepBatchUnderLock);

// A copy loop through the operand decoder (memory operands, extension words):
//   s: mov #0x0200,r4 / mov #0x0300,r5
//   l: mov @r4+,0(r5) / add #2,r5 / cmp #0x0280,r4 / jne l / jmp s
void BM_CopyLoopUnderLock(benchmark::State& state) {
    auto cpu = std::make_unique<CMSP430>();
    constexpr uint16_t kCopyProgram[] = {0x4034, 0x0200, 0x4035, 0x0300, 0x44B5, 0x0000,
                                         0x5325, 0x9034, 0x0280, 0x23FA, 0x3FF5};
    uint16_t address = kStart;
    for (uint16_t word : kCopyProgram) {
        cpu->WriteWord(address, word);
        address = static_cast<uint16_t>(address + 2);
    }
    cpu->SetPC(kStart);
    cpu->AddListener(std::make_unique<CountingListener>());
    cpu->SuspendNotifications();
    for (auto _ : state) {
        std::lock_guard lock(cpu->GetLock());
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CopyLoopUnderLock);

// Notifications on: every step reports PC and the counters to the listener.
void BM_StepNotifying(benchmark::State& state) {
    auto cpu = MakeLoopProcessor();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(cpu->Step());
        Restart(*cpu);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StepNotifying);

} // namespace

BENCHMARK_MAIN();
