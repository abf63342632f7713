/*
 * Gives bounds-checked word access to one address range of the processor's memory. It also filters
 * memory events, turning those that fall in the range into an Updated signal for the views.
 */
#include "frontend/debug/MemoryDoc.h"

#include "engine/MSP430.h"

namespace {

// Addresses reach the processor within its 64 KB.
uint16_t WordAddress(uint64_t address) {
    return static_cast<uint16_t>(address & 0xFFFF);
}

} // namespace

CMemoryDoc::CMemoryDoc(QObject* parent) : QObject(parent) {}

CMemoryDoc::~CMemoryDoc() = default;

void CMemoryDoc::SetRange(uint32_t start, uint32_t length) {
    m_start = start;
    m_length = length;
}

bool CMemoryDoc::ReadWords(uint32_t address, uint32_t count, uint16_t* words) const {
    const uint64_t end = uint64_t(m_start) + m_length;
    // The end is summed in 64 bits so a range near the top of 32 bits cannot wrap. With start
    // 0x200 and length 0x100, one word at 0x2FE is read but two are refused.
    if (m_pSimulator == nullptr || address < m_start ||
        uint64_t(address) + 2 * uint64_t(count) > end)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!m_pSimulator->ReadWord(WordAddress(uint64_t(address) + 2 * i), words[i]))
            return false;
    return true;
}

bool CMemoryDoc::WriteWord(uint32_t address, uint16_t value) {
    if (m_pSimulator == nullptr || address < m_start ||
        uint64_t(address) + 2 > uint64_t(m_start) + m_length)
        return false;
    return m_pSimulator->WriteWord(WordAddress(address), value);
}

bool CMemoryDoc::HoldsAddress(uint32_t address) const {
    // The end address itself counts as held.
    return address >= m_start && uint64_t(address) <= uint64_t(m_start) + m_length;
}

void CMemoryDoc::OnMemoryChanged(uint32_t address, uint16_t, bool) {
    if (HoldsAddress(address))
        UpdateAllViews();
}

void CMemoryDoc::OnMemoryUsed(uint32_t address, uint16_t) {
    if (HoldsAddress(address))
        UpdateAllViews();
}

void CMemoryDoc::UpdateAllViews() {
    emit Updated();
}
