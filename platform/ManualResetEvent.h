#pragma once
// An event that stays set until reset, as the workers' stop and done events.
// IsSet is a lock-free test, cheap enough for a run loop's every step.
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
