/*
 * Checks how CBreakpointManager runs a CMSP430 program, from the commands on the calling thread to
 * the breakpoints tested on its run thread. Step Into executes one instruction directly. Go, Step
 * Over and Step Out start a run that posts WM_RUN_NOTIFY with RUN_STARTED, one outcome (stopped,
 * break or error) and RUN_FINISHED. The code is in the low word of wParam and the manager's
 * address in lParam. Further tests drive commands, breakpoint changes and notification targets
 * from several threads at once, and check how CFrameListenerMSP430 packs processor events into
 * posted messages.
 */
#include "engine/ArrayProjectSourceFile.h"
#include "engine/BreakpointManager.h"
#include "engine/BreakpointRegister.h"
#include "engine/BreakpointSourceLine.h"
#include "engine/DebugInfo.h"
#include "engine/FrameListenerMSP430.h"
#include "engine/MSP430.h"
#include "platform/ManualResetEvent.h"
#include "platform/WindowMessages.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::MessageQueue;
using platform::PostedMessage;

// A main loop that counts R5 up for ever, with a subroutine that counts R6.
//   F000  mov #0x0A00,SP     4031 0A00
//   F004  call #F010         12B0 F010
//   F008  add #1,R5          5315
//   F00A  jmp F008           3FFE
//   F010  add #1,R6          5316
//   F012  ret                4130
//   F014  (word 0: not an instruction)
constexpr uint16_t kStart = 0xF000;
// Addresses from the listing above: after the four-byte mov, after the four-byte call, the
// routine's entry, and the zero word that no run may execute.
constexpr uint16_t kAfterSetup = 0xF004;
constexpr uint16_t kAfterCall = 0xF008;
constexpr uint16_t kSubroutine = 0xF010;
constexpr uint16_t kInvalid = 0xF014;

// Each test starts with the program in memory, PC at kStart and run posts going to m_queue; SP is
// left for the first mov to set.
class RunControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The word after 0x12B0 is the call's immediate target, kSubroutine.
        Place(kStart, {0x4031, 0x0A00, 0x12B0, kSubroutine, 0x5315, 0x3FFE});
        Place(kSubroutine, {0x5316, 0x4130, 0x0000});
        m_processor.SetRegister(0, kStart);
        m_manager.SetNotify(m_queue.Target(), msg::WM_RUN_NOTIFY);
    }
    // Writes consecutive words two bytes apart; the uint16_t sum wraps past 0xFFFF.
    void Place(uint16_t address, std::initializer_list<uint16_t> words) {
        for (uint16_t word : words) {
            ASSERT_TRUE(m_processor.WriteWord(address, word));
            address = uint16_t(address + 2);
        }
    }
    // Waits for the run's posts up to RUN_FINISHED and gives their codes.
    std::vector<uint16_t> RunCodes() {
        std::vector<uint16_t> codes;
        PostedMessage message;
        // A pop that times out ends the loop, so a run that never finishes returns the codes
        // gathered so far instead of hanging the test.
        while (m_queue.Pop(message, 10000)) {
            EXPECT_EQ(message.message, msg::WM_RUN_NOTIFY);
            EXPECT_EQ(message.lParam, reinterpret_cast<intptr_t>(&m_manager));
            codes.push_back(msg::LowWord(message.wParam));
            if (codes.back() == msg::RUN_FINISHED)
                break;
        }
        return codes;
    }
    // Used when a test does not care about the codes: drains them up to RUN_FINISHED, and Stop
    // then joins the thread that has already ended.
    void WaitUntilIdle() {
        RunCodes();
        m_manager.Stop(); // joins the ended thread
        EXPECT_FALSE(m_manager.IsRunning());
    }
    // The tests below show that the run's failure text is given out by one read only and that a
    // later read gives "".
    std::string ManagerError() {
        std::string text;
        text = m_manager.GetError();
        return text;
    }

    CMSP430 m_processor;
    CBreakpointManager m_manager{m_processor};
    MessageQueue m_queue;
};

