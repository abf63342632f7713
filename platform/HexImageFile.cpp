/*
 * Holds a program image's block list between Open and Close and leaves disk reading and writing to
 * the derived kind's Read, Write and OnClose. The list exists only while the file is open, and the
 * block accessors answer as empty while it does not.
 */
#include "platform/HexImageFile.h"

#include "platform/Format.h"
#include "platform/MessageHook.h"

// Keeps the report's text as the file's error and returns false, so a caller can return the call's
// result directly.
bool CHexImageFile::CriticalError(const char* operation, const char* failure) {
    m_error.Set(platform::ReportCriticalError("CHexImageFile", operation, failure));
    return false;
}

bool CHexImageFile::Open(const std::string& path, int mode) {
    m_blocks = std::make_unique<CArrayHexBlock>();
    m_path = path;
    // The list and path are set before Read, so the derived Read fills this list from this path.
    // When the read fails, both are undone so that IsOpen reports closed.
    if (mode == kOpenRead && !Read()) {
        m_blocks.reset();
        m_path.clear();
        return false;
    }
    m_blocks->Sort(0);
    return true;
}

void CHexImageFile::Close() {
    if (!m_blocks)
        return;
    // OnClose runs before the release, while the derived kind can still reach the blocks.
    OnClose();
    m_blocks.reset();
    m_path.clear();
}

bool CHexImageFile::AddData(const std::uint8_t* data, std::uint32_t address, std::uint32_t count) {
    if (!m_blocks)
        return CriticalError("ExtractBlock", "Called while file closed");
    if (!m_blocks->AddData(data, address, count)) {
        // Both numbers are printed as hexadecimal padded to four digits: count 0x10 at 0x200 gives
        // "0010 at 0200".
        m_error.Set(platform::Format("Unable to add block of size %04X at %04X", count, address));
        return false;
    }
    return true;
}

int CHexImageFile::GetBlockCount() const {
    return m_blocks ? m_blocks->GetSize() : 0;
}

CHexBlock* CHexImageFile::GetBlock(int index) const {
    return m_blocks ? m_blocks->GetAt(index) : nullptr;
}
