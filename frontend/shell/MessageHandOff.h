#pragma once
// Makes the user-interface thread the message thread: a box or beep raised on
// a worker thread (the run thread with the processor's lock held, the build
// thread) is queued to this object's thread and shown there by the hook in
// force, while the worker goes on at once. Construct it on the user-interface
// thread; boxes still queued when it goes are dropped.
#include "platform/MessageHook.h"

#include <QObject>

class CMessageHandOff final : public QObject {
    Q_OBJECT
public:
    CMessageHandOff();

private:
    platform::ScopedMessageThread m_thread; // last: withdrawn before the QObject goes
};
