// A run's batches against Step: the same programs through Step one
// instruction at a time (with notifications on, as Step Into runs, and the
// breakpoints asked one by one after every instruction) and through RunBatch
// (notifications off, the breakpoint set) must stop at the same instruction
// for the same reason and leave the whole state the same after every batch:
// registers, memory, counters, call depth and the failure's text.
#include "tests/engine/MSP430_Fixture_test.h"

#include <algorithm>
#include <mutex>
#include <random>

#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSet.h"

namespace {

using Reason = CMSP430::BatchEnd;

// A breakpoint of its own kind: holds when a memory word has a value, read
// through the processor's accessors.
class MemoryWordBreakpoint final : public CBreakpoint {
public:
    MemoryWordBreakpoint(uint16_t address, uint16_t value) : m_address(address), m_value(value) {}
    bool Test(CMSP430& processor) override {
        uint16_t word = 0;
        processor.ReadWord(m_address, word);
        return word == m_value;
    }

private:
    uint16_t m_address;
    uint16_t m_value;
};

class BatchTest : public ::testing::Test {
protected:
    BatchTest() { m_reference.AddListener(std::make_unique<RecordingListener>(m_events)); }

    // The same words, registers and status on both processors.
    void LoadBoth(uint16_t start, const std::vector<uint16_t>& words,
                  const RegisterValues& registers, uint16_t pc) {
        for (CMSP430* cpu : {&m_reference, &m_batch}) {
            uint16_t address = start;
            for (uint16_t word : words) {
                cpu->WriteWord(address, word);
                address = static_cast<uint16_t>(address + 2);
            }
            for (const auto& [index, value] : registers)
                cpu->SetRegister(static_cast<uint16_t>(index), value);
            cpu->SetPC(pc);
        }
        m_batch.SuspendNotifications();
    }

    void Use(std::vector<CBreakpoint*> breakpoints) {
        m_breakpoints = std::move(breakpoints);
        m_set.Rebuild(m_breakpoints);
    }

    // Run control's test after every instruction, one breakpoint after another.
    Reason ReferenceRun(uint32_t budget, int targetDepth) {
        m_events.clear();
        for (uint32_t i = 0; i < budget; ++i) {
            if (!m_reference.Step())
                return Reason::Failed;
            if (m_reference.GetCallDepth() <= targetDepth)
                return Reason::Break;
            for (CBreakpoint* breakpoint : m_breakpoints)
                if (breakpoint->Evaluate(m_reference))
                    return Reason::Break;
        }
        return Reason::Limit;
    }

    // One batch of count instructions on each, then the whole state compared.
    Reason BatchOnBoth(uint32_t count, int targetDepth) {
        const Reason expected = ReferenceRun(count, targetDepth);
        const Reason reason = m_batch.RunBatch(count, m_set, targetDepth);
        EXPECT_EQ(static_cast<int>(reason), static_cast<int>(expected));
        ExpectSameState();
        if (expected == Reason::Failed) {
            EXPECT_EQ(m_batch.GetError(), m_reference.GetError());
        }
        return expected;
    }

    // Batches of random sizes from 1 to 4096 up to the budget, the state
    // compared after each: a difference that a later instruction would
    // overwrite (a flag, a register) is still seen.
    Reason RunBoth(uint32_t budget, int targetDepth) {
        while (budget > 0) {
            const uint32_t count = std::min<uint32_t>(budget, 1 + m_random() % 4096);
            const Reason reason = BatchOnBoth(count, targetDepth);
            if (reason != Reason::Limit || HasFatalFailure())
                return reason;
            budget -= count;
        }
        return Reason::Limit;
    }

