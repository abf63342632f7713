/*
 * Builds the texts of warning 2007. CutMessage covers a number or intermediate result cut beyond
 * 32 bits, TruncationMessage a 32-bit value too wide for its field, and ByteImmediateMessage a
 * byte instruction's immediate. The WarnIfTruncated pair posts the first two; the lineless one
 * posts only when a line is current.
 */
#include "assembler/ValueFit.h"

#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

namespace {

// " (value)" as it was before the cut, nothing when that is not known.
std::string ExactText(const ExactValue& exact) {
    if (!exact.known)
        return std::string();
    if (exact.value < 0)
        return platform::Format(" (-%llXh)", 0ULL - static_cast<unsigned long long>(exact.value));
    return platform::Format(" (%llXh)", static_cast<unsigned long long>(exact.value));
}

} // namespace

std::string CutMessage(std::string_view expression, const ValueCut& cut) {
    // A cut whose span runs past the given text yields nothing rather than reading beyond it.
    if (!cut.Happened() || cut.offset + cut.length > expression.size())
        return std::string();
    const std::string_view text = expression.substr(cut.offset, cut.length);
    return platform::Format("Value '%.*s'%s does not fit in 32 bits, cut to %08Xh",
                            int(text.size()), text.data(), ExactText(cut.exact).c_str(),
                            unsigned(cut.value));
}

std::string TruncationMessage(std::string_view expression, uint32_t value, int bits) {
    if (bits >= 32 || FitsInBits(value, bits))
        return std::string();
    // The low bits kept, printed with bits / 4 digits: 10000h in 16 bits is stored as 0000h, while
    // FFFFFFFFh fits 8 bits as -1.
    const uint32_t stored = value & (0xFFFFFFFFu >> (32 - bits));
    return platform::Format("Value '%.*s' (%Xh) does not fit in %d bits, cut to %0*Xh",
                            int(expression.size()), expression.data(), unsigned(value), bits,
                            bits / 4, unsigned(stored));
}

std::string ByteImmediateMessage(std::string_view expression, uint32_t value) {
    // Shows the low byte used and the low word held: 1234h gives 34h of 1234h.
    return platform::Format("Value '%.*s' (%Xh) does not fit in 8 bits, the byte operation uses "
                            "%02Xh of %04Xh",
                            int(expression.size()), expression.data(), unsigned(value),
                            unsigned(value & 0xFF), unsigned(value & 0xFFFF));
}

void WarnIfTruncated(CSourceLine& line, std::string_view expression, uint32_t value,
                     const ValueTrace& trace, int bits) {
    // Both checks run, so one value can draw two warnings: first the cut beyond 32 bits, then the
    // field width.
    if (const std::string cut = CutMessage(expression, trace.cut); !cut.empty())
        line.Warning(kTruncatedValueWarning, cut);
    if (const std::string cut = TruncationMessage(expression, value, bits); !cut.empty())
        line.Warning(kTruncatedValueWarning, cut);
}

void WarnIfTruncated(std::string_view expression, uint32_t value, const ValueTrace& trace,
                     int bits) {
    // Skips the lookup of the current line when neither warning would be given.
    if (!trace.cut.Happened() && (bits >= 32 || FitsInBits(value, bits)))
        return;
    if (CSourceLine* line = GetCurrentLine())
        WarnIfTruncated(*line, expression, value, trace, bits);
}
