#pragma once
// Operand decoding, store-back and cycle count of the two-operand (format I)
// instructions MOV to AND. Extension words are fetched through the processor
// in instruction order (source before destination), so PC advances exactly as
// on the device. Used only inside a step, with the processor lock held.
#include <cstdint>

class CMSP430;

class CMSP430_DoubleOperand {
public:
    // Where StoreDestination puts the result.
    enum StorageMode : int32_t {
        kStoreRegisterWord = 0,
        kStoreRegisterByte = 1,
        kStoreMemoryWord = 2,
        kStoreMemoryByte = 3,
        // The constant generator R3 as a register destination: the device
        // drops the write, so the assembler's NOP (MOV R3,R3) runs.
        kStoreDiscard = 4,
    };

    explicit CMSP430_DoubleOperand(CMSP430& processor) : m_processor(processor) {}
    CMSP430_DoubleOperand(const CMSP430_DoubleOperand&) = delete;
    CMSP430_DoubleOperand& operator=(const CMSP430_DoubleOperand&) = delete;

    // Both outputs are 0 unless the decode succeeds. A failure leaves its text
    // in the processor; extension words fetched and auto-increments made stay.
    bool Decode(uint16_t opcode, uint16_t& source, uint16_t& destination);
    bool StoreDestination(uint16_t value);
    bool IsDestinationSR() const
    {
        return (m_storageMode == kStoreRegisterWord || m_storageMode == kStoreRegisterByte) &&
               m_destinationRegister == 2;
    }
    bool IsByte() const { return m_byteOperation; }
    int GetCycles() const;

    uint16_t GetDestinationAddress() const { return m_destinationAddress; }
    int32_t GetStorageMode() const { return m_storageMode; }

private:
    bool DecodeSource(uint16_t& value);
    bool DecodeDestination(uint16_t& value);

    CMSP430& m_processor;
    bool m_byteOperation = false;
    uint16_t m_sourceRegister = 0;
    uint16_t m_destinationRegister = 0;
    uint16_t m_destinationMode = 0;
    uint16_t m_sourceMode = 0;
    uint16_t m_sourceValue = 0;
    uint16_t m_destinationValue = 0;
    uint16_t m_destinationAddress = 0;
    int32_t m_storageMode = kStoreRegisterWord;
};
