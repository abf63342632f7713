#pragma once
// Turns the processor's events into posted window messages, so windows on the
// user-interface thread learn of changes made on any thread without being
// called from it. Posting never waits; a post to a window that is gone is lost.
//
// Its operations run as every listener's do (see CListenerMSP430): on the
// user-interface thread or on the run thread, with the processor's recursive
// lock held; they post and return, and touch nothing of the processor.
#include "engine/ListenerMSP430.h"
#include "platform/PostTarget.h"

class CFrameListenerMSP430 final : public CListenerMSP430 {
public:
    explicit CFrameListenerMSP430(platform::PostTarget target);

    void OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) override;
    void OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) override;
    void OnMemoryUsed(uint32_t address, uint16_t value) override;
    void OnRegisterChanged(uint16_t index, uint16_t value) override;
    void OnReserved(uint32_t) override {}

private:
    platform::PostTarget m_target;
};
