#include "frontend/shell/MessageHandOff.h"

#include <QMetaObject>

#include <utility>

CMessageHandOff::CMessageHandOff()
    : m_thread([this](platform::ScopedMessageThread::Task task) {
          // Queued to this object's thread; posting never waits for it.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {}
