// Breakpoints on registers other than PC stop a batch after the same
// instruction as run control's test of each breakpoint after every Step: one
// watched register, several, with a breakpoint of another kind beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSet.h"
#include "engine/MSP430.h"

namespace {

// Holds when the word at 0x0200 has a value, read through the processor.
class MemoryWordBreakpoint final : public CBreakpoint {
public:
    // Keeps the value that Test compares against the word at 0x0200, which the program writes from
    // R6 on each pass.
    explicit MemoryWordBreakpoint(uint16_t value) : m_value(value) {}
    bool Test(CMSP430& processor) override {
        uint16_t word = 0;
        processor.ReadWord(0x0200, word);
        return word == m_value;
    }

private:
    uint16_t m_value;
};

// One breakpoint for Make to build: a register index with the value that stops the run.
struct Watch {
    uint16_t index; // 16: the memory word at 0x0200
    uint16_t value;
};

// 4000 add #1,r5 / 4002 add #3,r6 / 4006 mov r6,&0x0200 / 400A mov @r4+,r9 /
// 400C push r5 / 400E rra r8 / 4010 pop r10 / 4012 cmp r5,r7 / 4014 jmp 4000
void Load(CMSP430& cpu) {
    const uint16_t words[] = {0x5315, 0x5036, 0x0003, 0x4682, 0x0200, 0x4439,
                              0x1205, 0x1108, 0x413A, 0x9507, 0x3FF5};
    uint16_t address = 0x4000;
    for (uint16_t word : words) {
        cpu.WriteWord(address, word);
        // The cast keeps the address at 16 bits.
        address = static_cast<uint16_t>(address + 2);
    }
    // SP at 0x0A00 gives PUSH and POP room; one PUSH takes it to 0x09FE.
    cpu.SetRegister(1, 0x0A00);
    // R4 starts at the program, so mov @r4+,r9 reads code and steps R4 by 2 each pass: 0x4010
    // after eight passes.
    cpu.SetRegister(4, 0x4000);
    // Nothing writes R7, so a breakpoint on 0x1234 holds from the start.
    cpu.SetRegister(7, 0x1234);
    // rra keeps the sign bit: 0x8000, 0xC000, 0xE000, then 0xF000 after three passes.
    cpu.SetRegister(8, 0x8000);
    cpu.SetPC(0x4000);
}

// Index 16 becomes a MemoryWordBreakpoint and any other index a CBreakpointRegister; the returned
// vector owns them all.
std::vector<std::unique_ptr<CBreakpoint>> Make(const std::vector<Watch>& watches) {
    std::vector<std::unique_ptr<CBreakpoint>> breakpoints;
    for (const Watch& watch : watches) {
        if (watch.index == 16) {
            breakpoints.push_back(std::make_unique<MemoryWordBreakpoint>(watch.value));
            continue;
        }
        auto breakpoint = std::make_unique<CBreakpointRegister>(watch.index);
        breakpoint->SetValue(watch.value);
        breakpoints.push_back(std::move(breakpoint));
    }
    return breakpoints;
}

// The pointers stay valid only while owned lives, so owned must outlive the set and the reference
// loop.
std::vector<CBreakpoint*> Pointers(const std::vector<std::unique_ptr<CBreakpoint>>& owned) {
    std::vector<CBreakpoint*> pointers;
    for (const auto& breakpoint : owned)
        pointers.push_back(breakpoint.get());
    return pointers;
}

TEST(BatchRegisterBreakpoints, StopAfterTheSameInstructionAsEveryStepsTest) {
    const struct {
        const char* what;
        std::vector<Watch> watches;
    } cases[] = {
        {"one register", {{5, 50}}},
        {"one register that holds from the start", {{7, 0x1234}}},
        {"the value reached by steps of three", {{6, 30}}},
        {"the second watched register holds first", {{5, 1000}, {6, 30}}},
        {"the first watched register holds first", {{6, 3000}, {5, 7}}},
        {"a register that holds from the start", {{5, 1000}, {7, 0x1234}}},
        {"two values of one register", {{6, 3000}, {6, 300}}},
        {"beside a breakpoint of another kind", {{5, 1000}, {16, 90}, {6, 3000}}},
        {"after a register that never holds", {{9, 1}, {8, 2}, {6, 60}}},
        {"a register stepped by its auto-increment", {{4, 0x4010}}},
        {"SP moved by PUSH", {{1, 0x09FE}}},
        {"a register shifted in place", {{8, 0xF000}}},
        {"a register loaded by POP", {{10, 40}}},
        {"SR as the flags leave it", {{2, 0x0001}}},
        {"SR beside another register", {{5, 1000}, {2, 0x0001}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Fresh processors for each case, so no state carries from one case to the next.
        CMSP430 reference;
        CMSP430 batch;
        Load(reference);
        Load(batch);
        reference.SuspendNotifications();
        batch.SuspendNotifications();
        const auto owned = Make(item.watches);
        const std::vector<CBreakpoint*> breakpoints = Pointers(owned);
        CBreakpointSet set;
        // The batch tests the breakpoints through the set, while the reference asks each one in
        // turn.
        set.Rebuild(breakpoints);

        bool held = false;
        // Breakpoints are tested only after a Step, so one that holds from the start still stops
        // after the first instruction; once one holds, the || skips the rest and the loop ends.
        for (int step = 0; step < 100000 && !held; ++step) {
            ASSERT_TRUE(reference.Step());
            for (CBreakpoint* breakpoint : breakpoints)
                held = held || breakpoint->Evaluate(reference);
        }
        ASSERT_TRUE(held);
        // A target depth of -1, as every Go test in the batch tests passes for a run with no Step
        // Over or Step Out.
        EXPECT_EQ(static_cast<int>(batch.RunBatch(100000, set, -1)),
                  static_cast<int>(CMSP430::BatchEnd::Break));
        // Equal instruction and cycle counts show the batch stopped after the same instruction as
        // the reference.
        EXPECT_EQ(batch.GetInstructions(), reference.GetInstructions());
        EXPECT_EQ(batch.GetCycles(), reference.GetCycles());
        for (uint16_t index = 0; index < 16; ++index)
            EXPECT_EQ(batch.GetRegister(index), reference.GetRegister(index)) << "R" << index;
    }
}

} // namespace
