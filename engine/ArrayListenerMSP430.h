#pragma once
// The processor's listeners in registration order. The whole list can be
// switched off while a program runs at full speed: a broadcast then costs one
// flag test. The flag is atomic because the run thread switches it while the
// user-interface thread may be registering or reading.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/ListenerMSP430.h"
#include "platform/OwningArray.h"

class CArrayListenerMSP430 {
public:
    CArrayListenerMSP430() = default;
    CArrayListenerMSP430(const CArrayListenerMSP430&) = delete;
    CArrayListenerMSP430& operator=(const CArrayListenerMSP430&) = delete;

    // Returns the listener, which the list keeps until it is removed.
    CListenerMSP430* Add(std::unique_ptr<CListenerMSP430> listener);
    // Hands the first entry equal to listener back to the caller; empty when absent.
    std::unique_ptr<CListenerMSP430> Remove(const CListenerMSP430* listener) {
        return m_listeners.Remove(listener);
    }
    void DeleteAll() { m_listeners.DeleteAll(); }
    int GetSize() const { return m_listeners.GetSize(); }
    // nullptr outside 0 to size - 1.
    [[nodiscard]] CListenerMSP430* GetAt(int index) const { return m_listeners.GetAt(index); }

    void Disable(uint32_t /*unused*/ = 0) { m_enabled.store(false, std::memory_order_relaxed); }
    void Enable() { m_enabled.store(true, std::memory_order_relaxed); }
    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }

    void OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) {
        if (IsEnabled())
            BroadcastCounters(cycles, instructions);
    }
    void OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) {
        if (IsEnabled())
            BroadcastMemory(address, value, isByte);
    }
    void OnRegisterChanged(uint16_t index, uint16_t value) {
        if (IsEnabled())
            BroadcastRegister(index, value);
    }

private:
    void BroadcastCounters(MSP430Counter cycles, MSP430Counter instructions);
    void BroadcastMemory(uint16_t address, uint16_t value, bool isByte);
    void BroadcastRegister(uint16_t index, uint16_t value);

    COwningArray<CListenerMSP430> m_listeners;
    std::atomic<bool> m_enabled{true};
};
