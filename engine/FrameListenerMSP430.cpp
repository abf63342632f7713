/*
 * Turns processor events into messages posted to a window target. Each event's values are packed
 * into the message's two parameters, and the listener keeps no state beyond the target.
 */
#include "engine/FrameListenerMSP430.h"

#include "platform/WindowMessages.h"

CFrameListenerMSP430::CFrameListenerMSP430(platform::PostTarget target)
    : m_target(std::move(target)) {}

void CFrameListenerMSP430::OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) {
    // The instructions travel in the signed lParam bit for bit.
    m_target.Post(msg::WM_COUNTERS_CHANGED, cycles, static_cast<int64_t>(instructions));
}

void CFrameListenerMSP430::OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) {
    // The value and the byte flag share one parameter through MemoryChangedParam.
    m_target.Post(msg::WM_MEMORY_CHANGED, address, msg::MemoryChangedParam(value, isByte));
}

void CFrameListenerMSP430::OnMemoryUsed(uint32_t address, uint16_t value) {
    m_target.Post(msg::WM_MEMORY_USED, address, msg::MemoryUsedParam(value));
}

void CFrameListenerMSP430::OnRegisterChanged(uint16_t index, uint16_t value) {
    m_target.Post(msg::WM_REGISTER_CHANGED, index, value);
}