    void ExpectSameState() {
        for (uint16_t index = 0; index < 16; ++index)
            ASSERT_EQ(m_batch.GetRegister(index), m_reference.GetRegister(index)) << "R" << index;
        ASSERT_EQ(m_batch.GetCycles(), m_reference.GetCycles());
        ASSERT_EQ(m_batch.GetInstructions(), m_reference.GetInstructions());
        ASSERT_EQ(m_batch.GetCallDepth(), m_reference.GetCallDepth());
        // One hold of each lock for the whole memory: the reads inside only count.
        std::lock_guard referenceHold(m_reference.GetLock());
        std::lock_guard batchHold(m_batch.GetLock());
        for (uint32_t address = 0; address < 0x10000; address += 2) {
            uint16_t expected = 0;
            uint16_t word = 0;
            m_reference.ReadWord(static_cast<uint16_t>(address), expected);
            m_batch.ReadWord(static_cast<uint16_t>(address), word);
            if (word != expected) {
                ASSERT_EQ(word, expected) << "memory at " << address;
            }
        }
        uint16_t word = 0;
        uint16_t expected = 0;
        m_reference.ReadWord(0xFFFF, expected);
        m_batch.ReadWord(0xFFFF, word);
        ASSERT_EQ(word, expected) << "the word at 0xFFFF";
    }

    std::vector<std::string> m_events;
    CMSP430 m_reference;
    CMSP430 m_batch;
    std::vector<CBreakpoint*> m_breakpoints;
    CBreakpointSet m_set;
    std::mt19937 m_random{20240611};

