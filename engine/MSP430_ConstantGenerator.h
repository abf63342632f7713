#pragma once
// The constant generator: the source operands that R2 and R3 give without
// reading memory or an extension word. R3 gives 0, 1, 2 and -1 in modes 0
// to 3; R2 gives 4 and 8 in modes 2 and 3 (in modes 0 and 1 it is SR and the
// base of absolute addresses). Format I reads both; format II reads only R3's
// (R2 is an ordinary pointer there), though its cycle table counts R2's
// forms as constants too.
#include <cstdint>

namespace msp430_constants {

// Whether a source of this register and mode (0 to 3) is a constant.
constexpr bool IsGenerated(unsigned reg, unsigned mode) {
    return reg == 3 || (reg == 2 && mode >= 2);
}

// The constants by register (R2, R3) and mode; R2's first two are no constants.
inline constexpr uint16_t kGenerated[2][4] = {{0, 0, 4, 8}, {0, 1, 2, 0xFFFF}};

// The constant of a form for which IsGenerated holds.
constexpr uint16_t Generated(unsigned reg, unsigned mode) {
    return kGenerated[reg - 2][mode];
}

} // namespace msp430_constants