// Every run posts RUN_STARTED first and RUN_FINISHED last, with exactly one outcome code between
// them.
const std::vector<uint16_t> kStopped = {msg::RUN_STARTED, msg::RUN_STOPPED, msg::RUN_FINISHED};
const std::vector<uint16_t> kBreak = {msg::RUN_STARTED, msg::RUN_BREAK, msg::RUN_FINISHED};
const std::vector<uint16_t> kError = {msg::RUN_STARTED, msg::RUN_ERROR, msg::RUN_FINISHED};

} // namespace

// The busy wait on R5 proves the run thread has executed the loop. While it runs, each of the four
// commands is refused with its own text naming the command. Stop returns true, leaves the manager
// idle and lets the stopped sequence be posted.
TEST_F(RunControlTest, GoRunsUntilStopAndRefusesASecondStart) {
    ASSERT_TRUE(m_manager.Go());
    EXPECT_TRUE(m_manager.IsRunning());
    while (m_processor.GetRegister(5) == 0) {
    }
    EXPECT_FALSE(m_manager.Go());
    EXPECT_EQ(ManagerError(), "Cannot execute 'Go' while already running");
    EXPECT_FALSE(m_manager.StepInto());
    EXPECT_EQ(ManagerError(), "Cannot execute 'Step Into' while already running");
    EXPECT_FALSE(m_manager.StepOver());
    EXPECT_EQ(ManagerError(), "Cannot execute 'Step Over' while already running");
    EXPECT_FALSE(m_manager.StepOut());
    EXPECT_EQ(ManagerError(), "Cannot execute 'Step Out' while already running");
    EXPECT_TRUE(m_manager.Stop());
    EXPECT_FALSE(m_manager.IsRunning());
    EXPECT_EQ(RunCodes(), kStopped);
}

// Stop with no run still succeeds, and no notification is posted.
TEST_F(RunControlTest, StopWhenIdlePostsNothing) {
    EXPECT_TRUE(m_manager.Stop());
    PostedMessage message;
    EXPECT_FALSE(m_queue.Pop(message, 50));
}

// Step Into executes the mov on the calling thread, so SP is 0x0A00 and PC has moved four bytes at
// once, with no run posts.
TEST_F(RunControlTest, StepIntoRunsOneInstructionOnTheCallingThreadWithoutPosts) {
    ASSERT_TRUE(m_manager.StepInto());
    EXPECT_EQ(m_processor.GetPC(), kAfterSetup);
    EXPECT_EQ(m_processor.GetRegister(1), 0x0A00);
    PostedMessage message;
    EXPECT_FALSE(m_queue.Pop(message, 50));
}

// With PC on the call, Step Over runs the call and the routine on the run thread until the return
// to F008, so R6 is 1 and the depth is 0 again, and it ends as a break.
TEST_F(RunControlTest, StepOverACallStopsAfterTheRoutineReturns) {
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepOver());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), kAfterCall);
    EXPECT_EQ(m_processor.GetRegister(6), 1);
    EXPECT_EQ(m_processor.GetCallDepth(), 0);

    // On any other instruction Step Over executes just that one.
    ASSERT_TRUE(m_manager.StepOver());
    WaitUntilIdle();
    EXPECT_EQ(m_processor.GetPC(), 0xF00A);
    EXPECT_EQ(m_processor.GetRegister(5), 1);
}

// A PC breakpoint (register 0) on the entry ends the Step Over inside the routine at depth 1,
// before its add executes, so R6 is still 0.
TEST_F(RunControlTest, StepOverACallBreaksAtABreakpointOnTheRoutinesEntry) {
    CBreakpointRegister entry(0);
    entry.SetValue(kSubroutine);
    m_manager.AddBreakpoint(entry);
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepOver());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), kSubroutine);
    EXPECT_EQ(m_processor.GetCallDepth(), 1);
    EXPECT_EQ(m_processor.GetRegister(6), 0);
}

// Two steps reach the routine at depth 1, and Step Out runs until the return brings PC back to
// F008 at depth 0.
TEST_F(RunControlTest, StepOutLeavesTheSubroutine) {
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepInto()); // into the call
    ASSERT_EQ(m_processor.GetPC(), kSubroutine);
    ASSERT_EQ(m_processor.GetCallDepth(), 1);
    ASSERT_TRUE(m_manager.StepOut());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), kAfterCall);
    EXPECT_EQ(m_processor.GetCallDepth(), 0);
}

