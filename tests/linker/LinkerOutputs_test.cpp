// Output names and Intel hex records, in process.
#include <gtest/gtest.h>

#include "linker/IntelHexFile.h"
#include "linker/LinkerMSP430.h"
#include "platform/HexBlock.h"

namespace {

TEST(OutputNames, ReplaceTheExtensionOfTheLastComponentOnly) {
    // Only the last component's extension is replaced or added, and dots in folder names stay. A
    // backslash separator comes back as a forward slash.
    const char* const cases[][2] = {
        {"blink.obj", "blink.map"},
        {"prog", "prog.map"},
        {"a.b.c", "a.b.map"},
        {"obj.d/blink", "obj.d/blink.map"},
        {"obj\\blink.obj", "obj/blink.map"},
        {"../x.y/z.obj", "../x.y/z.map"},
    };
    for (const auto& [output, derived] : cases)
        EXPECT_EQ(CLinkerMSP430::DeriveOutputName(output, ".map"), derived) << output;
}

// The checksum is the two's complement of the byte sum. For example, 02+FF+FE+00+00+F0 = 2EF,
// whose low byte EF gives 100-EF = 11.
TEST(IntelHexRecord, CountAddressTypeBytesAndChecksum) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::uint32_t address;
        const char* record;
    } cases[] = {
        {{0x00, 0xF0}, 0xFFFE, ":02FFFE0000F011"},
        {{0x31, 0x40, 0x00, 0x03}, 0xF000, ":04F000003140000398"},
        // Only the low 16 bits of the address fit a record.
        {{0xAB}, 0x1F000, ":01F00000AB64"},
        {{}, 0x0000, ":0000000000"},
    };
    for (const auto& c : cases) {
        CHexBlock block;
        ASSERT_TRUE(block.Load(c.bytes.data(), c.address, std::uint32_t(c.bytes.size())));
        // A record is ':' followed by the count, the 16-bit address, type 00 and the data bytes in
        // hex, then the checksum.
        EXPECT_EQ(CIntelHexFile::FormatRecord(block), c.record);
    }
}

} // namespace