    // A random word that mostly runs: format I and II in every form and
    // jumps, rarely one that fails (an invalid word, a refused byte form, a
    // RETI with operand bits, a decimal add of binary values, R3 or an
    // immediate as a destination), so that a program runs for hundreds of
    // instructions, in batches of every size.
    uint16_t RunnableWord() {
        const uint32_t pick = m_random();
        const uint16_t bits = static_cast<uint16_t>(pick);
        const uint32_t kind = (pick >> 16) % 512;
        if (kind == 0)
            return static_cast<uint16_t>(bits & 0x0FFF);
        if (kind == 1)
            return static_cast<uint16_t>(0x1000 | (bits & 0x03FF));
        if (kind == 2)
            return 0x1300; // RETI
        if (kind < 100) {
            // RRC, SWPB, RRA, SXT, PUSH, CALL; only RRC, RRA and PUSH as bytes.
            const uint16_t operation = static_cast<uint16_t>((pick >> 25) % 6);
            const uint16_t byte = (operation % 2 == 0) ? (bits & 0x0040) : 0;
            uint16_t operand = bits & 0x003F;
            if (operation < 4 && (operand & 0x000F) == 3)
                operand ^= 0x0007; // R4: R3 is no destination
            if (operation < 4 && operand == 0x0030)
                operand = 0x0020; // @PC: an immediate is no destination
            return static_cast<uint16_t>(0x1000 | (operation << 7) | byte | operand);
        }
        if (kind < 180)
            return static_cast<uint16_t>(0x2000 | (bits & 0x1FFF));
        uint16_t word = static_cast<uint16_t>(bits | 0x4000);
        if ((word & 0xF000) == 0xA000 && kind % 32 != 0)
            word ^= 0x1000; // DADD rarely: most values are not decimal
        if ((word & 0x008F) == 0x0083)
            word ^= 0x0080; // R3 in register mode, not indexed
        return word;
    }
};

// Every format I operation in every addressing mode of source and
// destination, both widths, then the format II operations and the jumps;
// the program ends in an invalid word.
std::vector<uint16_t> EveryForm() {
    std::vector<uint16_t> words;
    // Sources: R5; #0 #1 #2 #4 #8 #-1 through the constant generator;
    // 2(R4); &0x0204; symbolic; @R4; @R4+; #0x1234; @SP (stack pointer).
    struct Operand {
        uint16_t bits; // register << 8, As << 4
        std::vector<uint16_t> extension;
    };
    const Operand sources[] = {
        {0x0500, {}},       {0x0300, {}},       {0x0310, {}}, {0x0320, {}},
        {0x0220, {}},       {0x0230, {}},       {0x0330, {}}, {0x0410, {2}},
        {0x0210, {0x0204}}, {0x0010, {0x0100}}, {0x0420, {}}, {0x0430, {}},
        {0x0030, {0x1234}}, {0x0120, {}},       {0x0000, {}}, {0x0200, {}},
    };
    // Destinations: R6; 4(R7); &0x0206; SR; R3 (dropped).
    struct Target {
        uint16_t bits; // Ad << 7, register
        bool extension;
        uint16_t offset;
    };
    const Target destinations[] = {
        {0x0006, false, 0}, {0x0087, true, 4},  {0x0082, true, 0x0206},
        {0x0002, false, 0}, {0x0003, false, 0},
    };
    for (uint16_t op = 0x4; op <= 0xF; ++op) {
        if (op == 0xA)
            continue; // DADD has its own program: most values are not decimal
        for (uint16_t byte : {uint16_t(0), uint16_t(0x40)})
            for (const Operand& source : sources)
                for (const Target& destination : destinations) {
                    words.push_back(
                        static_cast<uint16_t>((op << 12) | source.bits | byte | destination.bits));
                    words.insert(words.end(), source.extension.begin(), source.extension.end());
                    if (destination.extension)
                        words.push_back(destination.offset);
                    // Keep R4 and SP pointing where the operands are.
                    words.insert(words.end(), {0x4034, 0x0200, 0x4031, 0x0A00, 0x4037, 0x0300});
                }
    }
    // Format II in every mode, both widths (SWPB and SXT refuse the byte
    // form: their byte forms end the program below).
    for (uint16_t operation : {0x1000, 0x1100, 0x1080, 0x1180, 0x1200})
        for (uint16_t byte : {uint16_t(0), uint16_t(0x40)}) {
            if (byte && (operation == 0x1080 || operation == 0x1180))
                continue;
            for (uint16_t mode : {0x05, 0x14, 0x12, 0x10, 0x24, 0x22, 0x34, 0x21, 0x01}) {
                words.push_back(static_cast<uint16_t>(operation | byte | mode));
                // Symbolic: the word at 0x0300, counted from the extension word.
                const uint16_t here = static_cast<uint16_t>(0x4000 + 2 * words.size());
                if ((mode & 0x30) == 0x10)
                    words.push_back(mode == 0x12   ? 0x0204
                                    : mode == 0x10 ? static_cast<uint16_t>(0x0300 - here)
                                                   : 2);
                words.insert(words.end(), {0x4034, 0x0200, 0x4031, 0x0A00});
            }
        }
    // Branches through PC: mov #next,pc and add #0,pc.
    for (int i = 0; i < 2; ++i) {
        const uint16_t next = static_cast<uint16_t>(0x4000 + 2 * (words.size() + 2));
        words.insert(words.end(), {0x4030, next, 0x5300});
    }
    // PUSH of constants and an immediate, both widths.
    for (uint16_t push : {0x1203, 0x1213, 0x1223, 0x1233, 0x1243, 0x1273})
        words.insert(words.end(), {push, 0x4031, 0x0A00});
    words.insert(words.end(), {0x1230, 0xBEEF, 0x1270, 0xBEEF, 0x4031, 0x0A00});
    // Jumps of every condition, taken or not as the flags fall.
    for (uint16_t jump = 0x2000; jump <= 0x3C00; jump = static_cast<uint16_t>(jump + 0x0400)) {
        const uint16_t skipOne = static_cast<uint16_t>(jump | 0x0001);
        words.insert(words.end(), {0xD312, skipOne, 0x4303, 0xC312, skipOne, 0x4303});
    }
    words.push_back(0x10C5); // SWPB.B R5
    return words;
}

TEST_F(BatchTest, EveryFormGivesTheSameState) {
    LoadBoth(0x4000, EveryForm(), {{4, 0x0200}, {5, 0x8421}, {1, 0x0A00}, {7, 0x0300}}, 0x4000);
    for (CMSP430* cpu : {&m_reference, &m_batch})
        for (uint16_t address = 0x0200; address < 0x0320; address = uint16_t(address + 2))
            cpu->WriteWord(address, static_cast<uint16_t>(address * 0x9E37u));
    EXPECT_EQ(RunBoth(100000, -1), Reason::Failed);
    EXPECT_EQ(m_reference.GetError(), "Invalid use of SWPB.B");
}

TEST_F(BatchTest, DecimalAddsAndTheirRefusals) {
    // dadd r5,r6 / dadd.b r5,r6 / dadd #0x0999,0(r7) / dadd @r4+,r6 with C
    // from the program, then an operand that is not decimal.
    LoadBoth(
        0x4000,
        {0xA506, 0xA546, 0xA0B7, 0x0999, 0x0000, 0xD312, 0xA436, 0xA546, 0x4035, 0x001A, 0xA506},
        {{4, 0x0200}, {5, 0x0999}, {6, 0x0001}, {7, 0x0300}}, 0x4000);
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        cpu->WriteWord(0x0200, 0x0450);
        cpu->WriteWord(0x0300, 0x9999);
    }
    EXPECT_EQ(RunBoth(1000, -1), Reason::Failed);
    EXPECT_EQ(m_reference.GetError(), "Invalid decimally-coded value for source parameter 001A");
}

