#include "engine/ArrayListenerMSP430.h"

#include <algorithm>

CListenerMSP430* CArrayListenerMSP430::Add(std::unique_ptr<CListenerMSP430> listener) {
    CListenerMSP430* added = listener.get();
    if (added)
        m_listeners.push_back(std::move(listener));
    return added;
}

std::unique_ptr<CListenerMSP430> CArrayListenerMSP430::Remove(const CListenerMSP430* listener) {
    auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                              [listener](const auto& entry) { return entry.get() == listener; });
    if (found == m_listeners.end())
        return nullptr;
    std::unique_ptr<CListenerMSP430> removed = std::move(*found);
    m_listeners.erase(found);
    return removed;
}

void CArrayListenerMSP430::OnMemoryUsed(uint32_t address, uint16_t value) {
    if (!IsEnabled())
        return;
    for (const auto& listener : m_listeners)
        listener->OnMemoryUsed(address, value);
}

void CArrayListenerMSP430::OnReserved(uint32_t value) {
    if (!IsEnabled())
        return;
    for (const auto& listener : m_listeners)
        listener->OnReserved(value);
}

void CArrayListenerMSP430::BroadcastCounters(uint32_t cycles, uint32_t instructions) {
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
