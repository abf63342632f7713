// Every one of the 65536 opcodes once, with the extension words it may take,
// by Step (notifications on) and by a batch of one instruction (the threaded
// run) from the same varied state, in each kind of run a batch makes (PC
// breakpoints only, one watched register, several): the whole state and the
// counters must agree after each. So every opcode's way to its executor,
// its form and its cycles are checked against Step's.
//
// The state keeps every address an instruction can reach below 0x0200:
// registers and SP point at 0x0100 to 0x013F, SR holds only flags, the
// opcode is at 0x0180 and its extension words (below 0x40) follow it, so
// comparing that window compares the whole memory a correct instruction can
// change. Half of the window's words are decimal, so that DADD also adds.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSet.h"
#include "engine/MSP430.h"
#include "platform/Format.h"

namespace {

using Reason = CMSP430::BatchEnd;

constexpr uint16_t kWindowWords = 0x0100; // the words at 0x0000 to 0x01FF
constexpr uint16_t kOpcodeAddress = 0x0180;

struct State {
    std::array<uint16_t, kWindowWords> memory;
    std::array<uint16_t, 16> registers;
    int callDepth;
};

// A word whose four digits are decimal, or any word.
uint16_t Data(std::mt19937& random) {
    const uint32_t pick = random();
    if (pick & 1)
        return static_cast<uint16_t>(pick >> 16);
    uint16_t word = 0;
    for (int digit = 0; digit < 4; ++digit)
        word = static_cast<uint16_t>(word << 4 | (random() % 10));
    return word;
}

State MakeState(std::mt19937& random, uint16_t opcode) {
    State state{};
    for (uint16_t& word : state.memory)
        word = Data(random);
    state.memory[kOpcodeAddress / 2] = opcode;
    state.memory[kOpcodeAddress / 2 + 1] = static_cast<uint16_t>(random() % 0x40);
    state.memory[kOpcodeAddress / 2 + 2] = static_cast<uint16_t>(random() % 0x40);
    for (uint16_t& value : state.registers)
        value = static_cast<uint16_t>(0x0100 + random() % 0x40);
    state.registers[0] = kOpcodeAddress;
    // SR: C, Z, N and V in any mix (as a pointer it stays in the window too).
    const uint32_t flags = random();
    state.registers[2] = static_cast<uint16_t>((flags & 0x7) | (flags & 0x100));
    state.callDepth = static_cast<int>(random() % 2);
    return state;
}

// Only the words that differ are written: most are as the last opcode left them.
void Put(CMSP430& cpu, const State& state) {
    for (uint16_t index = 0; index < kWindowWords; ++index) {
        uint16_t word = 0;
        cpu.ReadWord(static_cast<uint16_t>(2 * index), word);
        if (word != state.memory[index])
            cpu.WriteWord(static_cast<uint16_t>(2 * index), state.memory[index]);
    }
    for (uint16_t index = 0; index < 16; ++index)
        cpu.SetRegister(index, state.registers[index]);
    while (cpu.GetCallDepth() > 0)
        cpu.LeaveCall();
    for (int depth = 0; depth < state.callDepth; ++depth)
        cpu.EnterCall();
}

// The first difference between the two processors, empty when none.
std::string Difference(CMSP430& reference, CMSP430& batch) {
    for (uint16_t index = 0; index < 16; ++index)
        if (batch.GetRegister(index) != reference.GetRegister(index))
            return platform::Format("R%u is %04X, Step left %04X", index, batch.GetRegister(index),
                                    reference.GetRegister(index));
    if (batch.GetCycles() != reference.GetCycles())
        return platform::Format("%llu cycles, Step counted %llu",
                                static_cast<unsigned long long>(batch.GetCycles()),
                                static_cast<unsigned long long>(reference.GetCycles()));
    if (batch.GetInstructions() != reference.GetInstructions())
        return "a different instruction count";
    if (batch.GetCallDepth() != reference.GetCallDepth())
        return platform::Format("call depth %d, Step left %d", batch.GetCallDepth(),
                                reference.GetCallDepth());
    for (uint16_t index = 0; index < kWindowWords; ++index) {
        const uint16_t address = static_cast<uint16_t>(2 * index);
        uint16_t expected = 0;
        uint16_t word = 0;
        reference.ReadWord(address, expected);
        batch.ReadWord(address, word);
        if (word != expected)
            return platform::Format("the word at %04X is %04X, Step left %04X", address, word,
                                    expected);
    }
    return std::string();
}

TEST(EveryOpcode, StepAndABatchOfOneLeaveTheSameState) {
    CMSP430 reference;
    CMSP430 batch;
    batch.SuspendNotifications();
    // One hold of each lock for the whole test: every access inside only counts.
    std::lock_guard referenceHold(reference.GetLock());
    std::lock_guard batchHold(batch.GetLock());

    // The kinds of run: PC breakpoints only (none here), one watched
    // register, two. The values are seldom reached; when one is, the batch
    // must stop there as run control's test after the Step does.
    CBreakpointRegister watched(4);
    watched.SetValue(0x0101);
    CBreakpointRegister other(9);
    other.SetValue(0x0000);
    const std::vector<std::vector<CBreakpoint*>> runs = {{}, {&watched}, {&watched, &other}};
    std::vector<CBreakpointSet> sets(runs.size());
    for (std::size_t run = 0; run < runs.size(); ++run)
        sets[run].Rebuild(runs[run]);

    std::mt19937 random(20250117);
    std::vector<std::string> failures;
    for (uint32_t opcode = 0; opcode < 0x10000 && failures.size() < 10; ++opcode) {
        const std::size_t run = opcode % runs.size();
        State state = MakeState(random, static_cast<uint16_t>(opcode));
        if (run != 0 && state.registers[4] == watched.GetValue())
            state.registers[4] ^= 2; // a run whose breakpoint holds at its start is another test
        Put(reference, state);
        Put(batch, state);

        const bool stepped = reference.Step();
        bool held = false;
        for (CBreakpoint* breakpoint : runs[run])
            held = held || breakpoint->Evaluate(reference);
        const Reason expected = !stepped ? Reason::Failed : held ? Reason::Break : Reason::Limit;
        const Reason reason = batch.RunBatch(1, sets[run], -1);

        std::string difference = Difference(reference, batch);
        if (difference.empty() && reason != expected)
            difference = platform::Format("the batch ended %d, Step's run %d",
                                          static_cast<int>(reason), static_cast<int>(expected));
        if (difference.empty() && !stepped && batch.GetError() != reference.GetError())
            difference = "\"" + batch.GetError() + "\", Step's \"" + reference.GetError() + "\"";
        if (!difference.empty())
            failures.push_back(platform::Format("opcode %04X (run %zu): ", opcode, run) +
                               difference);
    }
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

} // namespace