TEST_F(BatchTest, AProgramThatWritesOverItsOwnCode) {
    // Each pass stores over the instruction it executes next (a NOP becomes
    // add #2,r5) and over its own immediate, and a word at 0xFFFF.
    //   4000 mov #0x5325,&0x400A / 4006 mov r8,&0x4010 / 400A (rewritten)
    //   400C add #1,r8 / 400E mov #imm,r9 (rewritten) / 4012 mov r8,&0xFFFF
    //   4016 dec r10 / 4018 jnz 4000 / 401A word 0
    LoadBoth(0x4000,
             {0x40B2, 0x5325, 0x400A, 0x4882, 0x4010, 0x4303, 0x5318, 0x4039, 0x0000, 0x4882,
              0xFFFF, 0x831A, 0x23F3, 0x0000},
             {{10, 200}}, 0x4000);
    EXPECT_EQ(RunBoth(100000, -1), Reason::Failed);
    EXPECT_EQ(m_reference.GetRegister(5), 2 * 200);
    // An instruction whose extension word lies across 0xFFFF and 0x0000.
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        cpu->WriteByte(0xFFFE, 0x35);
        cpu->WriteByte(0xFFFF, 0x40); // mov #0x0000-word,r5 with its word at 0x0000
        cpu->WriteWord(0x0000, 0x7777);
        cpu->WriteWord(0x0002, 0x0000);
        cpu->SetPC(0xFFFE);
    }
    EXPECT_EQ(RunBoth(10, -1), Reason::Failed);
    EXPECT_EQ(m_reference.GetRegister(5), 0x7777);
    // An opcode at 0xFFFF: add #1,r5 with its high byte at 0x0000.
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        cpu->WriteByte(0xFFFF, 0x15);
        cpu->WriteWord(0x0000, 0x0053);
        cpu->WriteByte(0x0002, 0x00);
        cpu->SetPC(0xFFFF);
    }
    EXPECT_EQ(RunBoth(10, -1), Reason::Failed);
    EXPECT_EQ(m_reference.GetRegister(5), 0x7778);
}

TEST_F(BatchTest, BreakpointsOfEveryKindAndStepTargets) {
    // A loop that calls a routine; the routine counts R6 and writes it.
    //   4000 add #1,r5 / 4002 call #4100 / 4006 jmp 4000
    //   4100 add #1,r6 / 4102 mov r6,&0x0200 / 4106 ret
    LoadBoth(0x4000, {0x5315, 0x12B0, 0x4100, 0x3FFC}, {{1, 0x0A00}}, 0x4000);
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        const uint16_t routine[] = {0x5316, 0x4682, 0x0200, 0x4130};
        for (int i = 0; i < 4; ++i)
            cpu->WriteWord(static_cast<uint16_t>(0x4100 + 2 * i), routine[i]);
    }
    CBreakpointRegister atRoutine(0);
    atRoutine.SetValue(0x4102);
    CBreakpointRegister counter(5);
    counter.SetValue(700);
    CBreakpointRegister disabled(0);
    disabled.SetValue(0x4000);
    disabled.SetEnabled(false);
    MemoryWordBreakpoint written(0x0200, 900);
    CBreakpointRegister beyond(0); // a PC breakpoint the program never reaches
    beyond.SetValue(0x5000);

    Use({&disabled, &atRoutine, &beyond});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    EXPECT_EQ(m_reference.GetPC(), 0x4102);
    Use({&counter, &disabled});
    EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    EXPECT_EQ(m_reference.GetRegister(5), 700);
    Use({&written});
    EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    // Step Over at depth 0 and Step Out of the routine.
    Use({});
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth()), Reason::Break);
    Use({&atRoutine});
    EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth() - 1), Reason::Break);
    EXPECT_EQ(m_reference.GetPC(), 0x4006);
    // Step Over another instruction runs just that one; over a CALL, the
    // whole routine.
    Use({});
    EXPECT_EQ(RunBoth(1, -1), Reason::Limit);
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth()), Reason::Break);
    EXPECT_EQ(m_reference.GetPC(), 0x4002);
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth()), Reason::Break);
    EXPECT_EQ(m_reference.GetPC(), 0x4006);
}

