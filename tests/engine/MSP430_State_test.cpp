// Processor state, memory and register accessors, listeners and their events.
#include "tests/engine/MSP430_Fixture_test.h"

#include <thread>

#include "engine/BreakpointManager.h"

#include "platform/MessageHook.h"

namespace {

using StateTest = ProcessorTest;

// A processor straight from the fixture must have all sixteen registers at zero, both counters and
// the call depth at zero, no image and the "No error" text, and every sampled byte of memory must
// read 0xFF.
TEST_F(StateTest, NewProcessorIsBlank) {
    for (uint16_t index = 0; index < 16; ++index)
        EXPECT_EQ(Cpu().GetRegister(index), 0) << index;
    EXPECT_EQ(Cpu().GetCycles(), 0u);
    EXPECT_EQ(Cpu().GetInstructions(), 0u);
    EXPECT_EQ(Cpu().GetCallDepth(), 0);
    EXPECT_FALSE(Cpu().IsImageLoaded());
    EXPECT_EQ(Error(), "No error");
    // The index is 32-bit so the loop can end: stepping by 0x0FFF visits 0x0000, 0x0FFF, 0x1FFE
    // and so on up to 0xFFF0, seventeen samples, and the next value 0x10FEF passes 0x10000 instead
    // of wrapping as a uint16_t would.
    for (uint32_t address = 0; address < 0x10000; address += 0x0FFF) {
        uint8_t byte = 0;
        Cpu().ReadByte(static_cast<uint16_t>(address), byte);
        EXPECT_EQ(byte, 0xFF) << address;
    }
}

// Words need no alignment: the low byte sits at the lower address, so 0x34 at 0x1001 and 0x12 at
// 0x1002 read back as 0x1234, and writing 0xABCD at 0x2001 splits the same way.
TEST_F(StateTest, WordsAreLittleEndianAtAnyAddress) {
    Cpu().WriteByte(0x1001, 0x34);
    Cpu().WriteByte(0x1002, 0x12);
    EXPECT_EQ(Word(0x1001), 0x1234);
    Cpu().WriteWord(0x2001, 0xABCD);
    uint8_t low = 0, high = 0;
    Cpu().ReadByte(0x2001, low);
    Cpu().ReadByte(0x2002, high);
    EXPECT_EQ(low, 0xCD);
    EXPECT_EQ(high, 0xAB);
}

// A word at 0xFFFF puts its low byte 0xA5 there and its high byte 0x5A at 0x0000, so the address
// wraps modulo 0x10000 both when writing and when reading.
TEST_F(StateTest, WordAtTheTopWrapsToAddressZero) {
    Cpu().WriteWord(0xFFFF, 0x5AA5);
    uint8_t top = 0, bottom = 0;
    Cpu().ReadByte(0xFFFF, top);
    Cpu().ReadByte(0x0000, bottom);
    EXPECT_EQ(top, 0xA5);
    EXPECT_EQ(bottom, 0x5A);
    EXPECT_EQ(Word(0xFFFF), 0x5AA5);
}

// Events use the listener's text form, "M" address = value with b or w, and "R" index = value.
// Push moves SP from 0 to 0xFFFE before writing there, and Pop brings it back to 0000 without a
// memory event. SetC, ClearZ and FetchWord, which moves PC from F000 to F002, add nothing to the
// list.
TEST_F(StateTest, AccessorsRaiseTheirEvents) {
    Listen();
    Cpu().WriteByte(0x0200, 0x41);
    Cpu().WriteWord(0x0200, 0x1234);
    Cpu().SetRegister(3, 0x0007);
    Cpu().SetSR(0x0103);
    Cpu().SetPC(0xF000);
    Cpu().SetC();
    Cpu().ClearZ();
    Cpu().Push(0xBEEF);
    uint16_t popped = 0;
    Cpu().Pop(popped);
    uint16_t fetched = 0;
    Cpu().FetchWord(fetched);
    EXPECT_EQ(popped, 0xBEEF);
    EXPECT_EQ(Cpu().GetPC(), 0xF002);
    const std::vector<std::string> expected = {
        "M0200=0041b", "M0200=1234w", "R3=0007",     "R2=0103",
        "R0=F000",     "R1=FFFE",     "MFFFE=BEEFw", "R1=0000",
    };
    EXPECT_EQ(m_events, expected);
    EXPECT_TRUE(Cpu().GetC());
    EXPECT_FALSE(Cpu().GetZ());
}

// Each row pairs a flag's set, clear and get members, called through member pointers, with the
// mask it must change.
TEST_F(StateTest, FlagOperationsTouchOnlyTheirBit) {
    const struct {
        void (CMSP430::*set)();
        void (CMSP430::*clear)();
        bool (CMSP430::*get)() const;
        uint16_t mask;
    } flags[] = {
        {&CMSP430::SetC, &CMSP430::ClearC, &CMSP430::GetC, kC},
        {&CMSP430::SetZ, &CMSP430::ClearZ, &CMSP430::GetZ, kZ},
        {&CMSP430::SetN, &CMSP430::ClearN, &CMSP430::GetN, kN},
        {&CMSP430::SetV, &CMSP430::ClearV, &CMSP430::GetV, kV},
    };
    for (const auto& flag : flags) {
        // 0x0AA0 holds none of the four masks, so setting must give exactly 0x0AA0 | mask and
        // clearing must give exactly 0x0AA0 again.
        Cpu().SetSR(0x0AA0);
        (Cpu().*flag.set)();
        EXPECT_EQ(Cpu().GetSR(), 0x0AA0 | flag.mask);
        EXPECT_TRUE((Cpu().*flag.get)());
        (Cpu().*flag.clear)();
        EXPECT_EQ(Cpu().GetSR(), 0x0AA0 & ~flag.mask);
        EXPECT_FALSE((Cpu().*flag.get)());
    }
}

// BIS #8,SR writes R2 and then reports R2 once more at the end of its step, before the counters
// C1/1, cycles then instructions. MOV R4,R5 leaves SR alone, so its step ends with only R5, PC and
// C2/2.
TEST_F(StateTest, FlagChangeIsReportedAtTheEndOfTheNextStepOnlyWhenMade) {
    // BIS #8,SR reports SR; MOV R4,R5 does not.
    Load({0xD232, 0x4405});
    Listen();
    ASSERT_TRUE(Cpu().Step());
    ASSERT_TRUE(Cpu().Step());
    const std::vector<std::string> expected = {"R2=0008", "R0=1002", "R2=0008", "C1/1",
                                               "R5=0000", "R0=1004", "C2/2"};
    EXPECT_EQ(m_events, expected);
}

// ADD #1,R5 on 0x7FFF gives 0x8000, which sets N (0x0004) and V (0x0100), so SR becomes 0x0104.
// While suspended nothing is reported. Resume then re-announces every register but R3, in order,
// and then the counters. The memory write at 0x0200 is not repeated.
TEST_F(StateTest, SuspendedNotificationsAreReannouncedOnResume) {
    Load({0x5315}, {{5, 0x7FFF}, {15, 0x00FF}});
    Listen();
    EXPECT_TRUE(Cpu().SuspendNotifications());
    EXPECT_FALSE(Cpu().AreNotificationsEnabled());
    ASSERT_TRUE(Cpu().Step());
    Cpu().SetRegister(4, 0x0444);
    Cpu().WriteWord(0x0200, 1);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(Cpu().GetRegister(5), 0x8000);
    EXPECT_TRUE(Cpu().ResumeNotifications());
    const std::vector<std::string> expected = {
        "R0=1002",  "R1=0A00",  "R2=0104",  "R4=0444",  "R5=8000",  "R6=0000",
        "R7=0000",  "R8=0000",  "R9=0000",  "R10=0000", "R11=0000", "R12=0000",
        "R13=0000", "R14=0000", "R15=00FF", "C1/1",
    };
    EXPECT_EQ(m_events, expected);
}

TEST_F(StateTest, ListenersHearEventsInRegistrationOrder) {
    std::vector<std::string> first, second;
    Cpu().AddListener(std::make_unique<RecordingListener>(first));
    Cpu().AddListener(std::make_unique<RecordingListener>(second));
    Cpu().SetRegister(7, 0x0077);
    EXPECT_EQ(first, std::vector<std::string>{"R7=0077"});
    EXPECT_EQ(second, std::vector<std::string>{"R7=0077"});
}

// AddListener hands back a raw pointer while the processor owns the listener. RemoveListener gives
// ownership back once and then returns null. After that, only the listener still registered hears
// SetRegister, so one event is heard.
TEST_F(StateTest, RemovedListenerReturnsToItsOwnerAndRegisteredOneDiesWithTheProcessor) {
    std::vector<std::string> events;
    bool keptDestroyed = false, registeredDestroyed = false;
    CListenerMSP430* kept =
        Cpu().AddListener(std::make_unique<RecordingListener>(events, &keptDestroyed));
    Cpu().AddListener(std::make_unique<RecordingListener>(events, &registeredDestroyed));
    std::unique_ptr<CListenerMSP430> owned = Cpu().RemoveListener(kept);
    ASSERT_EQ(owned.get(), kept);
    EXPECT_EQ(Cpu().RemoveListener(kept), nullptr);
    Cpu().SetRegister(4, 1);
    EXPECT_EQ(events.size(), 1u);
    m_cpu.reset();
    EXPECT_TRUE(registeredDestroyed);
    EXPECT_FALSE(keptDestroyed);
    owned.reset();
    EXPECT_TRUE(keptDestroyed);
}

// LeaveCall at depth zero stays at zero, and each call returns the depth it leaves behind.
TEST_F(StateTest, CallDepthNeverGoesBelowZero) {
    EXPECT_EQ(Cpu().LeaveCall(), 0);
    EXPECT_EQ(Cpu().EnterCall(), 1);
    EXPECT_EQ(Cpu().EnterCall(), 2);
    EXPECT_EQ(Cpu().LeaveCall(), 1);
    EXPECT_EQ(Cpu().GetCallDepth(), 1);
}

// Index 16 is refused on both the write and the read: each shows one stop-icon critical message
// with the same caption and text, the read gives 0, and no event or error text is produced.
TEST_F(StateTest, RegisterIndexAboveFifteenIsACriticalError) {
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    Listen();
    Cpu().SetRegister(16, 0x1234);
    EXPECT_EQ(Cpu().GetRegister(16), 0);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(Error(), "No error");
    const auto messages = hook.Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& message : messages) {
        EXPECT_EQ(message.caption, "CMSP430 Critical Error");
        EXPECT_EQ(message.text,
                  "Invalid register index in CMSP430::SetRegister()\n\nContact program vendor\n");
        EXPECT_EQ(message.icon, platform::MessageIcon::Stop);
    }
}

