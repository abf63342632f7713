#pragma once
// Posting window messages without a window system: a sender holds a
// PostTarget, the receiving window owns the PostEndpoint. Once the endpoint
// is gone, posts are dropped and their text freed.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

inline constexpr uint32_t WM_USER = 0x0400;

struct PostedMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    std::unique_ptr<std::string> text; // owned payload, freed with the message
};

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // Called on the sender's thread (the build thread, the run thread, or
    // any thread that changes the processor: its listeners post with the
    // processor's lock held), with this target's post-slot mutex held. An
    // implementation only queues the message for the receiving thread and
    // returns: it never blocks or waits for that thread, never calls back
    // into the engine, and never posts to the same target (the slot's mutex
    // is not recursive).
    virtual void ReceivePosted(PostedMessage message) = 0;
};

namespace detail {
struct PostSlot {
    std::mutex mutex;
    MessageReceiver* receiver = nullptr;
};
} // namespace detail

class PostTarget {
public:
    PostTarget() = default;
    // False (text freed) when there is no target or it is gone.
    bool Post(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0,
              std::unique_ptr<std::string> text = nullptr) const;
    bool IsAlive() const;
    // Whether a target was given at all (it may be gone since).
    bool IsSet() const { return m_slot != nullptr; }
    explicit operator bool() const { return IsAlive(); }

private:
    friend class PostEndpoint;
    explicit PostTarget(std::shared_ptr<detail::PostSlot> slot) : m_slot(std::move(slot)) {}
    std::shared_ptr<detail::PostSlot> m_slot;
};

class PostEndpoint {
public:
    explicit PostEndpoint(MessageReceiver& receiver);
    ~PostEndpoint() { Close(); }
    PostEndpoint(const PostEndpoint&) = delete;
    PostEndpoint& operator=(const PostEndpoint&) = delete;

    PostTarget Target() const { return PostTarget(m_slot); }
    // From now on posts are dropped; waits for a post in progress.
    void Close();

private:
    std::shared_ptr<detail::PostSlot> m_slot;
};

// A receiver that queues what arrives, for tests and simple consumers.
class MessageQueue final : public MessageReceiver {
public:
    MessageQueue() : m_endpoint(*this) {}
    void ReceivePosted(PostedMessage message) override;
    PostTarget Target() const { return m_endpoint.Target(); }
    // The oldest message, waiting up to timeoutMs for one; false if none came.
    bool Pop(PostedMessage& message, int timeoutMs = 5000);
    bool TryPop(PostedMessage& message) { return Pop(message, 0); }
    std::size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<PostedMessage> m_messages;
    PostEndpoint m_endpoint; // last: closed first on destruction
};

} // namespace platform