// Four steps run mov, call, add and ret, leaving depth 0. Step Out then has no frame to leave and
// runs until stopped, so after RUN_STARTED only STOPPED and FINISHED follow.
TEST_F(RunControlTest, StepOutAtDepthZeroRunsLikeGo) {
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepInto()); // add in the routine
    ASSERT_TRUE(m_manager.StepInto()); // ret: depth 0 again
    ASSERT_EQ(m_processor.GetCallDepth(), 0);
    ASSERT_TRUE(m_manager.StepOut());
    PostedMessage started;
    ASSERT_TRUE(m_queue.Pop(started, 5000));
    EXPECT_TRUE(m_manager.IsRunning());
    m_manager.Stop();
    EXPECT_EQ(RunCodes(), (std::vector<uint16_t>{msg::RUN_STOPPED, msg::RUN_FINISHED}));
}

// An owned breakpoint on R5 equal to 3 ends the run when the loop counts R5 to 3. After it is
// disabled through the kept raw pointer, R5 passes 3 and reaches 10 with no break.
TEST_F(RunControlTest, EnabledRegisterBreakpointStopsTheRunDisabledOneDoesNot) {
    auto counter = std::make_unique<CBreakpointRegister>(5);
    counter->SetValue(3);
    CBreakpointRegister* breakpoint = counter.get();
    EXPECT_EQ(m_manager.AddBreakpoint(std::move(counter)), 0);
    ASSERT_TRUE(m_manager.Go());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetRegister(5), 3);

    breakpoint->SetEnabled(false);
    m_processor.SetRegister(5, 0);
    ASSERT_TRUE(m_manager.Go());
    PostedMessage started;
    ASSERT_TRUE(m_queue.Pop(started, 5000));
    while (m_processor.GetRegister(5) < 10) {
    }
    m_manager.Stop();
    EXPECT_EQ(RunCodes(), (std::vector<uint16_t>{msg::RUN_STOPPED, msg::RUN_FINISHED}));
}

// With PC already at F008, the run first executes the add (R5 becomes 1) and the jump, and breaks
// only when PC comes back to F008.
TEST_F(RunControlTest, BreakpointsHoldOnlyAfterAnInstruction) {
    // PC already sits on the breakpoint: the run still executes the loop once.
    CBreakpointRegister atLoop(0);
    atLoop.SetValue(kAfterCall);
    m_manager.AddBreakpoint(atLoop);
    m_processor.SetRegister(0, kAfterCall);
    ASSERT_TRUE(m_manager.Go());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetRegister(5), 1);
}

// The zero word at F014 ends the run with RUN_ERROR. Its text is not "No error" and can be read
// only once, and Step Into at the same address fails with that same text.
TEST_F(RunControlTest, InvalidInstructionEndsTheRunWithItsText) {
    m_processor.SetRegister(0, kInvalid);
    ASSERT_TRUE(m_manager.Go());
    EXPECT_EQ(RunCodes(), kError);
    m_manager.Stop();
    const std::string first = ManagerError();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, "No error");
    EXPECT_EQ(ManagerError(), "");

    // Step Into reports the same failure directly.
    m_processor.SetRegister(0, kInvalid);
    EXPECT_FALSE(m_manager.StepInto());
    EXPECT_EQ(ManagerError(), first);
}

// A frame listener sees Step Into's own posts, then nothing during the Step Over run until the run
// ends and notifications are resumed.
TEST_F(RunControlTest, NotificationsAreSuspendedDuringARunAndReannouncedAtItsEnd) {
    platform::MessageQueue frame;
    CListenerMSP430* listener =
        m_processor.AddListener(std::make_unique<CFrameListenerMSP430>(frame.Target()));
    ASSERT_TRUE(m_manager.StepInto());
    ASSERT_TRUE(m_manager.StepOver());
    RunCodes();
    m_manager.Stop();
    EXPECT_TRUE(m_processor.AreNotificationsEnabled());

    // The step into posted its own events; the run posted nothing until its end,
    // then every register but R3 in order and the counters.
    std::vector<PostedMessage> posts;
    PostedMessage message;
    while (frame.Pop(message, 200))
        posts.push_back(std::move(message));
    ASSERT_GE(posts.size(), 16u);
    // The last sixteen posts are the resume: fifteen register posts, R3 left out, and one counters
    // post. The first carries PC 0xF008, and the last carries the instruction count in lParam.
    const std::size_t first = posts.size() - 16;
    const uint16_t expectedRegisters[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(posts[first + i].message, msg::WM_REGISTER_CHANGED);
        EXPECT_EQ(posts[first + i].wParam, expectedRegisters[i]);
    }
    EXPECT_EQ(posts[first].lParam, kAfterCall);
    EXPECT_EQ(posts.back().message, msg::WM_COUNTERS_CHANGED);
    EXPECT_EQ(posts.back().lParam, int64_t(m_processor.GetInstructions()));
    m_processor.RemoveListener(listener);
}