TEST_F(BatchTest, InterruptsBetweenBatches) {
    // A main loop, an interrupt routine that counts and returns with RETI.
    LoadBoth(0x4000, {0x5315, 0x3FFE}, {{1, 0x0A00}}, 0x4000);
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        cpu->WriteWord(0xFFF2, 0x4100);
        cpu->WriteWord(0x4100, 0x5316);
        cpu->WriteWord(0x4102, 0x1300);
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(RunBoth(static_cast<uint32_t>(1 + i * 37), -1), Reason::Limit);
        EXPECT_TRUE(m_reference.GenerateInterrupt(0xFFF2));
        EXPECT_TRUE(m_batch.GenerateInterrupt(0xFFF2));
        // Out of the routine: Step Out stops at the RETI's depth.
        EXPECT_EQ(RunBoth(100, m_reference.GetCallDepth() - 1), Reason::Break);
    }
    EXPECT_EQ(m_reference.GetRegister(6), 40);
}

TEST_F(BatchTest, WithNotificationsOnABatchReportsEveryStepAsStepDoes) {
    std::vector<std::string> batchEvents;
    m_batch.AddListener(std::make_unique<RecordingListener>(batchEvents));
    m_batch.ResumeNotifications();
    LoadBoth(0x4000, EveryForm(), {{4, 0x0200}, {5, 0x8421}, {1, 0x0A00}, {7, 0x0300}}, 0x4000);
    m_batch.ResumeNotifications();
    m_events.clear();
    batchEvents.clear();
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(m_reference.Step());
    EXPECT_EQ(static_cast<int>(m_batch.RunBatch(500, m_set, -1)), static_cast<int>(Reason::Limit));
    EXPECT_EQ(batchEvents, m_events);
    ExpectSameState();
}

// Flags that only the next instructions would overwrite, seen at the stop:
// each program ends at the invalid word after it.
TEST_F(BatchTest, ShiftAndSignExtendFlagsInABatch) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        uint32_t instructions; // before the invalid word
        uint16_t r5;
        uint16_t expectedR5;
        uint16_t expectedSR;
    } const cases[] = {
        // setc / rrc r5: 0 becomes 0x8000, N and V set, C from bit 0 clear.
        {"rrc with C set", {0xD312, 0x1005, 0x0000}, 2, 0x0000, 0x8000, 0x0104},
        // The byte form: the sign bit is bit 7.
        {"rrc.b with C set", {0xD312, 0x1045, 0x0000}, 2, 0x0000, 0x0080, 0x0104},
        // sxt r5: 0x0080 becomes 0xFF80, N and C set.
        {"sxt", {0x1185, 0x0000}, 1, 0x0080, 0xFF80, 0x0005},
        // rra r5: the sign stays, C from bit 0, V cleared.
        {"rra", {0xD032, 0x0100, 0x1105, 0x0000}, 2, 0x8001, 0xC000, 0x0005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoth(0x4000, c.words, {{5, c.r5}, {2, 0}}, 0x4000);
        EXPECT_EQ(BatchOnBoth(c.instructions, -1), Reason::Limit);
        EXPECT_EQ(m_batch.GetRegister(5), c.expectedR5);
        EXPECT_EQ(m_batch.GetSR(), c.expectedSR);
        EXPECT_EQ(BatchOnBoth(1, -1), Reason::Failed);
    }
}

