#pragma once
// One simulated MSP430: sixteen registers, 64 KB of memory, the separate
// program image that every reset copies into memory, the cycle and
// instruction counters and the call depth that run control watches.
//
// Every public operation takes the processor's recursive lock, so edits made
// from the user interface while the run thread executes land between whole
// instructions. A step, or a batch of them, takes the lock once and works on
// a copy of the registers and counters in locals, written back at its end;
// nothing is allocated on the way.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/ArrayListenerMSP430.h"
#include "engine/ListenerMSP430.h"
#include "engine/MSP430Counter.h"
#include "engine/MSP430_StatusRegister.h"
#include "platform/ErrorText.h"

class CBreakpointManager;
class CBreakpointSet;
class CDebugInfo;

class CMSP430 {
public:
    // The processor's recursive lock. A thread that already holds it takes it
    // again without an atomic operation, so the steps of a run made under
    // one hold of the lock pay almost nothing for it. Meets the standard
    // Lockable requirements (std::lock_guard, std::unique_lock).
    class RecursiveLock {
    public:
        void lock() {
            const std::uintptr_t self = ThreadTag();
            if (m_owner.load(std::memory_order_relaxed) == self) {
                ++m_depth;
                return;
            }
            if (!m_mutex.try_lock()) {
                m_waiting.fetch_add(1, std::memory_order_relaxed);
                m_mutex.lock();
                m_waiting.fetch_sub(1, std::memory_order_relaxed);
            }
            m_owner.store(self, std::memory_order_relaxed);
            m_depth = 1;
        }
        bool try_lock() {
            const std::uintptr_t self = ThreadTag();
            if (m_owner.load(std::memory_order_relaxed) == self) {
                ++m_depth;
                return true;
            }
            if (!m_mutex.try_lock())
                return false;
            m_owner.store(self, std::memory_order_relaxed);
            m_depth = 1;
            return true;
        }
        void unlock() {
            if (--m_depth == 0) {
                m_owner.store(0, std::memory_order_relaxed);
                m_mutex.unlock();
            }
        }

        // Holds the lock for a scope without counting when the thread holds
        // it already (the steps of a run): no memory is written then.
        class ScopedHold {
        public:
            explicit ScopedHold(RecursiveLock& lock)
                : m_lock(lock), m_taken(!lock.IsHeldByCaller()) {
                if (m_taken)
                    m_lock.lock();
            }
            ~ScopedHold() {
                if (m_taken)
                    m_lock.unlock();
            }
            ScopedHold(const ScopedHold&) = delete;
            ScopedHold& operator=(const ScopedHold&) = delete;

        private:
            RecursiveLock& m_lock;
            const bool m_taken;
        };

        bool IsHeldByCaller() const {
            return m_owner.load(std::memory_order_relaxed) == ThreadTag();
        }
        // For a thread that takes the lock again as soon as it let it go (the
        // run thread between batches): a thread that waits for it goes first,
        // so an edit from the user interface is not starved by a run.
        void YieldToWaiters() const {
            while (m_waiting.load(std::memory_order_relaxed) > 0)
                std::this_thread::yield();
        }

    private:
        // A value unique to the calling thread while it lives (never 0).
        static std::uintptr_t ThreadTag() {
            static thread_local char tag;
            return reinterpret_cast<std::uintptr_t>(&tag);
        }

        std::mutex m_mutex;
        // Only the holder stores its own tag here, so a thread that reads
        // its own tag holds the lock.
        std::atomic<std::uintptr_t> m_owner{0};
        unsigned m_depth = 0;
        std::atomic<int> m_waiting{0}; // threads blocked in lock()
    };

    static constexpr uint16_t kFlagC = msp430_status::kFlagC;
    static constexpr uint16_t kFlagZ = msp430_status::kFlagZ;
    static constexpr uint16_t kFlagN = msp430_status::kFlagN;
    static constexpr uint16_t kFlagV = msp430_status::kFlagV;
    static constexpr uint16_t kInterruptKeptBits = msp430_status::kInterruptKeptBits;
    static constexpr std::size_t kMemorySize = 0x10000;
    static constexpr uint16_t kResetVector = 0xFFFE;

