/*
 * Writes a link image as Intel hex text. The blocks are sorted, each becomes one data record, and
 * the end record closes the file. Write builds the whole text through FormatImage before anything
 * goes to the writer, and Read always fails.
 */
#include "linker/IntelHexFile.h"

#include <array>

#include "platform/Format.h"
#include "platform/HexBlock.h"
#include "platform/MessageHook.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kEndRecord = ":00000001FF";
constexpr std::uint8_t kDataRecord = 0x00;

} // namespace

std::string CIntelHexFile::FormatRecord(const CHexBlock& block) {
    std::array<std::uint8_t, CHexBlock::kMaxBytes> bytes{};
    std::uint32_t count = 0;
    block.GetBytes(bytes.data(), CHexBlock::kMaxBytes, &count);
    // The record's address field has 16 bits, so only the low half of the block's address is
    // written.
    const std::uint16_t address = std::uint16_t(block.GetAddress());
    std::string line = platform::Format(":%02X%04X%02X", unsigned(count), unsigned(address),
                                        unsigned(kDataRecord));
    // The checksum is the two's complement of the low byte of the sum of all record bytes: count
    // 2, address 0x0100 and data 12h 34h sum to 49h, giving B7h.
    unsigned sum = count + (address >> 8) + (address & 0xFF) + kDataRecord;
    for (std::uint32_t i = 0; i < count; ++i) {
        line += platform::Format("%02X", unsigned(bytes[i]));
        sum += bytes[i];
    }
    line += platform::Format("%02X", unsigned(-sum & 0xFF));
    return line;
}

bool CIntelHexFile::CriticalError(const char* operation, const char* failure) {
    SetError(platform::ReportCriticalError("CIntelHexFile", operation, failure));
    return false;
}

bool CIntelHexFile::FormatImage(std::string& text) {
    text.clear();
    CArrayHexBlock* blocks = Blocks();
    if (blocks == nullptr)
        return CriticalError("WriteBlocks", "Hex block array is NULL");
    // Records come out in the blocks' sorted order.
    blocks->Sort(0);
    for (int i = 0; i < blocks->GetSize(); ++i) {
        const CHexBlock* block = blocks->GetAt(i);
        if (block == nullptr)
            return CriticalError("WriteBlocks", "Hex block is NULL");
        text += FormatRecord(*block);
        text += '\n';
    }
    text += kEndRecord;
    text += '\n';
    return true;
}

bool CIntelHexFile::Write() {
    platform::TextFileWriter writer;
    if (!writer.Open(GetPath(), platform::LineEnd::CRLF, platform::Durability::Rebuilt)) {
        SetError(writer.Error());
        return false;
    }
    // Only a complete image replaces the file on disk.
    std::string text;
    if (!FormatImage(text))
        return false;
    // Commit runs only after the whole text was written; a failing step reports the writer's
    // error.
    if (!writer.Write(text) || !writer.Commit()) {
        SetError(writer.Error());
        return false;
    }
    return true;
}

bool CIntelHexFile::Read() {
    SetError("Reading Intel hex images is not supported");
    return false;
}