// The lock counts nested lock calls, but a ScopedHold taken by the thread that already holds it
// adds no count. So after two locks and that hold, a single unlock still leaves the lock held and
// shuts out other threads.
TEST_F(StateTest, LockIsRecursiveAndExcludesOtherThreads) {
    CMSP430::RecursiveLock& lock = Cpu().GetLock();
    // Tries the lock from a fresh thread and releases it at once if it was taken, so the probe
    // never keeps the lock.
    auto otherThreadGetsIt = [&lock] {
        bool got = false;
        std::thread other([&] {
            got = lock.try_lock();
            if (got)
                lock.unlock();
        });
        other.join();
        return got;
    };
    lock.lock();
    lock.lock();
    {
        // A hold inside the thread's own lock neither counts nor releases it.
        CMSP430::RecursiveLock::ScopedHold hold(lock);
        EXPECT_TRUE(lock.IsHeldByCaller());
    }
    lock.unlock();
    EXPECT_TRUE(lock.IsHeldByCaller());
    EXPECT_FALSE(otherThreadGetsIt());
    lock.unlock();
    EXPECT_FALSE(lock.IsHeldByCaller());
    EXPECT_TRUE(otherThreadGetsIt());
    {
        CMSP430::RecursiveLock::ScopedHold hold(lock);
        EXPECT_FALSE(otherThreadGetsIt());
    }
    EXPECT_TRUE(otherThreadGetsIt());
}

