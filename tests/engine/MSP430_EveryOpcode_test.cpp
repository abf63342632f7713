// Every one of the 65536 opcodes once, with the extension words it may take,
// by Step (notifications on) and by a batch of one instruction (the threaded
// run) from the same varied state, in each kind of run a batch makes (PC
// breakpoints only, one watched register, several): the whole state and the
// counters must agree after each. So every opcode's way to its executor,
// its form and its cycles are checked against Step's.
//
// The state keeps every address a correct instruction can reach inside a
// window of memory (0x0000 to 0x010F): the registers the opcode uses as
// pointers, and SP, point at 0x0020 to 0x003F (the other registers hold any
// value), SR holds only flags, the opcode is at 0x00C0 and its extension
// words (below 0x20) follow it. Comparing the window then compares all the
// memory such an instruction can change; a wrong address shows as a store
// missing from the window or a value read from outside it. Half of the
// window's words are decimal, so that DADD also adds.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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

constexpr uint16_t kWindowWords = 0x88; // the words at 0x0000 to 0x010F
constexpr uint16_t kOpcodeAddress = 0x00C0;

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

// Whether the opcode takes register reg as the address of an operand.
bool UsesAsPointer(uint16_t opcode, unsigned reg) {
    const unsigned mode = (opcode >> 4) & 3;
    if (opcode >= 0x4000)
        return (mode != 0 && ((opcode >> 8) & 0xF) == reg) ||
               ((opcode & 0x0080) != 0 && (opcode & 0xF) == reg);
    return opcode >= 0x1000 && opcode < 0x2000 && mode != 0 && (opcode & 0xF) == reg;
}

struct State {
    std::array<uint16_t, 16> registers;
    std::array<uint16_t, 2> extension;
    int callDepth;
};

State MakeState(std::mt19937& random, uint16_t opcode) {
    State state{};
    for (unsigned reg = 0; reg < 16; ++reg)
        state.registers[reg] = reg == 1 || UsesAsPointer(opcode, reg)
                                   ? static_cast<uint16_t>(0x0020 + random() % 0x20)
                                   : Data(random);
    state.registers[0] = kOpcodeAddress;
    // C, Z, N and V in any mix (as a pointer SR stays in the window too).
    const uint32_t flags = random();
    state.registers[2] = static_cast<uint16_t>((flags & 0x7) | (flags & 0x100));
    for (uint16_t& word : state.extension)
        word = static_cast<uint16_t>(random() % 0x20);
    state.callDepth = static_cast<int>(random() % 2);
    return state;
}

void Put(CMSP430& cpu, uint16_t opcode, const State& state) {
    cpu.WriteWord(kOpcodeAddress, opcode);
    cpu.WriteWord(kOpcodeAddress + 2, state.extension[0]);
    cpu.WriteWord(kOpcodeAddress + 4, state.extension[1]);
    for (uint16_t index = 0; index < 16; ++index)
        cpu.SetRegister(index, state.registers[index]);
    while (cpu.GetCallDepth() > 0)
        cpu.LeaveCall();
    for (int depth = 0; depth < state.callDepth; ++depth)
        cpu.EnterCall();
}

// The first difference between the two processors, empty when none; the
// window's words that either changed go back to memory's words on both.
std::string Difference(CMSP430& reference, CMSP430& batch, const std::vector<uint16_t>& memory) {
    std::string difference;
    for (uint16_t index = 0; index < kWindowWords; ++index) {
        const uint16_t address = static_cast<uint16_t>(2 * index);
        uint16_t expected = 0;
        uint16_t word = 0;
        reference.ReadWord(address, expected);
        batch.ReadWord(address, word);
        if (word != expected && difference.empty())
            difference = platform::Format("the word at %04X is %04X, Step left %04X", address, word,
                                          expected);
        if (word != memory[index] || expected != memory[index]) {
            reference.WriteWord(address, memory[index]);
            batch.WriteWord(address, memory[index]);
        }
    }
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
    return difference;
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
    watched.SetValue(0x0000);
    CBreakpointRegister other(9);
    other.SetValue(0xFFFF);
    const std::vector<std::vector<CBreakpoint*>> runs = {{}, {&watched}, {&watched, &other}};
    std::vector<CBreakpointSet> sets(runs.size());
    for (std::size_t run = 0; run < runs.size(); ++run)
        sets[run].Rebuild(runs[run]);

    std::mt19937 random(20250117);
    std::vector<uint16_t> memory(kWindowWords);
    for (uint16_t index = 0; index < kWindowWords; ++index) {
        memory[index] = Data(random);
        reference.WriteWord(static_cast<uint16_t>(2 * index), memory[index]);
        batch.WriteWord(static_cast<uint16_t>(2 * index), memory[index]);
    }
    std::vector<std::string> failures;
    for (uint32_t opcode = 0; opcode < 0x10000 && failures.size() < 10; ++opcode) {
        const std::size_t run = opcode % runs.size();
        State state = MakeState(random, static_cast<uint16_t>(opcode));
        if (run != 0 && state.registers[4] == watched.GetValue())
            state.registers[4] ^= 2; // a run whose breakpoint holds at its start is another test
        Put(reference, static_cast<uint16_t>(opcode), state);
        Put(batch, static_cast<uint16_t>(opcode), state);

        const bool stepped = reference.Step();
        bool held = false;
        for (CBreakpoint* breakpoint : runs[run])
            held = held || breakpoint->Evaluate(reference);
        const Reason expected = !stepped ? Reason::Failed : held ? Reason::Break : Reason::Limit;
        const Reason reason = batch.RunBatch(1, sets[run], -1);

        std::string difference = Difference(reference, batch, memory);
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
