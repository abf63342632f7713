#include "engine/MSP430.h"

#include "engine/MSP430_DoubleOperand.h"
#include "engine/MSP430_SingleOperand.h"

#include "engine/BreakpointManager.h"
#include "engine/DebugInfo.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/TextFile.h"
#include "platform/TextHexFile.h"

#include <sys/stat.h>

namespace {

constexpr const char* kClassName = "CMSP430";
constexpr unsigned kRegisterCount = 16;

} // namespace

CMSP430::CMSP430()
    : m_singleOperand(std::make_unique<CMSP430_SingleOperand>(*this)),
      m_doubleOperand(std::make_unique<CMSP430_DoubleOperand>(*this)),
      m_breakpointManager(std::make_unique<CBreakpointManager>(*this)) {
    m_image.fill(0xFF);
    for (unsigned index = 0; index < kRegisterCount; ++index)
        SetRegister(static_cast<uint16_t>(index), 0);
    m_srChanged = false;
    m_memory = m_image;
}

CMSP430::~CMSP430() {
    // A run still going is stopped first; listeners still registered then go
    // with the processor (the list owns them).
    m_breakpointManager.reset();
}

std::string CMSP430::GetError() const {
    std::lock_guard lock(m_lock);
    return m_error.Get();
}

CListenerMSP430* CMSP430::AddListener(std::unique_ptr<CListenerMSP430> listener) {
    std::lock_guard lock(m_lock);
    return m_listeners.Add(std::move(listener));
}

std::unique_ptr<CListenerMSP430> CMSP430::RemoveListener(const CListenerMSP430* listener) {
    std::lock_guard lock(m_lock);
    return m_listeners.Remove(listener);
}

bool CMSP430::SuspendNotifications() {
    m_listeners.Disable();
    return true;
}

bool CMSP430::ResumeNotifications() {
    std::lock_guard lock(m_lock);
    m_listeners.Enable();
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        if (index != 3)
            m_listeners.OnRegisterChanged(static_cast<uint16_t>(index), m_registers[index]);
    }
    NotifyCounters();
    return true;
}

void CMSP430::ReportRegisterIndexError() const {
    // The box names SetRegister for reads as well: one text for both.
    platform::ReportCriticalError(kClassName, "SetRegister", "Invalid register index");
}

void CMSP430::SetRegister(uint16_t index, uint16_t value) {
    std::lock_guard lock(m_lock);
    if (index >= kRegisterCount) {
        ReportRegisterIndexError();
        return;
    }
    StoreRegister(index, value);
}

bool CMSP430::SetPC(uint16_t value) {
    std::lock_guard lock(m_lock);
    m_registers[0] = value;
    m_listeners.OnRegisterChanged(0, value);
    return true;
}

bool CMSP430::SetSR(uint16_t value) {
    std::lock_guard lock(m_lock);
    m_registers[2] = value;
    m_listeners.OnRegisterChanged(2, value);
    return true;
}

uint16_t CMSP430::GetPC() const {
    std::lock_guard lock(m_lock);
    return m_registers[0];
}

uint16_t CMSP430::GetSR() const {
    std::lock_guard lock(m_lock);
    return m_registers[2];
}

void CMSP430::SetC() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagC, true);
}
void CMSP430::ClearC() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagC, false);
}
void CMSP430::SetZ() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagZ, true);
}
void CMSP430::ClearZ() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagZ, false);
}
void CMSP430::SetN() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagN, true);
}
void CMSP430::ClearN() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagN, false);
}
void CMSP430::SetV() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagV, true);
}
void CMSP430::ClearV() {
    std::lock_guard lock(m_lock);
    SetFlagBits(kFlagV, false);
}
bool CMSP430::GetC() const {
    return (GetSR() & kFlagC) != 0;
}
bool CMSP430::GetZ() const {
    return (GetSR() & kFlagZ) != 0;
}
bool CMSP430::GetN() const {
    return (GetSR() & kFlagN) != 0;
}
bool CMSP430::GetV() const {
    return (GetSR() & kFlagV) != 0;
}

bool CMSP430::ReadByte(uint16_t address, uint8_t& out) const {
    std::lock_guard lock(m_lock);
    out = LoadByte(address);
    return true;
}

