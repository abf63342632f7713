#include "assembler/ValueFit.h"

#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

namespace {

// " (value)" as written: its 32 bits while they are the value, else the
// exact value, and nothing when that is not known either.
std::string WrittenValue(uint32_t value, const ExactValue& exact) {
    if (FitsIn32Bits(exact))
        return platform::Format(" (%Xh)", unsigned(value));
    if (!exact.known)
        return std::string();
    if (exact.value < 0)
        return platform::Format(" (-%llXh)", 0ULL - static_cast<unsigned long long>(exact.value));
    return platform::Format(" (%llXh)", static_cast<unsigned long long>(exact.value));
}

} // namespace

std::string TruncationMessage(std::string_view expression, uint32_t value, const ExactValue& exact,
                              int bits) {
    if (ValueFits(value, exact, bits))
        return std::string();
    const uint32_t stored = value & (0xFFFFFFFFu >> (32 - bits));
    return platform::Format("Value '%.*s'%s does not fit in %d bits, cut to %0*Xh",
                            int(expression.size()), expression.data(),
                            WrittenValue(value, exact).c_str(), bits, bits / 4, unsigned(stored));
}

std::string ByteImmediateMessage(std::string_view expression, uint32_t value,
                                 const ExactValue& exact) {
    if (ValueFits(value, exact, 8))
        return std::string();
    return platform::Format("Value '%.*s'%s does not fit in 8 bits, the byte operation uses %02Xh "
                            "of %04Xh",
                            int(expression.size()), expression.data(),
                            WrittenValue(value, exact).c_str(), unsigned(value & 0xFF),
                            unsigned(value & 0xFFFF));
}

void WarnIfTruncated(CSourceLine& line, std::string_view expression, uint32_t value,
                     const ExactValue& exact, int bits) {
    if (ValueFits(value, exact, bits))
        return;
    line.Warning(kTruncatedValueWarning, TruncationMessage(expression, value, exact, bits));
}

void WarnIfTruncated(std::string_view expression, uint32_t value, const ExactValue& exact,
                     int bits) {
    if (ValueFits(value, exact, bits))
        return;
    if (CSourceLine* line = GetCurrentLine())
        WarnIfTruncated(*line, expression, value, exact, bits);
}
