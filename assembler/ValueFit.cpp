#include "assembler/ValueFit.h"

#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

std::string TruncationMessage(std::string_view expression, uint32_t value, int bits) {
    if (FitsInBits(value, bits))
        return std::string();
    const uint32_t stored = value & (0xFFFFFFFFu >> (32 - bits));
    return platform::Format("Value '%.*s' (%Xh) does not fit in %d bits, cut to %0*Xh",
                            int(expression.size()), expression.data(), unsigned(value), bits,
                            bits / 4, unsigned(stored));
}

void WarnIfTruncated(std::string_view expression, uint32_t value, int bits) {
    if (FitsInBits(value, bits))
        return;
    if (CSourceLine* line = GetCurrentLine())
        line->Warning(kTruncatedValueWarning, TruncationMessage(expression, value, bits));
}