// A manager given no notification target still runs its Step Over, but m_queue, which only the
// fixture's manager posts to, stays empty.
TEST_F(RunControlTest, RunsPostNothingWithoutANotificationTarget) {
    CBreakpointManager silent(m_processor);
    ASSERT_TRUE(silent.StepOver());
    // Nothing to wait on but the run itself.
    while (silent.IsRunning()) {
    }
    silent.Stop();
    PostedMessage message;
    EXPECT_FALSE(m_queue.Pop(message, 50));
}

// Without debug information SetLocation fails, leaves the breakpoint disabled and gives this text.
TEST_F(RunControlTest, SourceLineBreakpointNeedsDebugInformation) {
    CBreakpointSourceLine cursor;
    EXPECT_FALSE(cursor.SetLocation(nullptr, "/p/main.asm", 3));
    EXPECT_FALSE(cursor.IsEnabled());
    std::string text;
    text = cursor.GetError();
    EXPECT_EQ(text, "No debugging info, rebuild required");
}

TEST_F(RunControlTest, RunToCursorStopsAtTheFirstCodeAtOrAfterTheLine) {
    testsupport::TemporaryFolder folder;
    const std::string main = folder.Path() + "/main.asm";
    folder.WriteFile("main.dbg", "[TextFile]\r\nText=main.txt\r\n"
                                 "[SourceFiles]\r\nFileCount=1\r\nFile1=main.asm\r\n"
                                 "[Registers]\r\n[TypedLabels]\r\n[Dependencies]\r\n"
                                 "[LineNumbers]\r\nF000,1,2\r\nF004,1,3\r\nF008,1,5\r\n"
                                 "F00A,1,6\r\nF010,1,9\r\nF012,1,10\r\n");
    CArrayProjectSourceFile files;
    files.Add(std::make_unique<CProjectSourceFile>("main.asm", main));
    CDebugInfo info(&files);
    std::string error;
    ASSERT_TRUE(info.Load(folder.Path(), "main.dbg")) << info.GetError();

    // The main frame keeps its run-to-cursor breakpoint and adds it once.
    CBreakpointSourceLine cursor;
    cursor.SetEnabled(false);
    m_manager.AddBreakpoint(cursor);
    // A breakpoint added by reference stays with the caller; only one passed as unique_ptr is
    // owned by the manager.
    EXPECT_FALSE(cursor.IsOwnedByManager());
    ASSERT_TRUE(cursor.SetLocation(&info, main, 8)); // no code on lines 7, 8: line 9
    EXPECT_EQ(cursor.GetValue(), kSubroutine);
    ASSERT_TRUE(m_manager.Go());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), kSubroutine);

    EXPECT_FALSE(cursor.SetLocation(&info, main, 11));
    EXPECT_FALSE(cursor.IsEnabled());
    error = cursor.GetError();
    EXPECT_EQ(error, "Could not find debug info for line 11 in " + main);
    files.ReleaseLabels();
}