// The runner steps as fast as it can while this thread writes R6 and reads it back under the
// processor's lock. Neither thread can then see a half-done step, and PC ends on one of the two
// instruction addresses, 0x1000 or 0x1002.
TEST_F(StateTest, EditsFromAnotherThreadLandBetweenWholeInstructions) {
    // A tight loop (ADD #1,R5 / JMP $-2) on one thread and register writes on
    // another: every write lands between two steps, and nothing races.
    Load({0x5315, 0x3FFE});
    std::atomic<bool> stop{false};
    std::thread runner([&] {
        while (!stop.load())
            (void)Cpu().Step();
    });
    for (int i = 0; i < 2000; ++i) {
        std::lock_guard lock(Cpu().GetLock());
        Cpu().SetRegister(6, static_cast<uint16_t>(i));
        EXPECT_EQ(Cpu().GetRegister(6), i);
    }
    stop = true;
    runner.join();
    const uint16_t pc = Cpu().GetPC();
    EXPECT_TRUE(pc == 0x1000 || pc == 0x1002) << pc;
}

// Go runs the loop on the run thread. Resetting the processor while that run goes on must still
// end with the registered listener destroyed.
TEST_F(StateTest, DestroyingTheProcessorStopsItsRunFirst) {
    std::vector<std::string> events;
    bool destroyed = false;
    Load({0x5315, 0x3FFE}); // ADD #1,R5 / JMP $-2
    Cpu().AddListener(std::make_unique<RecordingListener>(events, &destroyed));
    ASSERT_TRUE(Cpu().GetBreakpointManager().Go());
    while (Cpu().GetInstructions() < 1000)
        std::this_thread::yield();
    m_cpu.reset();
    EXPECT_TRUE(destroyed);
}

} // namespace