bool CMSP430::ReadWord(uint16_t address, uint16_t& out) const {
    std::lock_guard lock(m_lock);
    out = LoadWord(address);
    return true;
}

bool CMSP430::WriteByte(uint16_t address, uint8_t value) {
    std::lock_guard lock(m_lock);
    StoreByte(address, value);
    return true;
}

bool CMSP430::WriteWord(uint16_t address, uint16_t value) {
    std::lock_guard lock(m_lock);
    StoreWord(address, value);
    return true;
}

bool CMSP430::FetchWord(uint16_t& out) {
    std::lock_guard lock(m_lock);
    out = Fetch();
    return true;
}

void CMSP430::PushWord(uint16_t value) {
    StoreRegister(1, static_cast<uint16_t>(m_registers[1] - 2));
    StoreWord(m_registers[1], value);
}

uint16_t CMSP430::PopWord() {
    const uint16_t value = LoadWord(m_registers[1]);
    StoreRegister(1, static_cast<uint16_t>(m_registers[1] + 2));
    return value;
}

bool CMSP430::Push(uint16_t value) {
    std::lock_guard lock(m_lock);
    PushWord(value);
    return true;
}

bool CMSP430::Pop(uint16_t& out) {
    std::lock_guard lock(m_lock);
    out = PopWord();
    return true;
}

