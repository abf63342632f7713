/*
 * Maps message numbers onto Qt event types and back, and delivers sent messages through Qt's own
 * dispatch, handing back whatever result the receiver stored in the event.
 */
#include "frontend/kit/WindowMessageEvent.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr uint32_t kMessageSpan = 0x8000; // offsets above this are no window message

} // namespace

CWindowMessageEvent::CWindowMessageEvent(platform::PostedMessage message, FrameArgument argument)
    : QEvent(TypeOf(message.message)), m_message(std::move(message)), m_argument(argument) {}

QEvent::Type CWindowMessageEvent::TypeOf(uint32_t message) {
    // Example: WM_USER + 5 becomes type QEvent::User + 5, and MessageOf turns that type back into
    // WM_USER + 5.
    return static_cast<QEvent::Type>(QEvent::User + int(message - platform::WM_USER));
}

uint32_t CWindowMessageEvent::MessageOf(const QEvent& event) {
    const int offset = int(event.type()) - int(QEvent::User);
    // The type check alone is not enough: the dynamic_cast keeps other events that use a type in
    // this range from being read as messages.
    if (offset < 0 || uint32_t(offset) >= kMessageSpan ||
        dynamic_cast<const CWindowMessageEvent*>(&event) == nullptr)
        return 0;
    return platform::WM_USER + uint32_t(offset);
}

int64_t SendWindowMessage(QObject* window, uint32_t message, uint64_t wParam, int64_t lParam,
                          FrameArgument argument) {
    if (window == nullptr)
        return 0;
    // The event can live on the stack because sendEvent returns only after the receiver has
    // handled it, so its result can be read afterwards.
    CWindowMessageEvent event(platform::PostedMessage{message, wParam, lParam, nullptr}, argument);
    QCoreApplication::sendEvent(window, &event);
    return event.Result();
}