    CMSP430();
    ~CMSP430();
    CMSP430(const CMSP430&) = delete;
    CMSP430& operator=(const CMSP430&) = delete;

    [[nodiscard]] std::string GetError() const;

    // The processor keeps the listener until it is removed; one still
    // registered when the processor goes is deleted with it.
    CListenerMSP430* AddListener(std::unique_ptr<CListenerMSP430> listener);
    // Hands the listener back to its owner; empty when it was not registered.
    std::unique_ptr<CListenerMSP430> RemoveListener(const CListenerMSP430* listener);
    // Run control switches events off for a run at full speed ...
    bool SuspendNotifications();
    // ... and on again, re-announcing every register but R3, then the counters.
    bool ResumeNotifications();
    bool AreNotificationsEnabled() const { return m_listeners.IsEnabled(); }

    // Inline, and without counting when the caller holds the lock already:
    // run control tests register breakpoints after every instruction.
    uint16_t GetRegister(uint16_t index) const {
        RecursiveLock::ScopedHold hold(m_lock);
        if (index >= m_registers.size()) {
            ReportRegisterIndexError();
            return 0;
        }
        return m_registers[index];
    }
    void SetRegister(uint16_t index, uint16_t value);
    bool SetPC(uint16_t value);
    bool SetSR(uint16_t value);
    uint16_t GetPC() const;
    uint16_t GetSR() const;

    void SetC();
    void ClearC();
    void SetZ();
    void ClearZ();
    void SetN();
    void ClearN();
    void SetV();
    void ClearV();
    bool GetC() const;
    bool GetZ() const;
    bool GetN() const;
    bool GetV() const;

    bool ReadByte(uint16_t address, uint8_t& out) const;
    bool ReadWord(uint16_t address, uint16_t& out) const;
    bool WriteByte(uint16_t address, uint8_t value);
    bool WriteWord(uint16_t address, uint16_t value);
    bool FetchWord(uint16_t& out);
    bool Push(uint16_t value);
    bool Pop(uint16_t& out);

    int EnterCall();
    int LeaveCall();
    int GetCallDepth() const { return m_callDepth.load(std::memory_order_relaxed); }

    // Run control of this processor, created and deleted with it.
    CBreakpointManager& GetBreakpointManager() const { return *m_breakpointManager; }

    MSP430Counter GetCycles() const;
    MSP430Counter GetInstructions() const;

    // Executes one instruction. False when it failed, with the reason in
    // the last-error text; the counters and events are updated either way.
    [[nodiscard]] bool Step();

    // Why RunBatch returned: the count was done, an instruction failed (the
    // reason is the last-error text), or after an instruction the call depth
    // was at or below the target or a breakpoint of the set held.
    enum class BatchEnd { Limit, Failed, Break };
    // Up to count instructions as Step executes them, under one hold of the
    // lock, each followed by the run-control tests. With notifications off
    // (a run) no listener work is done at all; the state and every counter
    // end exactly as that many Steps would leave them.
    [[nodiscard]] BatchEnd RunBatch(uint32_t count, const CBreakpointSet& breakpoints,
                                    int targetDepth);

    // Binds the debug information and loads the image it names (NULL
    // unbinds). Does not reset: the caller resets after a successful load.
    [[nodiscard]] bool LoadImage(CDebugInfo* info);
    // Fills the program image with 0xFF ...
    bool ClearImage();
    // ... then loads the text hex image at path into it.
    [[nodiscard]] bool ClearImage(const std::string& path);
    // Merges every block of the text hex image at path into the program image.
    [[nodiscard]] bool LoadHexImage(const std::string& path);
    // Registers 0 (an event each) and memory copied from the program image.
    bool ResetState();
    // Restarts from pristine memory at the reset vector, with the counters
    // at a reset's (3 cycles, no instruction) and the call depth at 0.
    bool Reset();
    // Takes the interrupt of the vector at once, whatever GIE holds.
    [[nodiscard]] bool GenerateInterrupt(uint16_t vector);
    bool IsImageLoaded() const;
    const CDebugInfo* GetDebugInfo() const;

