/*
 * Checks that the byte writer lays fields out little-endian, pads or cuts fixed text and patches
 * earlier bytes, and that the reader refuses any read past the end without moving.
 */
#include "platform/BinaryIO.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(BinaryIO, WritesLittleEndianFields) {
    ByteWriter writer;
    writer.U16(0x0091);
    writer.U32(0x12345678);
    writer.FixedText(".text", 8);
    writer.FixedText("longer_than_eight", 8);
    writer.U8(0xAB);
    // Overwrites the first two bytes, written as 91 00, with EF BE. Patching four bytes at offset
    // 20 of the 23 written would reach byte 24, so that patch throws.
    writer.PatchU16(0, 0xBEEF);
    const std::vector<uint8_t> expected = {0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12, '.', 't',
                                           'e',  'x',  't',  0,    0,    0,    'l', 'o',
                                           'n',  'g',  'e',  'r',  '_',  't',  0xAB};
    EXPECT_EQ(writer.Data(), expected);
    EXPECT_THROW(writer.PatchU32(20, 1), std::out_of_range);
}

TEST(BinaryIO, ReaderRefusesReadsPastTheEnd) {
    const std::vector<uint8_t> data = {0x34, 0x12, 0x78, 0x56, 0x34};
    ByteReader reader(data);
    uint16_t word = 0;
    uint32_t dword = 0;
    ASSERT_TRUE(reader.U16(word));
    EXPECT_EQ(word, 0x1234);
    EXPECT_FALSE(reader.U32(dword)); // only three bytes left
    EXPECT_EQ(reader.Position(), 2u);
    EXPECT_TRUE(reader.CanRead(3));
    EXPECT_FALSE(reader.CanRead(4));
    // A skip by the largest size must fail rather than wrap the position around.
    EXPECT_FALSE(reader.Skip(static_cast<std::size_t>(-1)));
    EXPECT_FALSE(reader.Seek(6));
    EXPECT_TRUE(reader.Seek(5));
    uint8_t byte;
    EXPECT_FALSE(reader.U8(byte));
}
