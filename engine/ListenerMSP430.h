#pragma once
// What a processor reports to the windows that show it: register, memory and
// counter changes. Events are raised with the processor lock held, so an
// implementation only records or posts and never waits for another thread.
#include <cstdint>
#include <string>

#include "platform/ErrorText.h"

class CListenerMSP430 {
public:
    CListenerMSP430() = default;
    virtual ~CListenerMSP430();
    CListenerMSP430(const CListenerMSP430&) = delete;
    CListenerMSP430& operator=(const CListenerMSP430&) = delete;

    virtual void OnCountersChanged(uint32_t cycles, uint32_t instructions) = 0;
    // value is the byte written (high byte 0) when isByte, else the word.
    virtual void OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) = 0;
    // Kept for memory-read reporting; the processor never raises it.
    virtual void OnMemoryUsed(uint32_t address, uint16_t value) = 0;
    virtual void OnRegisterChanged(uint16_t index, uint16_t value) = 0;
    // Never raised; implementations do nothing.
    virtual void OnReserved(uint32_t value) = 0;

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

protected:
    platform::ErrorText m_error;
};
