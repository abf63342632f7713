#pragma once
// A worker thread that its owner always joins: Join, the next Start and the
// destructor wait for the previous thread to end.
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
    bool IsRunning() const { return m_thread.joinable(); }
    bool IsCurrentThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

private:
    std::thread m_thread;
};

} // namespace platform
