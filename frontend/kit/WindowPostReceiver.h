#pragma once
// The receiving end of posts for one window: hands every post to the Qt event
// queue of the user-interface thread as a CWindowMessageEvent for the window.
// A window holds one as a member, so the endpoint is closed (and later posts
// dropped with their text) before the window's QObject is destroyed; events
// already queued for a destroyed window are freed by Qt with it.
//
// Thread contract: ReceivePosted runs on the sender's thread with the post
// slot's lock held; it only queues the event and never waits for the
// user-interface thread.
#include "platform/PostTarget.h"

class QObject;

class CWindowPostReceiver final : public platform::MessageReceiver {
public:
    explicit CWindowPostReceiver(QObject& window);
    ~CWindowPostReceiver() override { m_endpoint.Close(); }
    CWindowPostReceiver(const CWindowPostReceiver&) = delete;
    CWindowPostReceiver& operator=(const CWindowPostReceiver&) = delete;

    platform::PostTarget Target() const { return m_endpoint.Target(); }
    // Drops every later post.
    void Close() { m_endpoint.Close(); }

    void ReceivePosted(platform::PostedMessage message) override;

private:
    QObject& m_window;
    platform::PostEndpoint m_endpoint; // last: closed before anything else goes
};
