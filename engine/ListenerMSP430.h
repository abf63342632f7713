#pragma once
// What a processor reports to the windows that show it: register, memory and
// counter changes.
//
// Threads and locks: an event is raised on the thread that changed the
// processor, with the processor's recursive lock held by that thread. That is
// the user-interface thread for Step Into, Reset, image loads, interrupts and
// every edit made through the processor's accessors, and the run thread at
// the end of a Go, Step Over, Step Out or Run to Cursor, when the processor
// re-announces its registers and counters (while a run goes, events are
// switched off). An implementation therefore only records or posts: it must
// never block, never wait for another thread, and never call back into the
// processor or its run control (the state it would read may be mid-way
// through an instruction).
#include <cstdint>
#include <string>

#include "engine/MSP430Counter.h"
#include "platform/ErrorText.h"

class CListenerMSP430 {
public:
    CListenerMSP430() = default;
    virtual ~CListenerMSP430();
    CListenerMSP430(const CListenerMSP430&) = delete;
    CListenerMSP430& operator=(const CListenerMSP430&) = delete;

    virtual void OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) = 0;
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