// A window that holds the run thread inside its post of one run code until
// the test lets it go, so that the test can act at that point of the run.
class GateWindow final : public platform::MessageReceiver {
public:
    explicit GateWindow(uint16_t gateCode) : m_gateCode(gateCode) {}
    // Runs on the run thread. It records each code under the mutex, and on the gate code it
    // signals the test and then blocks until Open, which holds the run in the middle of its post.
    void ReceivePosted(PostedMessage message) override {
        const uint16_t code = msg::LowWord(message.wParam);
        {
            std::lock_guard lock(m_mutex);
            m_codes.push_back(code);
        }
        if (code == m_gateCode) {
            m_reached.Set();
            m_open.Wait();
        }
        if (code == msg::RUN_FINISHED)
            m_finished.Set();
    }
    platform::PostTarget Target() const { return m_endpoint.Target(); }
    bool WaitUntilReached() { return m_reached.WaitFor(std::chrono::seconds(10)); }
    void Open() { m_open.Set(); }
    bool WaitUntilFinished() { return m_finished.WaitFor(std::chrono::seconds(10)); }
    std::vector<uint16_t> Codes() {
        std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    const uint16_t m_gateCode;
    platform::ManualResetEvent m_reached, m_open, m_finished;
    std::mutex m_mutex;
    std::vector<uint16_t> m_codes;
    platform::PostEndpoint m_endpoint{*this}; // last: closed first
};

// The refusal's text and the run's failure text are kept apart. A refused Go during the blocked
// RUN_ERROR post gives its own message, and once the run finishes the failure text is still there,
// readable once.
TEST_F(RunControlTest, ARefusalAndTheRunsFailureKeepTheirOwnTexts) {
    // The run has failed and posts RUN_ERROR; before the window reads the
    // failure, a Go is refused and its text read. The failure still waits.
    GateWindow window(msg::RUN_ERROR);
    m_manager.SetNotify(window.Target(), msg::WM_RUN_NOTIFY);
    m_processor.SetRegister(0, kInvalid);
    ASSERT_TRUE(m_manager.Go());
    ASSERT_TRUE(window.WaitUntilReached());
    EXPECT_FALSE(m_manager.Go());
    EXPECT_EQ(ManagerError(), "Cannot execute 'Go' while already running");
    window.Open();
    ASSERT_TRUE(window.WaitUntilFinished());
    m_manager.Stop();
    EXPECT_EQ(window.Codes(), kError);
    EXPECT_EQ(ManagerError(), "Invalid instruction 0000 at F014");
    EXPECT_EQ(ManagerError(), "");
}

TEST_F(RunControlTest, CommandsAndErrorReadsDuringARunThatFailsAreSafe) {
    // 200 turns of a countdown, then a word that is no instruction.
    Place(0xF100, {0x4037, 0x00C8, 0x8317, 0x23FE, 0x0000});
    for (int turn = 0; turn < 20; ++turn) {
        m_processor.SetRegister(0, 0xF100);
        ASSERT_TRUE(m_manager.Go());
        // Go may succeed here once the earlier run has ended, and the error text read meanwhile
        // may be the refusal, the run's failure or empty.
        while (m_manager.IsRunning()) {
            if (m_manager.Go())
                break; // the run ended just now and another began
            const std::string text = ManagerError();
            EXPECT_TRUE(text == "Cannot execute 'Go' while already running" ||
                        text.rfind("Invalid instruction", 0) == 0 || text.empty())
                << text;
        }
        m_manager.Stop();
        (void)ManagerError();
        PostedMessage message;
        // Drains the posts with a zero wait so the turns do not pile up codes for later ones.
        while (m_queue.Pop(message, 0)) {
        }
    }
}

// The target flips two thousand times during the run. Since the posts are then split between the
// two queues, the codes are sorted before the comparison, which checks each of the three codes
// arrived exactly once.
TEST_F(RunControlTest, TheNotificationTargetMayChangeWhileARunGoes) {
    MessageQueue other;
    ASSERT_TRUE(m_manager.Go());
    for (int i = 0; i < 2000; ++i)
        m_manager.SetNotify((i % 2) != 0 ? m_queue.Target() : other.Target(), msg::WM_RUN_NOTIFY);
    m_manager.Stop();
    // Each post went to one of the two windows, none was lost or doubled.
    std::vector<uint16_t> codes;
    PostedMessage message;
    for (MessageQueue* queue : {&m_queue, &other})
        while (queue->Pop(message, 0))
            codes.push_back(msg::LowWord(message.wParam));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, kStopped);
}

