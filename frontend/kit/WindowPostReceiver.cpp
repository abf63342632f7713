/*
 * Turns each post arriving on another thread into a queued Qt event for the window, so the message
 * is handled later on the user-interface thread.
 */
#include "frontend/kit/WindowPostReceiver.h"

#include "frontend/kit/WindowMessageEvent.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

CWindowPostReceiver::CWindowPostReceiver(QObject& window) : m_window(window), m_endpoint(*this) {}

void CWindowPostReceiver::ReceivePosted(platform::PostedMessage message) {
    // The event queue takes the event over.
    auto event = std::make_unique<CWindowMessageEvent>(std::move(message));
    QCoreApplication::postEvent(&m_window, event.release());
}
