// The text hex reader on arbitrary bytes: it must never crash, never raise a
// critical error, and whatever it accepts must write and read back to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/TextHexFile.h"

namespace {

std::map<std::uint32_t, std::uint8_t> BytesOf(const CHexImageFile& file) {
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (int i = 0; i < file.GetBlockCount(); ++i) {
        const CHexBlock* block = file.GetBlock(i);
        for (std::uint32_t b = 0; b < block->GetCount(); ++b)
            bytes[block->GetAddress() + b] = block->Bytes()[b];
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static const std::string input = fuzzsupport::ScratchFile("image.txt");
    static const std::string output = fuzzsupport::ScratchFile("image.out");

    fuzzsupport::WriteFile(input, data, size);
    CTextHexFile file;
    if (!file.Open(input, CHexImageFile::kOpenRead))
        return 0;

    // Lines that overlap earlier ones make the meaning of a byte depend on
    // block order, and may need address lines beyond 16 bits when written
    // back: only images without overlaps take the round trip.
    std::size_t total = 0;
    for (int i = 0; i < file.GetBlockCount(); ++i)
        total += file.GetBlock(i)->GetCount();
    const auto read = BytesOf(file);
    if (total != read.size())
        return 0;

    CTextHexFile copy;
    if (!copy.Open(output, CHexImageFile::kOpenWrite))
        std::abort();
    for (int i = 0; i < file.GetBlockCount(); ++i) {
        const CHexBlock* block = file.GetBlock(i);
        if (!copy.AddData(block->Bytes(), block->GetAddress(), block->GetCount()))
            std::abort();
    }
    if (!copy.Save())
        std::abort();
    copy.Close();

    CTextHexFile again;
    if (!again.Open(output, CHexImageFile::kOpenRead))
        std::abort();
    if (BytesOf(again) != read)
        std::abort();
    return 0;
}