// Breakpoints on R13, which the program never changes from 0, never hold. An owned one removed
// comes back non-null, and a kept one removed returns null. After each round the list is empty
// again and the run goes on.
TEST_F(RunControlTest, BreakpointsChangedWhileARunGoes) {
    ASSERT_TRUE(m_manager.Go());
    PostedMessage started;
    ASSERT_TRUE(m_queue.Pop(started, 5000));
    // Breakpoints that never hold come and go, and are switched, under the run.
    CBreakpointRegister kept(13);
    kept.SetValue(0x1234);
    for (int i = 0; i < 300; ++i) {
        auto owned = std::make_unique<CBreakpointRegister>(13);
        owned->SetValue(uint16_t(0x2000 + i));
        CBreakpoint* added = owned.get();
        ASSERT_GE(m_manager.AddBreakpoint(std::move(owned)), 0);
        m_manager.AddBreakpoint(kept);
        added->SetEnabled(false);
        kept.SetEnabled(i % 2 == 0);
        EXPECT_NE(m_manager.RemoveBreakpoint(*added), nullptr);
        EXPECT_EQ(m_manager.RemoveBreakpoint(kept), nullptr);
    }
    EXPECT_EQ(m_manager.GetBreakpointCount(), 0u);
    EXPECT_TRUE(m_manager.IsRunning());
    // One that holds ends the run where it says.
    auto atJump = std::make_unique<CBreakpointRegister>(0);
    atJump->SetValue(0xF00A);
    m_manager.AddBreakpoint(std::move(atJump));
    EXPECT_EQ(RunCodes(), (std::vector<uint16_t>{msg::RUN_BREAK, msg::RUN_FINISHED}));
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), 0xF00A);
}

// Adding the same kept breakpoint twice gives index 0 both times. Destroying it without removal
// takes it out of the list, so the next Go runs until stopped.
TEST_F(RunControlTest, AKeptBreakpointMayBeRemovedOrDestroyedAfterAStop) {
    {
        CBreakpointRegister cursor(0);
        cursor.SetValue(kAfterCall);
        EXPECT_EQ(m_manager.AddBreakpoint(cursor), 0);
        EXPECT_EQ(m_manager.AddBreakpoint(cursor), 0) << "added once";
        ASSERT_TRUE(m_manager.Go());
        EXPECT_EQ(RunCodes(), kBreak);
        m_manager.Stop();
    } // destroyed without being removed: it leaves the list
    EXPECT_EQ(m_manager.GetBreakpointCount(), 0u);
    ASSERT_TRUE(m_manager.Go());
    PostedMessage started;
    ASSERT_TRUE(m_queue.Pop(started, 5000));
    m_manager.Stop();
    EXPECT_EQ(RunCodes(), (std::vector<uint16_t>{msg::RUN_STOPPED, msg::RUN_FINISHED}));

    // Removing hands an owned breakpoint back and a kept one stays with its owner.
    CBreakpointRegister kept(0);
    auto owned = std::make_unique<CBreakpointRegister>(5);
    const CBreakpoint* ownedAddress = owned.get();
    m_manager.AddBreakpoint(kept);
    m_manager.AddBreakpoint(std::move(owned));
    // Index 1 is the owned breakpoint added after the kept one, and index 2 is past the end.
    EXPECT_EQ(m_manager.GetBreakpoint(1), ownedAddress);
    EXPECT_EQ(m_manager.GetBreakpoint(2), nullptr);
    EXPECT_EQ(m_manager.RemoveBreakpoint(kept), nullptr);
    EXPECT_EQ(m_manager.RemoveBreakpoint(*ownedAddress).get(), ownedAddress);
    EXPECT_EQ(m_manager.GetBreakpointCount(), 0u);

    // A kept breakpoint may outlive its manager.
    auto shortLived = std::make_unique<CBreakpointManager>(m_processor);
    shortLived->AddBreakpoint(kept);
    shortLived.reset();
    kept.SetEnabled(false);
    EXPECT_FALSE(kept.IsEnabled());
}

// Sees, as each run code is posted on the run thread, whether the manager
// still calls itself running.
class RunningProbe final : public platform::MessageReceiver {
public:
    explicit RunningProbe(const CBreakpointManager& manager) : m_manager(manager) {}
    // Runs on the run thread and records IsRunning at the moment RUN_FINISHED is posted.
    void ReceivePosted(PostedMessage message) override {
        if (msg::LowWord(message.wParam) == msg::RUN_FINISHED) {
            runningAtFinish = m_manager.IsRunning();
            m_finished.Set();
        }
    }
    platform::PostTarget Target() const { return m_endpoint.Target(); }
    bool WaitUntilFinished() { return m_finished.WaitFor(std::chrono::seconds(10)); }
    std::atomic<bool> runningAtFinish{true};

private:
    const CBreakpointManager& m_manager;
    platform::ManualResetEvent m_finished;
    platform::PostEndpoint m_endpoint{*this}; // last: closed first
};

