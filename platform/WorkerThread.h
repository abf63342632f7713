#pragma once
// A worker thread that its owner always joins: Join, the next Start and the
// destructor wait for the previous thread to end.
//
// Thread contract: Start, Join and the destructor are called by the owner's
// thread only (the object is not shared); the function runs on the new
// thread and must not touch anything its owner may destroy before the join.
// Join blocks until the function has returned, so the owner first tells the
// function to end (a stop event) and only then joins.
#include <thread>
#include <utility>

namespace platform {

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { Join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    template <class Function> void Start(Function&& function) {
        Join();
        m_thread = std::thread(std::forward<Function>(function));
    }
    void Join() {
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }
    // Started and not yet joined (the function may have returned already).
    bool IsRunning() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace platform
