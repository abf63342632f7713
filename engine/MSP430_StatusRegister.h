#pragma once
// The bits of the status register (R2) that the model gives a meaning: the
// four flags, and the one bit an interrupt leaves standing. The processor
// and the pure functions of the instructions both read them from here.
#include <cstdint>

namespace msp430_status {

inline constexpr uint16_t kFlagC = 0x0001;
inline constexpr uint16_t kFlagZ = 0x0002;
inline constexpr uint16_t kFlagN = 0x0004;
inline constexpr uint16_t kFlagV = 0x0100;
inline constexpr uint16_t kArithmeticFlags = kFlagC | kFlagZ | kFlagN | kFlagV;
// The only status bit that survives an interrupt.
inline constexpr uint16_t kInterruptKeptBits = 0x0080;

} // namespace msp430_status
