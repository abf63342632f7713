// Black-box links of small hand-made objects: every output compared byte for
// byte, the map's time line masked.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/linker/LinkerTestSupport.h"

namespace {

using linktest::CrLf;
using linktest::LinkerRun;
using testcoff::ObjectBuilder;

// The main loop of a blinking program: a call to a subroutine of the other
// object, a branch into its own code and the vector table.
ObjectBuilder MainObject() {
    // Bytes, lines and relocations sit at offsets within their section; the link adds the
    // section's final address.
    ObjectBuilder object("./main.asm");
    const int text = object.AddSection(".text", 0,
                                       {0x31, 0x40, 0x00, 0x0A,   // mov #0A00h,SP
                                        0xB0, 0x12, 0x00, 0x00,   // call #delay
                                        0x30, 0x40, 0x04, 0x00}); // br #loop
    object.AddSection(".data", 0, {});
    // .data and .bss are present but empty in this object; main's .bss is zero bytes long.
    object.AddUninitialised(".bss", 0, 0);
    // 32 bytes for the table placed at 0xFFE0; unused words stay 0xFF, and the two zeroed words
    // are filled in by relocations.
    std::vector<std::uint8_t> vectors(32, 0xFF);
    // Offset 12 lands at 0xFFEC, where the link puts timer_isr's address 0xF00C.
    vectors[12] = vectors[13] = 0x00; // timer_isr
    vectors[30] = vectors[31] = 0x00; // reset
    const int vectorTable = object.AddSection("Int_Vect", 0, vectors);
    object.AddLine(text, 0, 5);
    object.AddLine(text, 4, 6);
    object.AddLine(text, 8, 7);
    object.AddExternal("delay");
    object.AddLocal("start", text, 0);
    object.AddExternal("timer_isr");
    // Shows up in the debug file's Registers section as "counter,1,15".
    object.AddRegisterAlias("counter", 15);
    // The dependency row appears when linking with -e93 and is dropped when -e is not given.
    object.AddDependency("msp430.h", 93);
    // Offset 6 is the call operand, patched with delay's address 0xF012. Offset 10 holds the br
    // operand 0x0004, and relocating it to .text gives 0xF000 + 4 = 0xF004.
    object.AddRelocation(text, 6, "delay");
    object.AddRelocation(text, 10, "section:.text");
    object.AddRelocation(vectorTable, 12, "timer_isr");
    // The reset word at 0xFFFE gets the start of .text, 0xF000.
    object.AddRelocation(vectorTable, 30, "section:.text");
    return object;
}

// The timer interrupt and the delay subroutine, with the tick counter in .bss.
ObjectBuilder TimerObject() {
    // delay sits at offset 6 and timer_isr at 0, so after main's 12 bytes of .text they link to
    // 0xF012 and 0xF00C.
    ObjectBuilder object("./timer.asm");
    const int text = object.AddSection(".text", 0,
                                       {0x92, 0x53, 0x00, 0x00, // inc &ticks
                                        0x00, 0x13,             // reti
                                        0x1F, 0x83,             // dec R15
                                        0xFE, 0x23,             // jnz delay
                                        0x30, 0x41});           // ret
    object.AddSection(".data", 0, {});
    const int bss = object.AddUninitialised(".bss", 0, 2);
    object.AddGlobal("delay", text, 6);
    object.AddTypedLabel("ticks", bss, 0, 2, 2, "w");
    object.AddGlobal("timer_isr", text, 0);
    // The inc operand at offset 2 is patched with the address of .bss, giving 0x0200 for ticks.
    object.AddRelocation(text, 2, "section:.bss");
    // Pairs of text offset and source line: offsets 0, 4, 6, 8 and 10 become the rows F00C through
    // F016 of file 2.
    for (const auto& [address, line] : {std::pair{0, 8}, {4, 9}, {6, 12}, {8, 13}, {10, 14}})
        object.AddLine(text, std::uint32_t(address), std::uint16_t(line));
    return object;
}

const char* const kCommandFile = "/* golden link */\n"
                                 "MEMORY\n"
                                 "{\n"
                                 "    RAM(RW):  origin=00200h length=00800h\n"
                                 "    ROM(RX):  origin=0F000h length=01000h fill=0FFh\n"
                                 "}\n"
                                 "SECTIONS\n"
                                 "{\n"
                                 "    .bss:     load=RAM\n"
                                 "    .text:    load=ROM\n"
                                 "    .data:    load=ROM\n"
                                 "    Int_Vect: load=0FFE0h\n"
                                 "}\n"
                                 "main.obj\n";

// Each test gets both objects and the command file written afresh.
class GrisovanGolden : public ::testing::Test {
protected:
    void SetUp() override {
        run.WriteObject("main.obj", MainObject());
        run.WriteObject("timer.obj", TimerObject());
        run.Write("blink.cmd", kCommandFile);
    }
    LinkerRun run;
};

TEST_F(GrisovanGolden, TwoObjectsGiveTheFourOutputsExactly) {
    // -oblink.obj gives every output the base name blink.
    const auto result =
        run.Run({"-g", "-m", "-t", "-x", "-e93", "blink.cmd", "timer.obj", "-oblink.obj"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "0 errors, 0 warnings\n");

    EXPECT_EQ(run.Read("blink.txt"),
              CrLf({"@F000", "31 40 00 0A B0 12 12 F0 30 40 04 F0 92 53 00 02",
                    "00 13 1F 83 FE 23 30 41 ", "@FFE0",
                    "FF FF FF FF FF FF FF FF FF FF FF FF 0C F0 FF FF",
                    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF 00 F0", "q"}));

    EXPECT_EQ(run.Read("blink.hex"),
              CrLf({":0CF000003140000AB01212F0304004F061", ":0CF00C009253000200131F83FE233041CA",
                    ":10FFE000FFFFFFFFFFFFFFFFFFFFFFFF0CF0FFFF23",
                    ":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFF00F01F", ":00000001FF"}));

    // MaskMapTime hides the link's date and time. The global symbols are listed twice, first by
    // name and then by address.
    EXPECT_EQ(linktest::MaskMapTime(run.Read("blink.map")),
              CrLf({"********************************************************",
                    "MSP430 COFF Linker v.0.0.2 07-May-02",
                    "********************************************************",
                    "",
                    "Linked ####-##-## at ##:##:##",
                    "",
                    "Output File: ./blink.obj",
                    "Text File:   ./blink.txt",
                    "Hex File:    ./blink.hex",
                    "",
                    "",
                    "MEMORY CONFIGURATION",
                    "",
                    "                Name  Orig  Size  Attr  Fill",
                    "    ----------------  ----  ----  ----  ----",
                    "                 RAM  0200  0800  RW        ",
                    "                 ROM  F000  1000  R  X  00FF",
                    "",
                    "SECTION ALLOCATION MAP",
                    "",
                    "                Name  Orig  Size  Source",
                    "    ----------------  ----  ----  --------",
                    "                .bss  0200  0002",
                    "",
                    "                      0200  0002  timer.obj",
                    "",
                    "               .text  F000  0018",
                    "",
                    "                      F000  000C  main.obj",
                    "                      F00C  000C  timer.obj",
                    "",
                    "               .data  F018  0000",
                    "",
                    "",
                    "            Int_Vect  FFE0  0020",
                    "",
                    "                      FFE0  0020  main.obj",
                    "",
                    "",
                    "GLOBAL SYMBOLS",
                    "",
                    "Addr  Name",
                    "----  ----",
                    "F012  delay",
                    "0200  ticks",
                    "F00C  timer_isr",
                    "",
                    "Addr  Name",
                    "----  ----",
                    "0200  ticks",
                    "F00C  timer_isr",
                    "F012  delay",
                    ""}));

    EXPECT_EQ(run.Read("blink.dbg"), CrLf({"[TextFile]",       "Text=./blink.txt",
                                           "[SourceFiles]",    "FileCount=2",
                                           "File1=./main.asm", "File2=./timer.asm",
                                           "[Registers]",      "counter,1,15",
                                           "[TypedLabels]",    "ticks,2,0200,0002,w",
                                           "[Dependencies]",   "1,msp430.h",
                                           "[LineNumbers]",    "F000,1,5",
                                           "F004,1,6",         "F008,1,7",
                                           "F00C,2,8",         "F010,2,9",
                                           "F012,2,12",        "F014,2,13",
                                           "F016,2,14"}));
}

TEST_F(GrisovanGolden, NamedOutputsGoWhereTheOptionsSayAndNothingElseIsWritten) {
    run.Folder().MakeFolder("out");
    // Each named option writes exactly its path, and a backslash is accepted as a folder
    // separator. Text= gives that path relative to the linker's folder. Without -m and -x no map
    // or hex is written, and the named -t leaves no a.txt.
    const auto result = run.Run({"-gout/prog.dbg", "-tout\\image.txt", "blink.cmd", "timer.obj"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(run.Exists("out/image.txt"));
    // Without -e the dependency rows go; the text image is named relative.
    const std::string debug = run.Read("out/prog.dbg");
    EXPECT_NE(debug.find("[TextFile]\r\nText=./out/image.txt\r\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find("[Dependencies]\r\n[LineNumbers]\r\n"), std::string::npos) << debug;
    EXPECT_FALSE(run.Exists("a.map"));
    EXPECT_FALSE(run.Exists("a.hex"));
    EXPECT_FALSE(run.Exists("a.txt"));
}

} // namespace

namespace {

// The named program from PATH, or empty.
std::string FindOnPath(const std::string& name) {
    // Each ':'-separated entry of PATH is tried in order. With PATH "/a:/b" it tries /a/name, then
    // /b/name; after the last entry, end equals the size, so start passes it and the loop ends.
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

TEST_F(GrisovanGolden, IntelHexHoldsTheBytesOfTheTextImageForAnotherReader) {
    // srec_cat rewriting a.hex shows that another reader accepts it, and srec_cmp then shows it
    // holds the same bytes as a.txt.
    const std::string cat = FindOnPath("srec_cat");
    const std::string cmp = FindOnPath("srec_cmp");
    if (cat.empty() || cmp.empty())
        GTEST_SKIP() << "srec_cat and srec_cmp (package srecord) are not installed";
    // A larger section too, so that records of 16 bytes follow each other.
    ObjectBuilder big("./big.asm");
    // 300 bytes, more than one 16-byte record holds; byte i is (i*7+3) modulo 256, e.g. i = 40
    // gives 283 - 256 = 27.
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + 3);
    big.AddSection(".data", 0, bytes);
    run.WriteObject("big.obj", big);
    // Without -o, the outputs take the default names a.hex and a.txt.
    ASSERT_EQ(run.Run({"-t", "-x", "blink.cmd", "timer.obj", "big.obj"}).exitCode, 0);

    const auto accepted = testsupport::RunProgram(
        {cat, "a.hex", "-intel", "-o", "copy.hex", "-intel"}, run.Folder().Path());
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    const auto same =
        testsupport::RunProgram({cmp, "a.hex", "-intel", "a.txt", "-ti_txt"}, run.Folder().Path());
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
}

} // namespace