int CMSP430::EnterCall() {
    return m_callDepth.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CMSP430::LeaveCall() {
    // Only execution writes the depth (under the lock); other threads only read it.
    int depth = m_callDepth.load(std::memory_order_relaxed) - 1;
    if (depth < 0)
        depth = 0;
    m_callDepth.store(depth, std::memory_order_relaxed);
    return depth;
}

uint32_t CMSP430::GetCycles() const {
    std::lock_guard lock(m_lock);
    return m_cycles;
}

uint32_t CMSP430::GetInstructions() const {
    std::lock_guard lock(m_lock);
    return m_instructions;
}

bool CMSP430::IsImageLoaded() const {
    return m_imageLoaded.load(std::memory_order_relaxed);
}

const CDebugInfo* CMSP430::GetDebugInfo() const {
    std::lock_guard lock(m_lock);
    return m_debugInfo;
}

// ---------------------------------------------------------------------------
// Instruction execution

void CMSP430::SetErrorText(const char* text) {
    m_error.Set(text);
}

void CMSP430::FailInvalidInstruction(uint16_t opcode) {
    const unsigned long address = static_cast<uint16_t>(m_registers[0] - 2);
    m_error.Set(platform::Format("Invalid instruction %04lX at %04lX",
                                 static_cast<unsigned long>(opcode), address));
}

namespace {

// Z and N of a result of the given width.
inline uint16_t ZeroNegativeFlags(uint32_t result, uint32_t mask, uint32_t sign) {
    uint16_t flags = 0;
    if ((result & mask) == 0)
        flags |= CMSP430::kFlagZ;
    if (result & sign)
        flags |= CMSP430::kFlagN;
    return flags;
}

// The nibbles of a binary-coded decimal value as a number; false when a
// nibble is not a decimal digit.
bool DecimalFromBcd(uint32_t bcd, int digits, uint32_t& number) {
    number = 0;
    uint32_t scale = 1;
    for (int digit = 0; digit < digits; ++digit) {
        const uint32_t nibble = (bcd >> (4 * digit)) & 0xF;
        if (nibble > 9)
            return false;
        number += nibble * scale;
        scale *= 10;
    }
    return true;
}

uint32_t BcdFromDecimal(uint32_t number, int digits) {
    uint32_t bcd = 0;
    for (int digit = 0; digit < digits; ++digit) {
        bcd |= (number % 10) << (4 * digit);
        number /= 10;
    }
    return bcd;
}

constexpr uint16_t kArithmeticFlags =
    CMSP430::kFlagC | CMSP430::kFlagZ | CMSP430::kFlagN | CMSP430::kFlagV;

} // namespace

void CMSP430::FailDecimalOperand(const char* which, uint32_t value) {
    m_error.Set(
        platform::Format("Invalid decimally-coded value for %s parameter %04X", which, value));
}

bool CMSP430::DecodeFormat1(uint16_t opcode, uint16_t& source, uint16_t& destination) {
    return m_doubleOperand->Decode(opcode, source, destination);
}

bool CMSP430::StoreFormat1(uint16_t value) {
    return m_doubleOperand->StoreDestination(value);
}

bool CMSP430::IsFormat1DestinationSR() const {
    return m_doubleOperand->IsDestinationSR();
}

int CMSP430::Format1Cycles() const {
    return m_doubleOperand->GetCycles();
}

// The arithmetic of one format I instruction on operands masked to the width:
// the result, which flags it replaces and their new values. False (DADD's
// invalid digits) fails the instruction.
template <unsigned Op>
[[gnu::always_inline]] inline bool CMSP430::ComputeFormat1(uint32_t s, uint32_t d,
                                                           const Width& width, uint32_t& result,
                                                           uint16_t& flagMask, uint16_t& flags) {
    flagMask = kArithmeticFlags;
    if constexpr (Op == 0x4) { // MOV
        result = s;
        flagMask = 0;
    } else if constexpr (Op == 0x5 || Op == 0x6) { // ADD, ADDC
        const uint32_t sum = d + s + ((Op == 0x6 && FlagC()) ? 1 : 0);
        result = sum & width.mask;
        flags = ZeroNegativeFlags(result, width.mask, width.sign);
        if (sum & width.carry)
            flags |= kFlagC;
        if (((s ^ d) & width.sign) == 0 && ((result ^ d) & width.sign) != 0)
            flags |= kFlagV;
    } else if constexpr (Op == 0x7 || Op == 0x8 || Op == 0x9) { // SUBC, SUB, CMP
        const int32_t borrow = (Op == 0x7 && !FlagC()) ? 1 : 0;
        const int32_t difference = static_cast<int32_t>(d) - static_cast<int32_t>(s) - borrow;
        result = static_cast<uint32_t>(difference) & width.mask;
        flags = ZeroNegativeFlags(result, width.mask, width.sign);
        // C is the inverted borrow.
        if (difference >= 0)
            flags |= kFlagC;
        if (((s ^ d) & width.sign) != 0 && ((result ^ d) & width.sign) != 0)
            flags |= kFlagV;
    } else if constexpr (Op == 0xA) { // DADD
        const int digits = width.mask == 0xFF ? 2 : 4;
        uint32_t sNumber = 0;
        uint32_t dNumber = 0;
        // The source is tested first.
        if (!DecimalFromBcd(s, digits, sNumber)) {
            FailDecimalOperand("source", s);
            return false;
        }
        if (!DecimalFromBcd(d, digits, dNumber)) {
            FailDecimalOperand("destination", d);
            return false;
        }
        uint32_t sum = dNumber + sNumber + (FlagC() ? 1 : 0);
        const uint32_t limit = digits == 2 ? 100 : 10000;
        const bool carry = sum >= limit;
        if (carry)
            sum %= limit;
        result = BcdFromDecimal(sum, digits) & width.mask;
        flags = ZeroNegativeFlags(result, width.mask, width.sign);
        if (carry)
            flags |= kFlagC;
        flagMask = kFlagC | kFlagZ | kFlagN; // V unchanged
    } else if constexpr (Op == 0xC) {        // BIC
        result = d & ~s & width.mask;
        flagMask = 0;
    } else if constexpr (Op == 0xD) { // BIS
        result = d | s;
        flagMask = 0;
    } else { // BIT, XOR, AND: C is the inverse of Z
        result = (Op == 0xE ? (d ^ s) : (d & s)) & width.mask;
        flags = ZeroNegativeFlags(result, width.mask, width.sign);
        if ((flags & kFlagZ) == 0)
            flags |= kFlagC;
        if (Op == 0xE && (s & width.sign) != 0 && (d & width.sign) != 0)
            flags |= kFlagV;
    }
    return true;
}

template <unsigned Op, bool Byte>
[[gnu::always_inline]] inline bool CMSP430::ExecuteFormat1(uint16_t opcode) {
    constexpr bool kStores = Op != 0x9 && Op != 0xB; // CMP and BIT only set flags
    const unsigned sourceMode = (opcode >> 4) & 3;
    const unsigned sourceRegister = (opcode >> 8) & 0xF;
    const unsigned destinationRegister = opcode & 0xF;
    constexpr Width width = Byte ? Width{0xFF, 0x80, 0x100} : Width{0xFFFF, 0x8000, 0x10000};
    // Register destinations (not the constant generator) with a register or
    // constant-generator source: no memory, no extension word.
    const bool constantSource = sourceRegister == 3 || (sourceRegister == 2 && sourceMode >= 2);
    if ((opcode & 0x0080) == 0 && destinationRegister != 3 && (sourceMode == 0 || constantSource)) {
        static constexpr uint16_t kConstants[2][4] = {{0, 0, 4, 8}, {0, 1, 2, 0xFFFF}};
        uint32_t s = 0;
        if (sourceRegister == 2 || sourceRegister == 3) {
            s = sourceMode == 0 && sourceRegister == 2 ? m_registers[2]
                                                       : kConstants[sourceRegister - 2][sourceMode];
        } else {
            s = m_registers[sourceRegister];
        }
        s &= width.mask;
        const uint32_t d = m_registers[destinationRegister] & width.mask;
        // Cycles: 1, or 2 with PC as the destination except for constant 1.
        m_cycles += (destinationRegister == 0 && !(sourceMode == 1 && sourceRegister == 3)) ? 2 : 1;
        uint32_t result = 0;
        uint16_t flagMask = 0;
        uint16_t flags = 0;
        if (!ComputeFormat1<Op>(s, d, width, result, flagMask, flags))
            return false;
        if (flagMask != 0 && destinationRegister != 2) {
            m_registers[2] = static_cast<uint16_t>((m_registers[2] & ~flagMask) | flags);
            m_srChanged = true;
        }
        if constexpr (kStores)
            StoreRegister(destinationRegister, static_cast<uint16_t>(result & width.mask));
        return true;
    }
    return ExecuteFormat1Decoded<Op>(opcode);
}

template <unsigned Op> bool CMSP430::ExecuteFormat1Decoded(uint16_t opcode) {
    constexpr bool kStores = Op != 0x9 && Op != 0xB;
    const Width width = WidthOf((opcode & 0x0040) != 0);
    uint16_t source = 0;
    uint16_t destination = 0;
    const bool decoded = DecodeFormat1(opcode, source, destination);
    // A failed instruction still took its cycles.
    m_cycles += static_cast<uint32_t>(Format1Cycles());
    if (!decoded)
        return false;
    uint32_t result = 0;
    uint16_t flagMask = 0;
    uint16_t flags = 0;
    if (!ComputeFormat1<Op>(source & width.mask, destination & width.mask, width, result, flagMask,
                            flags))
        return false;
    if (flagMask != 0 && !IsFormat1DestinationSR()) {
        m_registers[2] = static_cast<uint16_t>((m_registers[2] & ~flagMask) | flags);
        m_srChanged = true;
    }
    if constexpr (kStores)
        return StoreFormat1(static_cast<uint16_t>(result & width.mask));
    return true;
}

namespace {

// For each jump condition (opcode bits 12-10), a 16-bit mask of the flag
// combinations (index V N Z C, one bit each) under which the jump is taken.
constexpr std::array<uint16_t, 8> MakeJumpMasks() {
    std::array<uint16_t, 8> masks{};
    for (unsigned flags = 0; flags < 16; ++flags) {
        const bool c = flags & 1, z = flags & 2, n = flags & 4, v = flags & 8;
        const bool taken[8] = {!z, z, !c, c, n, n == v, n != v, true};
        for (unsigned condition = 0; condition < 8; ++condition) {
            if (taken[condition])
                masks[condition] = static_cast<uint16_t>(masks[condition] | (1u << flags));
        }
    }
    return masks;
}

constexpr std::array<uint16_t, 8> kJumpMasks = MakeJumpMasks();

} // namespace

[[gnu::always_inline]] inline bool CMSP430::ExecuteJump(uint16_t opcode) {
    // The flags as they are before the jump: C, Z, N in bits 0-2, V from bit 8.
    const uint16_t sr = m_registers[2];
    const unsigned flags = (sr & 0x0007) | ((sr >> 5) & 0x0008);
    if ((kJumpMasks[(opcode >> 10) & 7] >> flags) & 1) {
        // A signed 10-bit word offset.
        uint16_t offset = static_cast<uint16_t>((opcode & 0x01FF) * 2);
        if (opcode & 0x0200)
            offset |= 0xFC00;
        m_registers[0] = static_cast<uint16_t>(m_registers[0] + offset);
        m_listeners.OnRegisterChanged(0, m_registers[0]);
    }
    m_cycles += 2;
    return true;
}

bool CMSP430::ExecuteFormat2(uint16_t opcode) {
    bool executed = false;
    switch (opcode & 0x0F80) {
    case 0x000:
        executed = ExecuteRRC(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetShiftCycles());
        break;
    case 0x080:
        executed = ExecuteSWPB(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetShiftCycles());
        break;
    case 0x100:
        executed = ExecuteRRA(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetShiftCycles());
        break;
    case 0x180:
        executed = ExecuteSXT(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetShiftCycles());
        break;
    case 0x200:
        executed = ExecutePUSH(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetPushCycles());
        break;
    case 0x280:
        executed = ExecuteCALL(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetCallCycles());
        break;
    case 0x300:
        executed = ExecuteRETI(opcode);
        m_cycles += static_cast<uint32_t>(m_singleOperand->GetRetiCycles());
        break;
    default:
        FailInvalidInstruction(opcode);
        break;
    }
    return executed;
}

bool CMSP430::StoreShiftResult(uint16_t result, bool carry, bool overflow) {
    if (!m_singleOperand->IsDestinationSR()) {
        const Width width = WidthOf(m_singleOperand->IsByte());
        uint16_t flags = ZeroNegativeFlags(result, width.mask, width.sign);
        if (carry)
            flags |= kFlagC;
        if (overflow)
            flags |= kFlagV;
        StoreArithmeticFlags(flags);
    }
    return m_singleOperand->StoreDestination(result);
}

bool CMSP430::ExecuteRRC(uint16_t opcode) {
    uint16_t operand = 0;
    if (!m_singleOperand->Decode(opcode, operand))
        return false;
    const Width width = WidthOf(m_singleOperand->IsByte());
    const uint32_t value = operand & width.mask;
    const bool carryIn = FlagC();
    uint32_t result = value >> 1;
    if (carryIn)
        result |= width.sign;
    const bool overflow = (value & width.sign) == 0 && carryIn;
    return StoreShiftResult(static_cast<uint16_t>(result), (value & 1) != 0, overflow);
}

bool CMSP430::ExecuteRRA(uint16_t opcode) {
    uint16_t operand = 0;
    if (!m_singleOperand->Decode(opcode, operand))
        return false;
    const Width width = WidthOf(m_singleOperand->IsByte());
    const uint32_t value = operand & width.mask;
    const uint32_t result = (value >> 1) | (value & width.sign);
    return StoreShiftResult(static_cast<uint16_t>(result), (value & 1) != 0, false);
}

bool CMSP430::ExecuteSWPB(uint16_t opcode) {
    uint16_t operand = 0;
    if (!m_singleOperand->Decode(opcode, operand))
        return false;
    if (m_singleOperand->IsByte()) {
        SetErrorText("Invalid use of SWPB.B");
        return false;
    }
    return m_singleOperand->StoreDestination(
        static_cast<uint16_t>((operand >> 8) | (operand << 8)));
}

bool CMSP430::ExecuteSXT(uint16_t opcode) {
    uint16_t operand = 0;
    if (!m_singleOperand->Decode(opcode, operand))
        return false;
    if (m_singleOperand->IsByte()) {
        SetErrorText("Invalid use of SXT.B");
        return false;
    }
    uint16_t result = operand & 0x00FF;
    if (result & 0x0080)
        result |= 0xFF00;
    if (!m_singleOperand->IsDestinationSR()) {
        uint16_t flags = ZeroNegativeFlags(result, 0xFFFF, 0x8000);
        if (result != 0)
            flags |= kFlagC;
        StoreArithmeticFlags(flags);
    }
    return m_singleOperand->StoreDestination(result);
}

bool CMSP430::ExecutePUSH(uint16_t opcode) {
    uint16_t operand = 0;
    if (!m_singleOperand->Decode(opcode, operand))
        return false;
    // PUSH.B #n keeps its whole extension word; every other byte operand
    // is pushed with a zero high byte.
    if (m_singleOperand->IsByte() && !m_singleOperand->IsImmediate())
        operand &= 0x00FF;
    PushWord(operand);
    return true;
}

bool CMSP430::ExecuteCALL(uint16_t opcode) {
    uint16_t target = 0;
    if (!m_singleOperand->Decode(opcode, target))
        return false;
    if (m_singleOperand->IsByte()) {
        SetErrorText("Invalid use of CALL.B");
        return false;
    }
    PushWord(m_registers[0]);
    EnterCall();
    StoreRegister(0, target);
    return true;
}

bool CMSP430::ExecuteRETI(uint16_t opcode) {
    if (opcode != 0x1300) {
        m_error.Set(platform::Format("Invalid opcode %04X", static_cast<unsigned>(opcode)));
        return false;
    }
    StoreRegister(2, PopWord());
    StoreRegister(0, PopWord());
    LeaveCall();
    return true;
}

bool CMSP430::ExecuteInvalid(CMSP430& cpu, uint16_t opcode) {
    cpu.FailInvalidInstruction(opcode);
    return false;
}

bool CMSP430::ExecuteFormat2Entry(CMSP430& cpu, uint16_t opcode) {
    return cpu.ExecuteFormat2(opcode);
}

bool CMSP430::ExecuteJumpEntry(CMSP430& cpu, uint16_t opcode) {
    return cpu.ExecuteJump(opcode);
}

template <unsigned Op, bool Byte> bool CMSP430::ExecuteFormat1Entry(CMSP430& cpu, uint16_t opcode) {
    const bool executed = cpu.ExecuteFormat1<Op, Byte>(opcode);
    // RET: the exact word of MOV @SP+,PC ends a call level.
    if (Op == 0x4 && opcode == 0x4130)
        cpu.LeaveCall();
    return executed;
}

// One small function per opcode group and operand width (bit 6), so that the
// common path of each keeps its values in registers and its width constant.
#define MSP_FORMAT1_ENTRIES(op)                                                                    \
    &CMSP430::ExecuteFormat1Entry<op, false>, &CMSP430::ExecuteFormat1Entry<op, true>
const CMSP430::Executor CMSP430::kExecutors[32] = {
    &CMSP430::ExecuteInvalid,      &CMSP430::ExecuteInvalid,   &CMSP430::ExecuteFormat2Entry,
    &CMSP430::ExecuteFormat2Entry, &CMSP430::ExecuteJumpEntry, &CMSP430::ExecuteJumpEntry,
    &CMSP430::ExecuteJumpEntry,    &CMSP430::ExecuteJumpEntry, MSP_FORMAT1_ENTRIES(0x4),
    MSP_FORMAT1_ENTRIES(0x5),      MSP_FORMAT1_ENTRIES(0x6),   MSP_FORMAT1_ENTRIES(0x7),
    MSP_FORMAT1_ENTRIES(0x8),      MSP_FORMAT1_ENTRIES(0x9),   MSP_FORMAT1_ENTRIES(0xA),
    MSP_FORMAT1_ENTRIES(0xB),      MSP_FORMAT1_ENTRIES(0xC),   MSP_FORMAT1_ENTRIES(0xD),
    MSP_FORMAT1_ENTRIES(0xE),      MSP_FORMAT1_ENTRIES(0xF),
};
#undef MSP_FORMAT1_ENTRIES

bool CMSP430::Step() {
    RecursiveLock::ScopedHold hold(m_lock);
    m_srChanged = false;
    const uint16_t opcode = Fetch();
    const bool executed = kExecutors[((opcode >> 11) & 0x1E) | ((opcode >> 6) & 1)](*this, opcode);
    ++m_instructions;
    // One test of the switch for the three events: a run at full speed does
    // no listener work.
    if (m_listeners.IsEnabled())
        NotifyStep();
    return executed;
}

void CMSP430::NotifyStep() {
    m_listeners.OnRegisterChanged(0, m_registers[0]);
    if (m_srChanged)
        m_listeners.OnRegisterChanged(2, m_registers[2]);
    NotifyCounters();
}

// ---------------------------------------------------------------------------
// Program image, reset and interrupts

bool CMSP430::ClearImage() {
    std::lock_guard lock(m_lock);
    m_image.fill(0xFF);
    return true;
}

bool CMSP430::ClearImage(const std::string& path) {
    std::lock_guard lock(m_lock);
    ClearImage();
    return LoadHexImage(path);
}

bool CMSP430::LoadHexImage(const std::string& path) {
    std::lock_guard lock(m_lock);
    CTextHexFile file;
    if (!file.Open(path, CHexImageFile::kOpenRead)) {
        // The file's own text for one that cannot be opened is the system's
        // alone: the message names the file, as the tools' messages do.
        platform::TextFileReader probe;
        if (!probe.Open(path)) {
            m_error.Set(
                platform::Format("Cannot open %s: %s", path.c_str(), probe.Error().c_str()));
            return false;
        }
        return platform::RelayError(m_error, file);
    }
    // Blocks come sorted by address; bytes beyond 0xFFFF stay out of the image.
    const int count = file.GetBlockCount();
    for (int index = 0; index < count; ++index) {
        CHexBlock* block = file.GetBlock(index);
        if (!block->Merge(m_image.data(), 0, static_cast<uint32_t>(kMemorySize))) {
            m_error.Set(platform::Format("Error loading hex blocks from %s:  %s", path.c_str(),
                                         block->GetError().c_str()));
            file.Close();
            return false;
        }
    }
    file.Close();
    return true;
}

namespace {

// What tells one version of a file from another: its size and modification
// time to the nanosecond; empty when the file cannot be examined.
std::string FileIdentity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::string();
    return platform::Format("%lld:%lld.%09ld", static_cast<long long>(status.st_size),
                            static_cast<long long>(status.st_mtim.tv_sec),
                            static_cast<long>(status.st_mtim.tv_nsec));
}

} // namespace

