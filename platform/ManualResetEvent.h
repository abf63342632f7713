#pragma once
// An event that stays set until reset, as the workers' stop and done events.
// IsSet is a lock-free test, cheap enough for a run loop's every step.
//
// Thread contract: every operation may be called from any thread at any time
// (the flag is atomic, the wait is a mutex and condition variable held only
// for the flag's change). Set and Reset never block beyond that short lock;
// Wait blocks its caller until another thread calls Set, so the thread that
// must never hang (the user-interface thread) waits only for an event that a
// worker is sure to set. The event is shared through a shared_ptr where its
// two sides may end at different times.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : m_set(initiallySet) {}
    ~ManualResetEvent();
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const { return m_set.load(std::memory_order_acquire); }
    void Wait();
    // True when the event was set within the time.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Waits until the event is set or the descriptor becomes readable (a
    // child process's pidfd: the child has ended), whichever comes first,
    // or the timeout passes (negative: no time-out). True when the event is set.
    bool WaitForEventOrReadable(int descriptor, std::chrono::milliseconds timeout);

private:
    // An eventfd that is readable while the event is set, made at the first
    // wait that needs it; -1 when the system gives none.
    int WakeDescriptor();

    std::atomic<bool> m_set;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_wake = -1; // under m_mutex
    bool m_wakeTried = false;
};

} // namespace platform
