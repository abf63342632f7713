#pragma once
// The three programs of the processor and run-control benchmarks, which
// bench/compare_mspdebug.sh hands the reference simulator too (keep both in
// step). Each ends at its "end" address, where it starts over, so a simulator
// stepping a fixed count runs the same mix.
#include "engine/MSP430.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

struct Program {
    const char* name;
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> blocks; // address, words
    uint16_t end;
};

// countdown: mov #100,r14 / l1: mov #-1,r15 / l2: dec r15 / jnz l2 / dec r14 /
//            jnz l1 / end: jmp start                      (13 M instructions)
inline const Program kCountdown{
    "countdown",
    {{0xF000, {0x403E, 0x0064, 0x433F, 0x831F, 0x23FE, 0x831E, 0x23FB, 0x3FF8}}},
    0xF00E};

// copy: mov #50000,r6 / s: mov #0x0200,r4 / mov #0x0300,r5 /
//       l: mov @r4+,0(r5) / add #2,r5 / cmp #0x0280,r4 / jne l /
//       dec r6 / jnz s / end: jmp start                    (13 M instructions)
inline const Program kCopy{"copy",
                           {{0xF000,
                             {0x4036, 0xC350, 0x4034, 0x0200, 0x4035, 0x0300, 0x44B5, 0x0000,
                              0x5325, 0x9034, 0x0280, 0x23FA, 0x8316, 0x23F4, 0x3FF1}}},
                           0xF01C};

// mixed: mov #0x0A00,SP / mov #1000,r11 / clr r8 / clr r10 /
//        o: mov #1000,r7 / l: call #sub / push r8 / add.b #1,r8 / pop r9 /
//        dadd #1,r10 / mov r10,&0x0200 / dec r7 / jnz l / dec r11 / jnz o /
//        end: jmp start
//   sub: mov.b &0x0200,r9 / xor.b #-1,r9 / ret             (11 M instructions)
inline const Program kMixed{"mixed",
                            {{0xF000, {0x4031, 0x0A00, 0x403B, 0x03E8, 0x4308, 0x430A, 0x4037,
                                       0x03E8, 0x12B0, 0xF040, 0x1208, 0x5358, 0x4139, 0xA31A,
                                       0x4A82, 0x0200, 0x8317, 0x23F6, 0x831B, 0x23F2, 0x3FEB}},
                             {0xF040, {0x4259, 0x0200, 0xE379, 0x4130}}},
                            0xF028};

inline const Program* const kPrograms[] = {&kCountdown, &kCopy, &kMixed};

inline void Place(CMSP430& processor, const Program& program) {
    for (const auto& [start, words] : program.blocks) {
        uint16_t address = start;
        for (uint16_t word : words) {
            processor.WriteWord(address, word);
            address = uint16_t(address + 2);
        }
    }
    processor.SetRegister(0, 0xF000);
}

} // namespace bench
