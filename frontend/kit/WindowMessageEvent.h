#pragma once
// A window message as a Qt event. Posts from any thread (the engine's
// listeners, the run thread, the build thread) and the synchronous messages
// the environment's own windows send each other arrive alike: as an event of
// type QEvent::User plus the message's offset from WM_USER, handled in the
// receiving window's event(). The event owns the message and its text, so a
// post that is never delivered (its window went first) frees both.
#include "platform/PostTarget.h"

#include <QEvent>

#include <cstdint>
#include <string>

class QWidget;

// What a message sent on the user-interface thread carries beside its
// numbers (FrameMessages.h sends them): pointers of their own types, owned
// by the sender and valid during the call. Posts carry none.
struct FrameArgument {
    const std::string* path = nullptr; // a source file's or document's full path
    QWidget* view = nullptr;           // a source view that was made or goes
};

class CWindowMessageEvent final : public QEvent {
public:
    explicit CWindowMessageEvent(platform::PostedMessage message,
                                 FrameArgument argument = FrameArgument());

    static QEvent::Type TypeOf(uint32_t message);
    // The message number of an event of that kind, or 0 for any other event.
    static uint32_t MessageOf(const QEvent& event);

    const platform::PostedMessage& Message() const { return m_message; }
    platform::PostedMessage& Message() { return m_message; }
    const FrameArgument& Argument() const { return m_argument; }
    // What the receiver answers a sent message; 0 unless it sets one.
    int64_t Result() const { return m_result; }
    void SetResult(int64_t result) { m_result = result; }

private:
    platform::PostedMessage m_message;
    FrameArgument m_argument;
    int64_t m_result = 0;
};

// Sends a message synchronously to a window on the user-interface thread and
// gives its answer (0 without a window).
int64_t SendWindowMessage(QObject* window, uint32_t message, uint64_t wParam = 0,
                          int64_t lParam = 0, FrameArgument argument = FrameArgument());