// Whether the run ends by a break (Step Over on the mov) or by Stop, the manager must already be
// idle when RUN_FINISHED is posted.
TEST_F(RunControlTest, RunFinishedFindsTheManagerIdle) {
    // A window that updates its commands on RUN_FINISHED must see them free.
    RunningProbe window(m_manager);
    m_manager.SetNotify(window.Target(), msg::WM_RUN_NOTIFY);
    for (const bool viaBreak : {true, false}) {
        window.runningAtFinish = true;
        if (viaBreak)
            ASSERT_TRUE(m_manager.StepOver()); // one instruction, then RUN_BREAK
        else
            ASSERT_TRUE(m_manager.Go());
        if (!viaBreak)
            m_manager.Stop();
        ASSERT_TRUE(window.WaitUntilFinished());
        m_manager.Stop();
        EXPECT_FALSE(window.runningAtFinish) << (viaBreak ? "after a break" : "after a stop");
    }
}

// Four threads, this one included, each issue 250 commands, each followed by Stop, with the seed
// shifting which command comes when. Step Into posts nothing, so the queue must show RUN_STARTED
// and RUN_FINISHED strictly alternating, with the open count going 0, 1, 0.
TEST_F(RunControlTest, CommandsFromSeveralThreadsTakeTurns) {
    // The user-interface thread alone commands; other commanding threads
    // must still find every command whole, never a torn run thread.
    const auto command = [this](int seed) {
        for (int i = 0; i < 250; ++i) {
            switch ((i + seed) % 8) {
            case 0:
                (void)m_manager.StepOver();
                break;
            case 1:
                (void)m_manager.StepInto();
                break;
            default:
                (void)m_manager.Go();
                break;
            }
            m_manager.Stop();
        }
    };
    std::vector<std::thread> others;
    for (int seed = 1; seed < 4; ++seed)
        others.emplace_back(command, seed);
    command(0);
    for (std::thread& other : others)
        other.join();
    m_manager.Stop();
    EXPECT_FALSE(m_manager.IsRunning());
    // Every run that began also ended, in order.
    PostedMessage message;
    int open = 0;
    while (m_queue.Pop(message, 0)) {
        const uint16_t code = msg::LowWord(message.wParam);
        if (code == msg::RUN_STARTED) {
            EXPECT_EQ(open++, 0);
        } else if (code == msg::RUN_FINISHED) {
            EXPECT_EQ(--open, 0);
        }
    }
    EXPECT_EQ(open, 0);
}

// One thread toggles and moves two kept breakpoints while this thread adds kept register and
// source-line breakpoints that are destroyed at the end of each loop turn without being removed.
TEST_F(RunControlTest, BreakpointsDestroyedWhileAnotherThreadChangesOthers) {
    // The caller keeps these; one thread switches and moves them while the
    // other destroys breakpoints of its own without removing them first.
    CBreakpointRegister toggled(13);
    CBreakpointRegister moved(0);
    m_manager.AddBreakpoint(toggled);
    m_manager.AddBreakpoint(moved);
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (uint16_t i = 0; !done.load(); ++i) {
            toggled.SetEnabled((i & 1) != 0);
            moved.SetValue(static_cast<uint16_t>(0x8000 | i));
        }
    });
    for (int i = 0; i < 2000; ++i) {
        CBreakpointRegister kept(static_cast<uint16_t>(4 + i % 12));
        kept.SetValue(static_cast<uint16_t>(i));
        m_manager.AddBreakpoint(kept);
        if (i % 2 == 0) {
            CBreakpointSourceLine line;
            m_manager.AddBreakpoint(line);
        }
    } // each destroyed while the changer may rebuild the manager's set
    done = true;
    changer.join();
    // Only the two breakpoints kept outside the loop remain. With the PC one moved to F008 and the
    // R13 one disabled, a run breaks at F008.
    EXPECT_EQ(m_manager.GetBreakpointCount(), 2u);
    // The set holds what is left: the moved PC breakpoint ends a run there.
    moved.SetValue(kAfterCall);
    toggled.SetEnabled(false);
    ASSERT_TRUE(m_manager.Go());
    EXPECT_EQ(RunCodes(), kBreak);
    m_manager.Stop();
    EXPECT_EQ(m_processor.GetPC(), kAfterCall);
}

