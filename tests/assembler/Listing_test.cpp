// The listing: code columns, references corrected at the end, and lines that
// are never listed leaving nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LinesHarness.h"
#include "assembler/ListingFile.h"
#include "tests/support/RunProgram.h"

namespace {

// Reads an expected listing from the lines_data folder of the test data; a failed read is only an
// expectation, so the comparison then fails against empty text with the file's name reported.
std::string Golden(const std::string& name) {
    std::string text;
    EXPECT_TRUE(
        testsupport::ReadWholeFile(std::string(MSP_TEST_DATA) + "/lines_data/" + name, text))
        << name;
    return text;
}

TEST(Listing, MatchesTheGoldenListing) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("t.lst");
    {
        // The harness lives in this block so that the assembler and its capture of standard error
        // end before the listing file is read back.
        AsmHarness harness(path);
        ASSERT_TRUE(harness.Opened());
        harness.ListOnly("; startup code");
        // fwd and later are used before they are defined, so their words are filled only by
        // Resolve, and the listing must show those corrected values in its code columns.
        harness.Lines({"\t.text 0F000h", "start\tmov #1234h,R5", "\tjmp fwd", "\tmov #later,R6",
                       "\tmov 2(R5),&later", "\t.word 1,2,3", "\t.word later,start",
                       "\t.byte 1,2,3,4,5", "\t.string \"ABC\"", "\t.bss buf,10", "fwd\tnop", "",
                       "later\tret", "\tbogus R5"});
        harness.ListOnly("");
        EXPECT_TRUE(harness.Resolve());
        EXPECT_TRUE(harness.Assembler().Close());
    }
    std::string listing;
    ASSERT_TRUE(testsupport::ReadWholeFile(path, listing));
    EXPECT_EQ(listing, Golden("listing.lst"));
}

TEST(Listing, LinesNeverListedLeaveNothingOnOtherLines) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("t.lst");
    {
        AsmHarness harness(path);
        // An included line (not of the main file) with code and a forward
        // reference, then a failing main line that emitted an opcode.
        harness.Line("\tjmp target", false);
        harness.Line("\tmov #target,R5", false);
        harness.Line("\tmov #1,&target", true);
        // An indirect register is not an MSP430 destination mode, so this is the failing main line
        // that the comment above describes.
        harness.Line("\tmov #1,@R5", true);
        harness.Line("\tmov R5,R6", true);
        harness.Line("target\tnop", true);
        EXPECT_TRUE(harness.Resolve());
        EXPECT_TRUE(harness.Assembler().Close());
    }
    std::string listing;
    ASSERT_TRUE(testsupport::ReadWholeFile(path, listing));
    EXPECT_EQ(listing, Golden("unlisted.lst"));
}

TEST(Listing, WithoutAListingNothingIsWritten) {
    AsmHarness harness;
    harness.Lines({"\tjmp x", "x\tnop"});
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(CListingFile::GetCurrent(), nullptr);
    // No path was given, so no listing becomes current, yet code is still made: x is the very next
    // word, so the jump offset is 0 (0x3C00), and nop is 0x4303.
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x3C00, 0x4303}));
}

TEST(Listing, ReferencesFollowTheCodeColumnPastSixDigitLineNumbers) {
    testsupport::TemporaryFolder folder;
    CListingFile listing;
    ASSERT_TRUE(listing.Open(folder.File("t.lst")));
    const std::string code = "0000  3C00        ";
    for (int line : {999999, 1234567}) {
        CListingFileReference* reference = listing.AddReference(6, true);
        ASSERT_TRUE(listing.WriteLine(line, code, "\tjmp far"));
        // The reference is filled after its line was written: 999999 % 16 = 15 gives 0x3C0F and
        // 1234567 % 16 = 7 gives 0x3C07, and the seven-digit number moves the code column one
        // place right.
        reference->SetValue(uint16_t(0x3C00 + line % 16));
    }
    // Nothing is on the disk before the listing is complete.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    ASSERT_TRUE(listing.Close());
    EXPECT_EQ(folder.ReadFile("t.lst"), "999999 0000  3C0F         \tjmp far\n"
                                        "1234567 0000  3C07         \tjmp far\n");
}

TEST(Listing, AListingThatCannotBeCreatedFailsOpen) {
    // A path inside a folder that does not exist makes Open answer false and leaves error text
    // behind.
    AsmHarness harness("/nonexistent-folder/t.lst");
    EXPECT_FALSE(harness.Opened());
    EXPECT_NE(harness.Assembler().GetError(), "");
}

} // namespace
