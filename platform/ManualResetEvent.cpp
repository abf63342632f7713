/*
 * Builds the event from three parts: an atomic flag for lock-free tests, a mutex with a condition
 * variable for thread waits, and an eventfd made on demand. The eventfd carries the flag into
 * poll, so one wait can also watch another descriptor. Set and Reset change the flag and the
 * eventfd's counter together under the mutex.
 */
#include "platform/ManualResetEvent.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

// Without an eventfd, the other descriptor is polled in pieces of this length and the flag is
// checked between them, so a Set is noticed within about 20 ms.
constexpr std::chrono::milliseconds kPollSlice{20};

// Adding 1 to the counter makes the eventfd readable, which wakes a poll on it.
void Signal(int descriptor) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
}

// Without EFD_SEMAPHORE, one read returns and zeroes the whole counter however many Sets added to
// it, so the eventfd stops being readable.
void Drain(int descriptor) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(descriptor, &count, sizeof count);
}

} // namespace

ManualResetEvent::~ManualResetEvent() {
    if (m_wake >= 0)
        close(m_wake);
}

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        // The eventfd is signalled under the same lock as the flag, so WakeDescriptor cannot
        // create it between the two steps and miss this Set.
        m_set.store(true, std::memory_order_release);
        if (m_wake >= 0)
            Signal(m_wake);
    }
    // Waiters are notified after the lock is dropped, so a woken waiter does not block at once on
    // the mutex.
    m_changed.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_set.store(false, std::memory_order_release);
    if (m_wake >= 0)
        Drain(m_wake);
}

void ManualResetEvent::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set.load(std::memory_order_acquire); });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) {
    if (IsSet())
        return true;
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout,
                              [this] { return m_set.load(std::memory_order_acquire); });
}

int ManualResetEvent::WakeDescriptor() {
    std::lock_guard lock(m_mutex);
    if (!m_wakeTried) {
        m_wakeTried = true;
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // An eventfd made after a Set must start readable, or a poll on it would wait for a Set
        // that has already happened.
        if (m_wake >= 0 && IsSet())
            Signal(m_wake);
    }
    return m_wake;
}

bool ManualResetEvent::WaitForEventOrReadable(int descriptor, std::chrono::milliseconds timeout) {
    if (IsSet())
        return true;
    const int wake = WakeDescriptor();
    pollfd watched[2] = {{descriptor, POLLIN, 0}, {wake, POLLIN, 0}};
    // Without an eventfd the event is looked at between slices of the wait.
    const bool sliced = wake < 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A negative timeout reaches poll unchanged and means no time-out there, unless the wait
        // is sliced.
        std::chrono::milliseconds wait = timeout;
        if (timeout.count() >= 0)
            wait = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now()),
                            std::chrono::milliseconds(0));
        if (sliced && (wait.count() < 0 || wait > kPollSlice))
            wait = kPollSlice;
        const int ready = poll(watched, sliced ? 1 : 2, static_cast<int>(wait.count()));
        if (IsSet())
            return true;
        // The watched descriptor became readable while the event stayed clear, for example because
        // the child ended first.
        if (ready > 0 && (watched[0].revents != 0))
            return false;
        if (ready < 0 && errno != EINTR)
            return false;
        if (timeout.count() >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

} // namespace platform