// Counters are 64-bit: cycles of 2^32 + 5 travel in wParam and the largest instruction count in
// lParam, cast back unchanged.
TEST(FrameListener, CountersTravelWholeBeyond32Bits) {
    MessageQueue window;
    CFrameListenerMSP430 listener(window.Target());
    const MSP430Counter cycles = (MSP430Counter{1} << 32) + 5;
    const MSP430Counter instructions = std::numeric_limits<MSP430Counter>::max();
    listener.OnCountersChanged(cycles, instructions);
    PostedMessage message;
    ASSERT_TRUE(window.Pop(message, 1000));
    EXPECT_EQ(message.message, msg::WM_COUNTERS_CHANGED);
    EXPECT_EQ(message.wParam, cycles);
    EXPECT_EQ(static_cast<MSP430Counter>(message.lParam), instructions);
}

// A memory change puts the address in wParam and the value in lParam, with bit 16 set for a byte,
// so 0x41 gives 0x00010041. A memory use puts the value in the high half, 0xBEEF0000. OnReserved
// posts nothing, so only five messages arrive.
TEST(FrameListener, PostsEventsWithTheirParameters) {
    MessageQueue window;
    CFrameListenerMSP430 listener(window.Target());
    listener.OnMemoryChanged(0x0200, 0x41, true);
    listener.OnMemoryChanged(0x0200, 0x1234, false);
    listener.OnRegisterChanged(2, 0x0103);
    listener.OnCountersChanged(1000, 250);
    listener.OnMemoryUsed(0x0300, 0xBEEF);
    listener.OnReserved(7);
    struct Expected {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
    } const expected[] = {
        {msg::WM_MEMORY_CHANGED, 0x0200, 0x00010041},
        {msg::WM_MEMORY_CHANGED, 0x0200, 0x00001234},
        {msg::WM_REGISTER_CHANGED, 2, 0x0103},
        {msg::WM_COUNTERS_CHANGED, 1000, 250},
        {msg::WM_MEMORY_USED, 0x0300, int64_t(0xBEEF0000)},
    };
    for (const Expected& e : expected) {
        PostedMessage message;
        ASSERT_TRUE(window.Pop(message, 1000));
        EXPECT_EQ(message.message, e.message);
        EXPECT_EQ(message.wParam, e.wParam);
        EXPECT_EQ(message.lParam, e.lParam);
    }
    PostedMessage none;
    EXPECT_FALSE(window.TryPop(none));
}

TEST(FrameListener, TwoWindowsReceiveEveryEventInRegistrationOrder) {
    CMSP430 processor;
    MessageQueue frame, panel;
    std::vector<int> order;
    CListenerMSP430* first =
        processor.AddListener(std::make_unique<CFrameListenerMSP430>(frame.Target()));
    CListenerMSP430* second =
        processor.AddListener(std::make_unique<CFrameListenerMSP430>(panel.Target()));
    processor.SetRegister(7, 0x55AA);
    ASSERT_TRUE(processor.WriteByte(0x0200, 0x41));
    // Each window gets the register change first and then the byte write, in the order the
    // processor raised them.
    for (MessageQueue* queue : {&frame, &panel}) {
        PostedMessage message;
        ASSERT_TRUE(queue->Pop(message, 1000));
        EXPECT_EQ(message.message, msg::WM_REGISTER_CHANGED);
        EXPECT_EQ(message.wParam, 7u);
        EXPECT_EQ(message.lParam, 0x55AA);
        ASSERT_TRUE(queue->Pop(message, 1000));
        EXPECT_EQ(message.message, msg::WM_MEMORY_CHANGED);
        EXPECT_EQ(message.lParam, 0x00010041);
    }
    // The unique_ptr returned by RemoveListener is discarded here, which destroys the first
    // listener.
    processor.RemoveListener(first);
    // The second stays registered and goes with the processor.
    (void)second;
}
