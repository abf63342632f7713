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
    void Set();
    void Reset();
    bool IsSet() const { return m_set.load(std::memory_order_acquire); }
    void Wait();
    // True when the event was set within the time.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::atomic<bool> m_set;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace platform
