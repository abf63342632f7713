/*
 * Implements the simulated processor's state operations: register, flag, memory and stack access,
 * listener registration, program image loading, reset and interrupts. Each public operation takes
 * the recursive lock and then works through the unlocked private helpers (StoreRegister,
 * StoreWord, LoadWord, PushWord), which raise listener events as they write. The program image is
 * kept apart from memory: LoadImage and LoadHexImage fill the image, and only ResetState or Reset
 * copy it into memory, so a load must be followed by a reset before the loaded program runs. Reset
 * reads its start address from memory after that copy.
 */
#include "engine/MSP430.h"

#include "engine/BreakpointManager.h"
#include "engine/DebugInfo.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/PrintableText.h"
#include "platform/TextFile.h"
#include "platform/TextHexFile.h"

#include <sys/stat.h>

namespace {

// Names the class in critical error reports, such as the one for an invalid register index.
constexpr const char* kClassName = "CMSP430";
constexpr unsigned kRegisterCount = 16;

} // namespace

// The breakpoint manager is built from *this in the initializer list; as the last member, every
// other member is constructed before it. Memory starts as a copy of the image, which is all 0xFF
// at this point.
CMSP430::CMSP430() : m_breakpointManager(std::make_unique<CBreakpointManager>(*this)) {
    m_image.fill(0xFF);
    for (unsigned index = 0; index < kRegisterCount; ++index)
        SetRegister(static_cast<uint16_t>(index), 0);
    CopyImageToMemory();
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

// The returned pointer is the handle that RemoveListener later takes to give ownership back.
CListenerMSP430* CMSP430::AddListener(std::unique_ptr<CListenerMSP430> listener) {
    std::lock_guard lock(m_lock);
    return m_listeners.Add(std::move(listener));
}

std::unique_ptr<CListenerMSP430> CMSP430::RemoveListener(const CListenerMSP430* listener) {
    std::lock_guard lock(m_lock);
    return m_listeners.Remove(listener);
}

// Always returns true; from here, listener events are switched off until ResumeNotifications.
bool CMSP430::SuspendNotifications() {
    m_listeners.Disable();
    return true;
}

bool CMSP430::ResumeNotifications() {
    std::lock_guard lock(m_lock);
    m_listeners.Enable();
    // Listeners are enabled before the announcements so that those announcements reach them; the
    // registers go out first, then the counters.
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

// An index of 16 or more reports a critical error and changes nothing; a valid index is stored
// with a register event.
void CMSP430::SetRegister(uint16_t index, uint16_t value) {
    std::lock_guard lock(m_lock);
    if (index >= kRegisterCount) {
        ReportRegisterIndexError();
        return;
    }
    StoreRegister(index, value);
}

// Writes R0 directly and raises its event; unlike SetRegister, there is no index to check.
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

// The flag setters change SR bits through SetFlagBits, which raises no register event.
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
// Each flag test reads SR through GetSR, so each test takes the lock on its own.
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

// A 16-bit address always falls within the 64 KB, so no range test is needed; both reads always
// return true.
bool CMSP430::ReadByte(uint16_t address, uint8_t& out) const {
    std::lock_guard lock(m_lock);
    out = m_memory[address];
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

// Reads the word at PC and advances PC by 2 without a register event: with PC at 0xC000, it reads
// 0xC000-0xC001 and leaves PC at 0xC002. At 0xFFFE, PC wraps to 0x0000.
bool CMSP430::FetchWord(uint16_t& out) {
    std::lock_guard lock(m_lock);
    out = LoadWord(m_registers[0]);
    m_registers[0] = static_cast<uint16_t>(m_registers[0] + 2);
    return true;
}

// Lowers SP by 2 first, with its event, and then stores the word there: SP 0x0400 becomes 0x03FE,
// and the word lands at 0x03FE-0x03FF. The caller must already hold the lock.
void CMSP430::PushWord(uint16_t value) {
    StoreRegister(1, static_cast<uint16_t>(m_registers[1] - 2));
    StoreWord(m_registers[1], value);
}

// Works in the reverse order of PushWord: reads the word at SP, then raises SP by 2.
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

// Returns the depth after the increment, so a depth of 1 yields 2.
int CMSP430::EnterCall() {
    return m_callDepth.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CMSP430::LeaveCall() {
    // Only execution writes the depth (under the lock); other threads only read it.
    int depth = m_callDepth.load(std::memory_order_relaxed) - 1;
    // A return with the depth already at 0 leaves it at 0 rather than -1, so an uncounted return
    // never drives the depth negative.
    if (depth < 0)
        depth = 0;
    m_callDepth.store(depth, std::memory_order_relaxed);
    return depth;
}

MSP430Counter CMSP430::GetCycles() const {
    std::lock_guard lock(m_lock);
    return m_cycles;
}

MSP430Counter CMSP430::GetInstructions() const {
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
        // When the hex file fails to open, a plain text open of the same path separates two cases:
        // a file the system cannot open, reported with the system's own text, and a file whose hex
        // content was refused, whose error is relayed.
        if (!probe.Open(path)) {
            m_error.Set(platform::Format("Cannot open %s: %s", platform::InsertedText(path).c_str(),
                                         probe.Error().c_str()));
            return false;
        }
        return platform::RelayError(m_error, file);
    }
    // Blocks come sorted by address; bytes beyond 0xFFFF stay out of the image.
    const int count = file.GetBlockCount();
    for (int index = 0; index < count; ++index) {
        CHexBlock* block = file.GetBlock(index);
        // Each block merges into the image over the full 0 to 0x10000 range; the first block that
        // fails stops the load, and any blocks merged before it stay in the image.
        if (!block->Merge(m_image.data(), 0, static_cast<uint32_t>(kMemorySize))) {
            m_error.Set(platform::Format("Error loading hex blocks from %s:  %s",
                                         platform::InsertedText(path).c_str(),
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
    // For example, a 512-byte file modified at 10 s and 5 ns gives "512:10.000000005"; comparing
    // this text tells a rewritten file from an unchanged one at the same path.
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
    // NULL unbinds and marks no image as loaded, leaving the image and memory as they are.
    if (info == nullptr) {
        m_debugInfo = nullptr;
        m_imageLoaded = false;
        return true;
    }
    const std::string& path = info->GetTextFilePath();
    // A reload is skipped only when all of these hold; an empty identity, from a file that could
    // not be examined, always forces a reload.
    if (m_debugInfo == info && m_imageLoaded && info->CompareTimestamp(m_debugInfoStamp) == 0 &&
        path == m_imagePath && !m_imageFileIdentity.empty() &&
        FileIdentity(path) == m_imageFileIdentity)
        return true; // this load is in the image already
    m_debugInfo = info;
    m_debugInfoStamp = info->GetTimestamp();
    m_imagePath = path;
    m_imageFileIdentity = FileIdentity(path);
    // ClearImage fills the image with 0xFF before merging, so after a failed load the image holds
    // 0xFF plus any blocks merged before the failure; memory is untouched until the next reset.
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
    // Each register is zeroed with its own event; memory then becomes a copy of the image, which
    // also refreshes the byte that mirrors 0x0000.
    for (unsigned index = 0; index < kRegisterCount; ++index)
        StoreRegister(index, 0);
    CopyImageToMemory();
    return true;
}

bool CMSP430::Reset() {
    std::lock_guard lock(m_lock);
    ResetState();
    // The vector is read after ResetState, so PC comes from the freshly copied image: with 0x00
    // and 0xC0 at 0xFFFE, PC becomes 0xC000.
    SetPC(LoadWord(kResetVector));
    SetSR(0);
    // The stack the depth counted is gone: Step Out after a reset must not
    // stop at the first return of the restarted program.
    m_callDepth.store(0, std::memory_order_relaxed);
    m_instructions = 0;
    // A reset counts as 3 cycles and no instructions; the counters are announced after the PC and
    // SR events.
    m_cycles = 3;
    NotifyCounters();
    return true;
}

bool CMSP430::GenerateInterrupt(uint16_t vector) {
    std::lock_guard lock(m_lock);
    // Only even addresses from 0xFFE0 to 0xFFFE are vectors: 0xFFE1 and 0xFFDE both fail, setting
    // the error text and changing nothing else.
    if (vector < 0xFFE0 || (vector & 1) != 0) {
        m_error.Set(platform::Format("Attempted use of invalid interrupt vector %04X",
                                     static_cast<unsigned>(vector)));
        return false;
    }
    const uint16_t handler = LoadWord(vector);
    // The call depth is raised so that run control counts the handler like a call. PC is pushed
    // before SR, so SR ends up on top of the stack.
    EnterCall();
    PushWord(m_registers[0]);
    PushWord(m_registers[2]);
    // SR keeps only kInterruptKeptBits, the handler address read from the vector becomes PC, and
    // entering the interrupt costs 6 cycles.
    SetSR(m_registers[2] & kInterruptKeptBits);
    SetPC(handler);
    m_cycles += 6;
    NotifyCounters();
    return true;
}