bool CMSP430::LoadImage(CDebugInfo* info) {
    std::lock_guard lock(m_lock);
    if (info == nullptr) {
        m_debugInfo = nullptr;
        m_imageLoaded = false;
        return true;
    }
    const std::string& path = info->GetTextFilePath();
    if (m_debugInfo == info && m_imageLoaded && info->CompareTimestamp(m_debugInfoStamp) == 0 &&
        path == m_imagePath && !m_imageFileIdentity.empty() &&
        FileIdentity(path) == m_imageFileIdentity)
        return true; // this load is in the image already
    m_debugInfo = info;
    m_debugInfoStamp = info->GetTimestamp();
    m_imagePath = path;
    m_imageFileIdentity = FileIdentity(path);
    if (!ClearImage(path)) {
        m_debugInfo = nullptr;
        m_imageLoaded = false;
        return false;
    }
    m_imageLoaded = true;
    return true;
}

bool CMSP430::ResetState() {
    std::lock_guard lock(m_lock);
    for (unsigned index = 0; index < kRegisterCount; ++index)
        StoreRegister(index, 0);
    m_memory = m_image;
    return true;
}

bool CMSP430::Reset() {
    std::lock_guard lock(m_lock);
    ResetState();
    SetPC(LoadWord(kResetVector));
    SetSR(0);
    m_instructions = 0;
    m_cycles = 3;
    NotifyCounters();
    return true;
}

bool CMSP430::GenerateInterrupt(uint16_t vector) {
    std::lock_guard lock(m_lock);
    if (vector < 0xFFE0 || (vector & 1) != 0) {
        m_error.Set(platform::Format("Attempted use of invalid interrupt vector %04X",
                                     static_cast<unsigned>(vector)));
        return false;
    }
    const uint16_t handler = LoadWord(vector);
    EnterCall();
    PushWord(m_registers[0]);
    PushWord(m_registers[2]);
    SetSR(m_registers[2] & kInterruptKeptBits);
    SetPC(handler);
    m_cycles += 6;
    NotifyCounters();
    return true;
}
