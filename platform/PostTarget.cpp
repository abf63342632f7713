/*
 * A PostEndpoint owns a shared slot holding a receiver pointer, and a PostTarget reaches the
 * receiver through that slot. Post and Close take the slot's mutex, so once Close returns, no
 * message reaches the receiver. MessageQueue is a receiver that appends messages and wakes
 * waiters, and Pop hands out the oldest one.
 */
#include "platform/PostTarget.h"

#include <chrono>

namespace platform {

bool PostTarget::Post(uint32_t message, uint64_t wParam, int64_t lParam,
                      std::unique_ptr<std::string> text) const {
    if (!m_slot)
        return false;
    std::lock_guard lock(m_slot->mutex);
    if (m_slot->receiver == nullptr)
        return false;
    // The receiver runs with the slot's lock held, so Close waits for a delivery in progress to
    // finish.
    m_slot->receiver->ReceivePosted(PostedMessage{message, wParam, lParam, std::move(text)});
    return true;
}

bool PostTarget::IsAlive() const {
    if (!m_slot)
        return false;
    std::lock_guard lock(m_slot->mutex);
    return m_slot->receiver != nullptr;
}

PostEndpoint::PostEndpoint(MessageReceiver& receiver)
    : m_slot(std::make_shared<detail::PostSlot>()) {
    m_slot->receiver = &receiver;
}

void PostEndpoint::Close() {
    std::lock_guard lock(m_slot->mutex);
    m_slot->receiver = nullptr;
}

void MessageQueue::ReceivePosted(PostedMessage message) {
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(std::move(message));
    }
    // Waiters are woken after the lock is released.
    m_arrived.notify_all();
}

bool MessageQueue::Pop(PostedMessage& message, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The predicate handles spurious wake-ups and returns at once if a message is already queued.
    // The result is false only when the queue is still empty at the timeout.
    if (!m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return !m_messages.empty(); }))
        return false;
    message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

std::size_t MessageQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

} // namespace platform