TEST_F(BatchTest, StepOverACallStopsAtABreakpointOnTheRoutinesEntry) {
    //   4000 call #4100 / 4004 add #1,r5 / 4006 jmp 4004
    //   4100 add #1,r6 / 4102 ret
    LoadBoth(0x4000, {0x12B0, 0x4100, 0x5315, 0x3FFE}, {{1, 0x0A00}}, 0x4000);
    for (CMSP430* cpu : {&m_reference, &m_batch}) {
        cpu->WriteWord(0x4100, 0x5316);
        cpu->WriteWord(0x4102, 0x4130);
    }
    CBreakpointRegister entry(0);
    entry.SetValue(0x4100);
    Use({&entry});
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth()), Reason::Break);
    EXPECT_EQ(m_batch.GetPC(), 0x4100);
    EXPECT_EQ(m_batch.GetCallDepth(), 1);
    // Step Out from there: the breakpoint where the run starts does not hold it.
    EXPECT_EQ(RunBoth(100000, m_reference.GetCallDepth() - 1), Reason::Break);
    EXPECT_EQ(m_batch.GetPC(), 0x4004);
    EXPECT_EQ(m_batch.GetRegister(6), 1);
}

TEST_F(BatchTest, BreakpointsOnTwoRegistersWhereOnlyTheSecondHolds) {
    //   4000 add #1,r6 / 4002 add #2,r7 / 4004 jmp 4000
    LoadBoth(0x4000, {0x5316, 0x5327, 0x3FFD}, {}, 0x4000);
    CBreakpointRegister never(5);
    never.SetValue(0x7777);
    CBreakpointRegister holds(6);
    holds.SetValue(40);
    CBreakpointRegister later(7);
    later.SetValue(1000);
    Use({&never, &holds, &later});
    EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    EXPECT_EQ(m_batch.GetRegister(6), 40);
    EXPECT_EQ(m_batch.GetPC(), 0x4002);
    // The third of three registers.
    holds.SetEnabled(false);
    Use({&never, &holds, &later});
    EXPECT_EQ(RunBoth(100000, -1), Reason::Break);
    EXPECT_EQ(m_batch.GetRegister(7), 1000);
}

// Random words through both: every kind of instruction in every form, with
// their failures, the program moving anywhere in memory and writing over it.
TEST_F(BatchTest, RandomProgramsGiveTheSameState) {
    for (int program = 0; program < 12; ++program) {
        SCOPED_TRACE(program);
        std::vector<uint16_t> memory(0x8000);
        for (uint16_t& word : memory) {
            // Mostly format I and jumps, some format II, a few invalid words.
            const uint32_t pick = m_random();
            word = static_cast<uint16_t>(pick);
            if ((pick >> 16) % 8 == 0)
                word = static_cast<uint16_t>(0x1000 | (word & 0x03FF));
            else if ((pick >> 16) % 8 == 1)
                word = static_cast<uint16_t>(0x2000 | (word & 0x1FFF));
            else if ((pick >> 16) % 64 == 2)
                word = static_cast<uint16_t>(word & 0x0FFF);
            else if ((word & 0xF000) < 0x4000)
                word = static_cast<uint16_t>(word | 0x4000);
        }
        RegisterValues registers;
        for (int index = 1; index < 16; ++index)
            registers.push_back({index, static_cast<uint16_t>(m_random())});
        LoadBoth(0x0000, memory, registers, static_cast<uint16_t>(m_random()));
        for (int run = 0; run < 25; ++run) {
            CBreakpointRegister pc(0);
            pc.SetValue(static_cast<uint16_t>(m_random() & 0xFFFE));
            CBreakpointRegister other(static_cast<uint16_t>(4 + m_random() % 12));
            other.SetValue(static_cast<uint16_t>(m_random()));
            CBreakpointRegister sameRegister(other.GetRegisterIndex());
            sameRegister.SetValue(static_cast<uint16_t>(m_random()));
            Use({&pc, &other, &sameRegister});
            const int target = run % 3 == 0 ? m_reference.GetCallDepth() - 1 : -1;
            const Reason reason = RunBoth(2000, target);
            if (HasFatalFailure())
                return;
            if (reason == Reason::Failed) {
                // Go on somewhere else.
                const uint16_t pcValue = static_cast<uint16_t>(m_random());
                m_reference.SetPC(pcValue);
                m_batch.SetPC(pcValue);
            }
            if (run % 5 == 4) {
                const uint16_t vector = static_cast<uint16_t>(0xFFE0 + 2 * (m_random() % 16));
                EXPECT_TRUE(m_reference.GenerateInterrupt(vector));
                EXPECT_TRUE(m_batch.GenerateInterrupt(vector));
            }
        }
    }
}