    // The recursive lock, for run control and for callers that need several
    // operations to land between the same two instructions.
    RecursiveLock& GetLock() const { return m_lock; }

private:
    // The state an execution works on, and the execution itself
    // (engine/MSP430_Execution.h).
    class Machine;
    template <bool Notify> class Execution;
    // What a batch tests after every instruction beside the PC breakpoints:
    // nothing, the breakpoints of one register, or any kind.
    enum class BatchTests { PCOnly, OneRegister, Any };
    // A batch with notifications off, by the threaded run; each kind of
    // tests is instantiated in a translation unit of its own, so that none
    // grows too large to build (engine/MSP430_ThreadedRun*.cpp).
    template <BatchTests Tests>
    BatchEnd RunThreadedBatch(uint32_t count, const CBreakpointSet& breakpoints, int targetDepth);
    // A batch with notifications on: its instructions as Steps.
    BatchEnd RunNotifiedBatch(uint32_t count, const CBreakpointSet& breakpoints, int targetDepth);
    template <bool Notify> bool StepWith();
    // The rest of an instruction whose opcode a batch fetched, when no fast
    // executor has its form: by the reference path, as Step runs it.
    [[gnu::noinline]] bool ExecuteByReference(uint16_t opcode);

    // Unlocked accessors for the public operations: the caller holds the lock.
    void StoreRegister(unsigned index, uint16_t value) {
        m_registers[index] = value;
        m_listeners.OnRegisterChanged(static_cast<uint16_t>(index), value);
    }
    // A word at 0xFFFF takes its high byte from 0x0000.
    uint16_t LoadWord(uint16_t address) const {
        return static_cast<uint16_t>(m_memory[address] | (m_memory[address + 1u] << 8));
    }
    void StoreByte(uint16_t address, uint8_t value) {
        m_memory[address] = value;
        m_memory[kMemorySize] = m_memory[0];
        m_listeners.OnMemoryChanged(address, value, true);
    }
    void StoreWord(uint16_t address, uint16_t value) {
        m_memory[address] = static_cast<uint8_t>(value);
        m_memory[(address + 1u) & 0xFFFFu] = static_cast<uint8_t>(value >> 8);
        m_memory[kMemorySize] = m_memory[0];
        m_listeners.OnMemoryChanged(address, value, false);
    }
    // Memory from the program image.
    void CopyImageToMemory() {
        std::memcpy(m_memory.data(), m_image.data(), kMemorySize);
        m_memory[kMemorySize] = m_memory[0];
    }
    void PushWord(uint16_t value);
    uint16_t PopWord();
    void SetFlagBits(uint16_t mask, bool on) {
        m_registers[2] = on ? static_cast<uint16_t>(m_registers[2] | mask)
                            : static_cast<uint16_t>(m_registers[2] & ~mask);
    }
    void NotifyCounters() { m_listeners.OnCountersChanged(m_cycles, m_instructions); }
    void ReportRegisterIndexError() const;

    mutable RecursiveLock m_lock;
    platform::ErrorText m_error;
    std::array<uint16_t, 16> m_registers{};
    // One byte more than the 64 KB: it repeats the byte at 0x0000, so that a
    // word at 0xFFFF reads without a test.
    std::array<uint8_t, kMemorySize + 1> m_memory{};
    std::array<uint8_t, kMemorySize> m_image{};
    MSP430Counter m_instructions = 0;
    MSP430Counter m_cycles = 0;
    CDebugInfo* m_debugInfo = nullptr;
    // The bound debug information's load stamp when its image was read, and
    // the image file as it was then: a reload is skipped only for the same
    // load of an unchanged file (a freed object's address can come back).
    std::string m_debugInfoStamp;
    std::string m_imagePath;
    std::string m_imageFileIdentity;
    CArrayListenerMSP430 m_listeners;
    std::atomic<int> m_callDepth{0};
    std::atomic<bool> m_imageLoaded{false};
    // Last: its run thread is stopped before anything it steps goes.
    std::unique_ptr<CBreakpointManager> m_breakpointManager;
};
