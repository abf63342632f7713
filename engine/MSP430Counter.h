#pragma once
// The type of the processor's cycle and instruction counters. At the speed a
// run reaches, 32 bits wrap within seconds; 64 bits last for centuries, so a
// count only ever goes down when the counters are reset.
#include <cstdint>

using MSP430Counter = std::uint64_t;