// Many short random programs, each run in batches of random sizes with the
// whole state compared after every batch: differences that the rest of a
// long program would overwrite cannot hide.
TEST_F(BatchTest, ManyRandomProgramsAgreeAfterEveryBatch) {
    constexpr int kPrograms = 2000;
    constexpr uint16_t kWords = 256;
    for (int program = 0; program < kPrograms; ++program) {
        SCOPED_TRACE(program);
        const uint16_t start = static_cast<uint16_t>(m_random() & 0xFFFE);
        std::vector<uint16_t> words(kWords);
        for (uint16_t& word : words)
            word = RunnableWord();
        RegisterValues registers;
        for (int index = 1; index < 16; ++index)
            registers.push_back({index, static_cast<uint16_t>(m_random())});
        LoadBoth(start, words, registers, static_cast<uint16_t>(start + 2 * (m_random() % kWords)));
        CBreakpointRegister pc(0);
        pc.SetValue(static_cast<uint16_t>(start + 2 * (m_random() % kWords)));
        CBreakpointRegister first(static_cast<uint16_t>(4 + m_random() % 12));
        first.SetValue(static_cast<uint16_t>(m_random() % 8));
        CBreakpointRegister second(static_cast<uint16_t>(4 + m_random() % 12));
        second.SetValue(static_cast<uint16_t>(m_random() % 8));
        Use({&pc, &first, &second});
        // Step Out, Step Over or Go.
        const int depth = m_reference.GetCallDepth();
        const int target = program % 4 == 0 ? depth - 1 : program % 8 == 1 ? depth : -1;
        for (int batch = 0; batch < 4; ++batch) {
            const Reason reason = BatchOnBoth(1 + m_random() % 4096, target);
            if (HasFatalFailure())
                return;
            if (reason != Reason::Limit)
                break;
        }
        if (program % 7 == 6) {
            const uint16_t vector = static_cast<uint16_t>(0xFFE0 + 2 * (m_random() % 16));
            EXPECT_TRUE(m_reference.GenerateInterrupt(vector));
            EXPECT_TRUE(m_batch.GenerateInterrupt(vector));
        }
    }
}

// One batch whose cycles pass 2^32: memory full of cmp 0x9495(r4),0x9495(r5),
// the costliest form (6 cycles), whose three words are alike, so the program
// runs on around memory for ever. The fewest instructions that pass 2^32
// cycles are over 700 million: an unoptimized build (the sanitizers' is
// one) would take minutes over them.
TEST(LongBatch, CountsEveryCycleBeyondTwoToThe32) {
#if !defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "700 million instructions take minutes without optimization or with a "
                    "sanitizer";
#endif
    CMSP430 cpu;
    for (uint32_t address = 0; address < 0x10000; address += 2)
        cpu.WriteWord(static_cast<uint16_t>(address), 0x9495);
    cpu.SetPC(0);
    cpu.SuspendNotifications();
    const MSP430Counter cycles = cpu.GetCycles();
    const MSP430Counter instructions = cpu.GetInstructions();
    const uint32_t count = 716000000; // 6 cycles each: more than 2^32
    CBreakpointSet none;
    EXPECT_EQ(static_cast<int>(cpu.RunBatch(count, none, -1)), static_cast<int>(Reason::Limit));
    EXPECT_EQ(cpu.GetCycles() - cycles, MSP430Counter{6} * count);
    EXPECT_EQ(cpu.GetInstructions() - instructions, count);
    EXPECT_EQ(cpu.GetPC(), static_cast<uint16_t>(6 * count));
}

} // namespace
