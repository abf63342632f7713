// Program image blocks and the text hex image: reading, writing, merging and
// the messages a user sees for a bad file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ArrayHexBlock.h"
#include "platform/Format.h"
#include "platform/HexBlock.h"
#include "platform/MessageHook.h"
#include "platform/TextHexFile.h"
#include "tests/support/RunProgram.h"

namespace {

using Image = std::map<std::uint32_t, std::uint8_t>;

// Every byte of every block of an open image file, by address.
Image BytesOf(const CHexImageFile& file) {
    // Blocks are walked in index order, so if two blocks cover the same address the later block's
    // byte replaces the earlier one in the map.
    Image image;
    for (int i = 0; i < file.GetBlockCount(); ++i) {
        const CHexBlock* block = file.GetBlock(i);
        for (std::uint32_t b = 0; b < block->GetCount(); ++b)
            image[block->GetAddress() + b] = block->Bytes()[b];
    }
    return image;
}

// Builds the expected map for consecutive bytes; for example, Stretch(0xE000, {0x31, 0x40}) gives
// 0xE000 → 0x31 and 0xE001 → 0x40.
Image Stretch(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    Image image;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image[address + static_cast<std::uint32_t>(i)] = bytes[i];
    return image;
}

// Byte i is first + i, cut to 8 bits by the cast, so the values wrap past 0xFF; for example,
// Counting(3, 0xFE) gives FE FF 00.
std::vector<std::uint8_t> Counting(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class TextHexFileTest : public ::testing::Test {
protected:
    // Reads text as a text hex image; false with error set when it is refused.
    bool ReadText(const std::string& text, Image& image, std::string& error) {
        // Each call overwrites in.txt, so every case in a loop reads only its own text.
        folder.WriteFile("in.txt", text);
        CTextHexFile file;
        const bool ok = file.Open(folder.File("in.txt"), CHexImageFile::kOpenRead);
        // The error and the blocks are taken even when Open fails, so the tests can check that a
        // refused file leaves no blocks behind.
        error = file.GetError();
        image = BytesOf(file);
        return ok;
    }

    // Adds the stretches in the order given, saves, and returns the whole text; the callers pass
    // stretches out of address order and expect them written in address order. EXPECT rather than
    // ASSERT keeps the function going, so it still returns whatever reached the file.
    std::string
    WriteImage(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& stretches) {
        CTextHexFile file;
        EXPECT_TRUE(file.Open(folder.File("out.txt"), CHexImageFile::kOpenWrite));
        for (const auto& [address, bytes] : stretches)
            EXPECT_TRUE(
                file.AddData(bytes.data(), address, static_cast<std::uint32_t>(bytes.size())));
        EXPECT_TRUE(file.Save());
        file.Close();
        return folder.ReadFile("out.txt");
    }

    // in.txt and out.txt live in this folder.
    testsupport::TemporaryFolder folder;
    // Message boxes raised during a test are recorded here instead of being shown.
    platform::RecordingMessageHook boxes;
    // Declared after boxes, so the hook is built after the recorder and destroyed before it.
    platform::ScopedMessageHook hook{boxes};
};

// --- blocks ---------------------------------------------------------------

TEST_F(TextHexFileTest, BlockRefusesMoreThanSixteenBytesAsCriticalError) {
    // Seventeen bytes is one more than a block holds.
    const auto bytes = Counting(17);
    CHexBlock block;
    EXPECT_FALSE(block.Load(bytes.data(), 0x1234, 17));
    // The refused load still keeps the address but stores no bytes.
    EXPECT_EQ(block.GetAddress(), 0x1234u);
    EXPECT_EQ(block.GetCount(), 0u);
    std::string error;
    error = block.GetError();
    EXPECT_EQ(error, "Passed too many bytes in CHexBlock::Load()\n\nContact program vendor\n");
    // The refusal also raises exactly one box, caught by the recorder.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].caption, "CHexBlock Critical Error");
    EXPECT_EQ(boxes.Messages()[0].icon, platform::MessageIcon::Stop);
}

// 0x80000000 has the top bit set; a signed comparison would place it below 0, so these checks pin
// unsigned order. A zero count with a null pointer must load.
TEST_F(TextHexFileTest, BlockComparesAddressesUnsigned) {
    CHexBlock low, high;
    ASSERT_TRUE(low.Load(nullptr, 0, 0));
    ASSERT_TRUE(high.Load(nullptr, 0x80000000u, 0));
    EXPECT_LT(low.Compare(high), 0);
    EXPECT_GT(high.Compare(low), 0);
    EXPECT_EQ(low.Compare(low), 0);
}

TEST_F(TextHexFileTest, BlockGetBytesCopiesAtMostMax) {
    const auto bytes = Counting(10, 0x40);
    CHexBlock block;
    ASSERT_TRUE(block.Load(bytes.data(), 0x200, 10));
    // out starts zeroed, so out[4] staying 0 shows that only four bytes were copied.
    std::uint8_t out[16] = {};
    // got starts at 99, so a call that never sets it fails the check.
    std::uint32_t got = 99;
    EXPECT_TRUE(block.GetBytes(out, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(out[3], 0x43);
    EXPECT_EQ(out[4], 0);
    // A maximum of 16 is larger than the 10 stored bytes, so only 10 are copied and reported.
    EXPECT_TRUE(block.GetBytes(out, 16, &got));
    EXPECT_EQ(got, 10u);
}

// The block holds bytes 0, 1, 2, … at blockAddress; the buffer stands for addresses bufferAddress
// up to bufferAddress + bufferLength; firstByte is the block byte expected at buffer offset
// firstOffset.
struct MergeCase {
    std::uint32_t blockAddress;
    std::uint32_t blockCount;
    std::uint32_t bufferAddress;
    std::uint32_t bufferLength;
    // Buffer offsets that must receive block bytes: [first, first + n).
    std::uint32_t firstOffset;
    std::uint32_t n;
    std::uint8_t firstByte;
};

TEST_F(TextHexFileTest, BlockMergeCopiesOnlyTheOverlap) {
    // Second case: the block covers 0xF8–0x107 and the buffer 0x100–0x13F, so the overlap
    // 0x100–0x107 is offsets 0–7, filled with block bytes 8–15. Third case: the block covers
    // 0x138–0x147, so offsets 0x38–0x3F take block bytes 0–7. In the top case, 0xFFFFFFF8 + 8 is
    // 0x100000000, which is 0 in 32 bits.
    const MergeCase cases[] = {
        {0x0100, 16, 0x0100, 64, 0, 16, 0x00},   // inside
        {0x00F8, 16, 0x0100, 64, 0, 8, 0x08},    // over the buffer's start
        {0x0138, 16, 0x0100, 64, 0x38, 8, 0x00}, // over the buffer's end
        {0x0140, 16, 0x0100, 64, 0, 0, 0},       // just after
        {0x00F0, 16, 0x0100, 64, 0, 0, 0},       // just before
        {0x10000, 16, 0, 0x10000, 0, 0, 0},      // beyond a 64 KB image
        {0xFFFFFFF8u, 8, 0, 0x10000, 0, 0, 0},   // top of the range: no wrap to 0
        {0x0000, 0, 0, 0x10000, 0, 0, 0},        // empty block at 0
        {0x0100, 16, 0x0100, 0, 0, 0, 0},        // empty buffer
    };
    const auto bytes = Counting(16);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.blockAddress << "+" << c.blockCount
                                          << " into " << c.bufferAddress << "+" << c.bufferLength);
        CHexBlock block;
        ASSERT_TRUE(block.Load(bytes.data(), c.blockAddress, c.blockCount));
        // The buffer has at least one byte, so data() stays usable when the length is zero. It is
        // filled with 0xFF, which no block byte (0–15) equals, so any unwritten offset can be told
        // apart.
        std::vector<std::uint8_t> buffer(std::max<std::uint32_t>(c.bufferLength, 1), 0xFF);
        EXPECT_TRUE(block.Merge(buffer.data(), c.bufferAddress, c.bufferLength));
        for (std::uint32_t i = 0; i < c.bufferLength; ++i) {
            const bool inside = i >= c.firstOffset && i < c.firstOffset + c.n;
            const std::uint8_t expected =
                inside ? static_cast<std::uint8_t>(c.firstByte + (i - c.firstOffset)) : 0xFF;
            ASSERT_EQ(buffer[i], expected) << "offset " << i;
        }
    }
    // A block that misses the buffer is not an error, so no case raises a box.
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(TextHexFileTest, ArrayCutsDataIntoBlocksOfSixteenAndSortsStably) {
    CArrayHexBlock blocks;
    const auto bytes = Counting(40);
    // 40 bytes are cut into blocks of 16, 16 and 8 at 0xE000, 0xE010 and 0xE020, placed before the
    // two 0x0200 blocks, which makes five in all.
    ASSERT_TRUE(blocks.AddData(bytes.data(), 0xE000, 40));
    ASSERT_TRUE(blocks.AddData(bytes.data(), 0x0200, 1));
    ASSERT_TRUE(blocks.AddData(bytes.data() + 5, 0x0200, 2));
    ASSERT_EQ(blocks.GetSize(), 5);
    EXPECT_EQ(blocks.GetAt(1)->GetAddress(), 0xE010u);
    EXPECT_EQ(blocks.GetAt(2)->GetCount(), 8u);
    // Both the index one past the end and a negative index give null.
    EXPECT_EQ(blocks.GetAt(5), nullptr);
    EXPECT_EQ(blocks.GetAt(-1), nullptr);

    // After sorting, the two 0x0200 blocks keep the order they were added in, count 1 before count
    // 2.
    blocks.Sort(0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
    for (int i = 0; i < blocks.GetSize(); ++i)
        order.emplace_back(blocks.GetAt(i)->GetAddress(), blocks.GetAt(i)->GetCount());
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0x0200, 1}, {0x0200, 2}, {0xE000, 16}, {0xE010, 16}, {0xE020, 8}};
    EXPECT_EQ(order, expected);
}

// --- reading --------------------------------------------------------------

TEST_F(TextHexFileTest, ReadsAddressAndDataLines) {
    struct Case {
        const char* name;
        std::string text;
        Image expected;
    };
    Image twoStretches = Stretch(0xE000, {0x31, 0x40, 0x00, 0x04});
    twoStretches[0xFFFE] = 0x00;
    twoStretches[0xFFFF] = 0xE0;
    // The line holds 130 bytes, 00 to 81, but only the first 128 are read, so the expectation is
    // Counting(128).
    auto all130 = std::string("@0200\n");
    for (int i = 0; i < 130; ++i)
        all130 += platform::Format("%02X ", i);
    all130 += "\nq\n";

    // Data read before any address line lands at 0. Lines after q are still read. Lower-case hex,
    // CR LF endings, blank lines, tabs and one-digit bytes are all accepted.
    const Case cases[] = {
        {"lower case", "@e000\n31 40 00 04\nq\n", Stretch(0xE000, {0x31, 0x40, 0x00, 0x04})},
        {"CR LF and blank lines", "@E000\r\n\r\n31 40\r\n   \r\n00 04\r\nq\r\n",
         Stretch(0xE000, {0x31, 0x40, 0x00, 0x04})},
        {"data before any address", "01 02\nq\n", Stretch(0, {1, 2})},
        {"address with leading spaces", "   @E000\n31\nq\n", Stretch(0xE000, {0x31})},
        {"address with trailing blank", "@E000 \n31\nq\n", Stretch(0xE000, {0x31})},
        {"one-digit bytes", "@0010\n1 a F\nq\n", Stretch(0x10, {0x01, 0x0A, 0x0F})},
        {"tab between bytes", "@0010\n31\t40\nq\n", Stretch(0x10, {0x31, 0x40})},
        {"second address", "@E000\n31 40 00 04\n@FFFE\n00 E0\nq\n", twoStretches},
        {"lines after q are read", "@E000\n31 40\nq\n00 04\n",
         Stretch(0xE000, {0x31, 0x40, 0x00, 0x04})},
        {"top address", "@FFFF\n12\nq\n", Stretch(0xFFFF, {0x12})},
        {"first 128 of 130 bytes", all130, Stretch(0x200, Counting(128))},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        ASSERT_TRUE(ReadText(c.text, image, error)) << error;
        EXPECT_EQ(image, c.expected);
        // A successful read reports the text "No error", not an empty string.
        EXPECT_EQ(error, "No error");
    }
}

TEST_F(TextHexFileTest, RefusesBadLinesWithLineNumberAndReason) {
    struct Case {
        std::string badLine;
        std::string reason;
    };
    // A leading tab is refused although leading spaces are accepted, and a space after @ is
    // refused although a trailing blank is accepted. Hex parse errors quote the line in upper case
    // (1g becomes 1G), while "Unrecognized" quotes it as written. Three digits is not a byte, and
    // five address digits are refused.
    const Case cases[] = {
        {"\t@E000", "Unrecognized source line\n\t@E000"},
        {"x 12", "Unrecognized source line\nx 12"},
        {"31 100", "Unable to parse bytes from source line\n31 100"},
        {"31 1g", "Unable to parse bytes from source line\n31 1G"},
        {"31 4-", "Unable to parse bytes from source line\n31 4-"},
        {"@10000", "Unable to parse address from @10000"},
        {"@e0g0", "Unable to parse address from @E0G0"},
        {"@", "Unable to parse address from @"},
        {"@ E000", "Unable to parse address from @ E000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badLine);
        Image image;
        std::string error;
        // Every bad line is placed third, after two good lines.
        EXPECT_FALSE(ReadText("@E000\n31 40\n" + c.badLine + "\n00 04\nq\n", image, error));
        EXPECT_EQ(error, "Error parsing line 3\n" + c.badLine + "\n" + c.reason);
        EXPECT_TRUE(image.empty()) << "a failed open keeps no blocks";
    }
    // The message quotes the line with its control bytes and broken UTF-8
    // escaped, as every message that quotes a file does.
    {
        Image image;
        std::string error;
        EXPECT_FALSE(ReadText("@E000\nx\x1b[2J\xff\n", image, error));
        EXPECT_EQ(error, "Error parsing line 2\nx\\x1b[2J\\xff\nUnrecognized source line\n"
                         "x\\x1b[2J\\xff");
        EXPECT_FALSE(ReadText("@E000\n31 4\x01\n", image, error));
        EXPECT_EQ(error, "Error parsing line 2\n31 4\\x01\nUnable to parse bytes from source line\n"
                         "31 4\\x01");
    }
    // Bytes after the 128th are not read, so they cannot fail the line.
    std::string longLine = "@0200\n";
    for (int i = 0; i < 128; ++i)
        longLine += "AA ";
    longLine += "ZZ\nq\n";
    Image image;
    std::string error;
    EXPECT_TRUE(ReadText(longLine, image, error)) << error;
    // 128 bytes, at 0x200 through 0x27F.
    EXPECT_EQ(image.size(), 128u);
}

TEST_F(TextHexFileTest, FailedOpenLeavesTheFileClosed) {
    CTextHexFile file;
    EXPECT_FALSE(file.Open(folder.File("missing.txt"), CHexImageFile::kOpenRead));
    EXPECT_FALSE(file.IsOpen());
    // A failed open leaves no path, no blocks and a null block 0.
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(file.GetBlockCount(), 0);
    EXPECT_EQ(file.GetBlock(0), nullptr);
    std::string error;
    error = file.GetError();
    EXPECT_NE(error, "No error");
    EXPECT_FALSE(error.empty());

    // A folder named like a file is also refused at open.
    folder.MakeFolder("sub.txt");
    EXPECT_FALSE(file.Open(folder.File("sub.txt"), CHexImageFile::kOpenRead));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextHexFileTest, AddDataWhileClosedIsCriticalError) {
    CTextHexFile file;
    const std::uint8_t byte = 1;
    // Adding to a file that was never opened is refused as a critical error with one box.
    EXPECT_FALSE(file.AddData(&byte, 0, 1));
    std::string error;
    error = file.GetError();
    EXPECT_EQ(
        error,
        "Called while file closed in CHexImageFile::ExtractBlock()\n\nContact program vendor\n");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].caption, "CHexImageFile Critical Error");
}

// --- writing --------------------------------------------------------------

std::string DataLine(const std::vector<std::uint8_t>& bytes) {
    // Each byte is written as two upper-case hex digits and a space. A full line of 16 drops its
    // last space, a shorter line keeps it, and every line ends in CR LF, as checked at 316.
    std::string line;
    for (auto b : bytes)
        line += platform::Format("%02X ", b);
    if (bytes.size() == 16)
        line.pop_back();
    return line + "\r\n";
}

TEST_F(TextHexFileTest, WritesAddressLinesOnlyWhereStretchesBreak) {
    const auto code = Counting(20, 0xA0);
    // The 0xFFFE stretch is added first but written last. Twenty bytes at 0xE000 give a line of 16
    // and a line of 4, an address line starts only each stretch, and q ends the file.
    const std::string text = WriteImage({{0xFFFE, {0x00, 0xE0}}, {0xE000, code}});
    const std::string expected = "@E000\r\n" + DataLine({code.begin(), code.begin() + 16}) +
                                 DataLine({code.begin() + 16, code.end()}) + "@FFFE\r\n" +
                                 DataLine({0x00, 0xE0}) + "q\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(DataLine({0x00, 0xE0}), "00 E0 \r\n");

    // Two touching stretches continue one another's lines.
    const auto first = Counting(10), second = Counting(10, 10);
    // The stretch 0x20A–0x213 is added before 0x200–0x209; because they touch, one @0200 stretch
    // is written whose lines split at 16 bytes, not at the seam after 10.
    const std::string joined = WriteImage({{0x020A, second}, {0x0200, first}});
    EXPECT_EQ(joined, "@0200\r\n" + DataLine(Counting(16)) + DataLine(Counting(4, 16)) + "q\r\n");
}

TEST_F(TextHexFileTest, WritesEmptyImageAsQ) {
    EXPECT_EQ(WriteImage({}), "q\r\n");
}

TEST_F(TextHexFileTest, WrittenImageReadsBackSame) {
    // 0xE000 + 300 is 0xE12C, so the fourth stretch touches the third, and 0xFFE0 + 32 ends
    // exactly at 0xFFFF. No two stretches overlap, so merge loses no key.
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> stretches = {
        {0x0200, Counting(3, 0x11)}, {0x1100, Counting(16, 0x80)}, {0xE000, Counting(300, 0x05)},
        {0xE12C, Counting(7)},       {0xFFE0, Counting(32, 0xC0)},
    };
    Image expected;
    for (const auto& [address, bytes] : stretches)
        expected.merge(Stretch(address, bytes));
    const std::string text = WriteImage(stretches);
    Image image;
    std::string error;
    ASSERT_TRUE(ReadText(text, image, error)) << error;
    EXPECT_EQ(image, expected);
}

TEST_F(TextHexFileTest, FailedWriteIsReported) {
    CTextHexFile file;
    // Opening for writing succeeds even though the folder does not exist; the failure appears only
    // at Save.
    ASSERT_TRUE(file.Open(folder.File("no/such/folder/out.txt"), CHexImageFile::kOpenWrite));
    const std::uint8_t byte = 1;
    ASSERT_TRUE(file.AddData(&byte, 0, 1));
    EXPECT_FALSE(file.Save());
    std::string error;
    error = file.GetError();
    EXPECT_NE(error, "No error");
    EXPECT_FALSE(error.empty());
}

// --- what another reader of the format sees -------------------------------

std::string FindOnPath(const std::string& program) {
    // An unset PATH is read as empty. An empty entry stands for the current folder, and the first
    // executable candidate wins; if none is found, an empty string is returned.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

TEST_F(TextHexFileTest, OutputIsReadBySrecCatWithTheSameBytes) {
    const std::string srecCat = FindOnPath("srec_cat");
    if (srecCat.empty())
        GTEST_SKIP() << "srec_cat is not on PATH";
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> stretches = {
        {0x0200, Counting(5, 0x31)},
        {0xE000, Counting(100, 0x40)},
        {0xE064, Counting(9, 0x90)},
        {0xFFFE, {0x00, 0xE0}},
    };
    WriteImage(stretches);
    const auto result = testsupport::RunProgram(
        {srecCat, folder.File("out.txt"), "-ti_txt", "-o", folder.File("out.bin"), "-binary"});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err << result.error;

    std::string binary;
    ASSERT_TRUE(testsupport::ReadWholeFile(folder.File("out.bin"), binary));
    // The highest byte written is at 0xFFFF, so the binary is 0x10000 bytes long; the gaps between
    // stretches are expected to read as 0.
    ASSERT_EQ(binary.size(), 0x10000u);
    std::vector<std::uint8_t> expected(0x10000, 0);
    for (const auto& [address, bytes] : stretches)
        std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
    // Each char is compared as unsigned, since char may be signed.
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), binary.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

} // namespace
