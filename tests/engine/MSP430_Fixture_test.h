/*
 * Gives each processor test its own CMSP430 and a Load step that writes program words from 0x1000
 * and the listed memory words, then sets SP to 0x0A00, the listed registers, SR and PC. A
 * RecordingListener turns each callback into a short string in the fixture's event vector. Load
 * and Listen both clear that vector, so calling Load, then Listen, then Step records only the
 * step's events. CyclesTaken counts from the total that Load noted.
 */
#pragma once
// A processor with a short program at 0x1000 and a stack at 0x0A00, and a
// listener that records every event as a short text, for the processor tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ListenerMSP430.h"
#include "engine/MSP430.h"
#include "platform/Format.h"

// Events as "R5=1234", "M0200=0034b" / "M0200=1234w", "C12/3", "U...", "X...".
class RecordingListener final : public CListenerMSP430 {
public:
    // Holds a reference to the caller's vector, which must outlive the listener; the optional flag
    // is set on destruction, so a test can see when the listener's owner frees it.
    explicit RecordingListener(std::vector<std::string>& events, bool* destroyed = nullptr)
        : m_events(events), m_destroyed(destroyed) {}
    ~RecordingListener() override {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) override {
        m_events.push_back(platform::Format("C%llu/%llu", static_cast<unsigned long long>(cycles),
                                            static_cast<unsigned long long>(instructions)));
    }
    void OnMemoryChanged(uint16_t address, uint16_t value, bool isByte) override {
        // The value prints in four digits even for a byte store; only the suffix tells a byte
        // store from a word store.
        m_events.push_back(platform::Format("M%04X=%04X%c", address, value, isByte ? 'b' : 'w'));
    }
    void OnMemoryUsed(uint32_t address, uint16_t value) override {
        m_events.push_back(platform::Format("U%04X=%04X", address, value));
    }
    void OnRegisterChanged(uint16_t index, uint16_t value) override {
        // The index prints in decimal and the value in hex, so SP set to 0x09FE gives R1=09FE.
        m_events.push_back(platform::Format("R%u=%04X", index, value));
    }
    void OnReserved(uint32_t value) override { m_events.push_back(platform::Format("X%u", value)); }

private:
    std::vector<std::string>& m_events;
    bool* m_destroyed;
};

constexpr uint16_t kProgramStart = 0x1000;
constexpr uint16_t kStackTop = 0x0A00;
constexpr uint16_t kC = CMSP430::kFlagC;
constexpr uint16_t kZ = CMSP430::kFlagZ;
constexpr uint16_t kN = CMSP430::kFlagN;
constexpr uint16_t kV = CMSP430::kFlagV;
constexpr uint16_t kFlagMask = kC | kZ | kN | kV;

using RegisterValues = std::vector<std::pair<int, uint16_t>>;
using MemoryWords = std::vector<std::pair<uint16_t, uint16_t>>;

class ProcessorTest : public ::testing::Test {
protected:
    ProcessorTest() : m_cpu(std::make_unique<CMSP430>()) {}

    CMSP430& Cpu() { return *m_cpu; }

    // Program words at 0x1000, PC there, SP at 0x0A00, the given registers,
    // status and memory words; counters and events start from here.
    void Load(const std::vector<uint16_t>& program, const RegisterValues& registers = {},
              uint16_t sr = 0, const MemoryWords& memory = {}) {
        uint16_t address = kProgramStart;
        for (uint16_t word : program) {
            m_cpu->WriteWord(address, word);
            address = static_cast<uint16_t>(address + 2);
        }
        // These are written after the program, so an entry at a program address overwrites that
        // code.
        for (const auto& [address, word] : memory)
            m_cpu->WriteWord(address, word);
        // SP is set before the register list, so listing register 1 overrides the 0x0A00 default;
        // SetSR and SetPC come after the list and win over list entries for R2 and R0.
        m_cpu->SetRegister(1, kStackTop);
        for (const auto& [index, value] : registers)
            m_cpu->SetRegister(static_cast<uint16_t>(index), value);
        m_cpu->SetSR(sr);
        m_cpu->SetPC(kProgramStart);
        // This is the baseline for CyclesTaken; clearing next drops the events from the writes
        // above.
        m_startCycles = m_cpu->GetCycles();
        m_events.clear();
    }

    void Listen() {
        m_cpu->AddListener(std::make_unique<RecordingListener>(m_events));
        m_events.clear();
    }

    uint32_t CyclesTaken() const {
        return static_cast<uint32_t>(m_cpu->GetCycles() - m_startCycles);
    }
    uint16_t Word(uint16_t address) {
        uint16_t value = 0;
        m_cpu->ReadWord(address, value);
        return value;
    }
    uint16_t Flags() { return m_cpu->GetSR() & kFlagMask; }
    std::string Error() {
        std::string text;
        text = m_cpu->GetError();
        return text;
    }

    // Tests replace this to start a case on a fresh processor; a listener added before that goes
    // with the old one.
    std::unique_ptr<CMSP430> m_cpu;
    std::vector<std::string> m_events;
    MSP430Counter m_startCycles = 0;
};
