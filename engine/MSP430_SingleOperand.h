#pragma once
// Operand decoding, store-back and cycle counts of the single-operand
// (format II) instructions RRC, SWPB, RRA, SXT, PUSH and CALL. Used only
// inside a step, with the processor lock held.
#include <cstdint>

class CMSP430;

class CMSP430_SingleOperand {
public:
    enum StorageMode : int32_t {
        // An immediate or a constant-generator operand: nowhere to store.
        kStoreNone = -1,
        kStoreRegisterWord = 0,
        kStoreRegisterByte = 1,
        kStoreMemoryWord = 2,
        kStoreMemoryByte = 3,
    };

    explicit CMSP430_SingleOperand(CMSP430& processor) : m_processor(processor) {}
    CMSP430_SingleOperand(const CMSP430_SingleOperand&) = delete;
    CMSP430_SingleOperand& operator=(const CMSP430_SingleOperand&) = delete;

    // The output is 0 unless the decode succeeds.
    bool Decode(uint16_t opcode, uint16_t& value);
    // Fails with a last-error text in the processor when the operand cannot
    // be written (an immediate or a constant).
    bool StoreDestination(uint16_t value);
    bool IsDestinationSR() const
    {
        return (m_storageMode == kStoreRegisterWord || m_storageMode == kStoreRegisterByte) &&
               m_register == 2;
    }
    bool IsByte() const { return m_byteOperation; }
    // An immediate (@PC+) operand, which PUSH.B pushes as the whole word.
    bool IsImmediate() const { return m_mode == 0x30 && m_register == 0; }
    int GetShiftCycles() const;
    int GetPushCycles() const;
    int GetCallCycles() const;
    int GetRetiCycles() const { return 5; }

    uint16_t GetAddress() const { return m_address; }
    int32_t GetStorageMode() const { return m_storageMode; }

private:
    // Row of the cycle table for the decoded mode and register.
    int CycleRow() const;
    bool IsConstantForm() const;

    CMSP430& m_processor;
    bool m_byteOperation = false;
    uint16_t m_register = 0;
    uint16_t m_mode = 0;
    uint16_t m_value = 0;
    uint16_t m_address = 0;
    int32_t m_storageMode = kStoreNone;
};
