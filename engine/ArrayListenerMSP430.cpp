/*
 * Forwards processor change events to every registered listener, in the order they were added. The
 * gating on the enabled flag happens in the inline callers, so these loops only dispatch.
 */
#include "engine/ArrayListenerMSP430.h"

CListenerMSP430* CArrayListenerMSP430::Add(std::unique_ptr<CListenerMSP430> listener) {
    // The raw pointer is read before the move, because the unique_ptr is empty afterwards.
    CListenerMSP430* added = listener.get();
    m_listeners.Add(std::move(listener));
    return added;
}

void CArrayListenerMSP430::BroadcastCounters(MSP430Counter cycles, MSP430Counter instructions) {
    for (const auto& listener : m_listeners)
        listener->OnCountersChanged(cycles, instructions);
}

void CArrayListenerMSP430::BroadcastMemory(uint16_t address, uint16_t value, bool isByte) {
    for (const auto& listener : m_listeners)
        listener->OnMemoryChanged(address, value, isByte);
}

void CArrayListenerMSP430::BroadcastRegister(uint16_t index, uint16_t value) {
    for (const auto& listener : m_listeners)
        listener->OnRegisterChanged(index, value);
}
