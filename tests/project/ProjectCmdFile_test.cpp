/*
 * Tests how CProjectCmdFile writes a linker command file from a processor's entry in a definitions
 * file, swaps that entry's blocks into a loaded CConfigSegment when the processor changes, and
 * refuses names the linker could not read back. The fixture points the application environment at
 * the staged installation through a profile and writes a defs.cfg of made-up processors. A
 * CProjectCmdFile built without an argument reads the staged definitions; one built with
 * Definitions() reads defs.cfg. Results are checked by loading the file back through
 * CConfigSegment. SetUp must install the environment before any Create, and TearDown puts the
 * previous one back.
 */
#include "project/ProjectCmdFile.h"

#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/TextFile.h"
#include "project/AppEnvironment.h"
#include "project/ConfigSegment.h"
#include "tests/project/ProfileFixture.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

namespace {

// Build-time path of the staged BIN folder; ProcessorList.cfg is read from it, and its parent is
// the profile's Install entry and holds the IntFiles and Include folders.
const std::string kStageBin = MSP_STAGE_BIN;

// The SECTIONS block that Create appends after the processor's own blocks, padded exactly as the
// writer pads it; the tests compare whole files, so a change to the writer's column widths must be
// made here too.
const char kGeneratedSections[] = "SECTIONS\n{\n"
                                  "        .bss:     load=RAM     \n"
                                  "       .text:     load=ROM     \n"
                                  "       .data:     load=ROM     \n"
                                  "    Int_Vect:     load=0FFE0h  \n"
                                  "}\n";

// Joins the block names in file order with commas, e.g. "SECTIONS,MEMORY,SECTIONS"; a repeated
// block appears once per occurrence, and an empty segment gives an empty string.
std::string BlockNames(const CConfigSegment& segment) {
    std::string names;
    for (const auto& block : segment.GetBlocks())
        names += (names.empty() ? "" : ",") + block->GetName();
    return names;
}

// One processor name per non-blank line of ProcessorList.cfg; a failed read records a non-fatal
// failure and yields an empty list, which the caller's size check then stops on.
std::vector<std::string> OfferedProcessors() {
    std::vector<std::string> lines, names;
    std::string error;
    EXPECT_TRUE(platform::ReadTextFileLines(kStageBin + "/ProcessorList.cfg", lines, error))
        << error;
    for (const std::string& line : lines)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// std::stoul stops at the first character that is not a hex digit, so "0FFE0h" gives 0xFFE0 and
// the trailing h is dropped; text with no leading hex digit throws.
unsigned long Hex(const std::string& text) {
    return std::stoul(text, nullptr, 16);
}

class ProjectCmdFileTest : public ProfileFixture {
protected:
    // The profile must be written before LoadSettings so the environment sees the Install folder.
    // In defs.cfg, WITHOTHER adds a NOTES block, OWNSECTIONS and OWNSECTIONS2 bring their own
    // SECTIONS with an overlapping .text item, and BROKEN has an item without ':'.
    void SetUp() override {
        ProfileFixture::SetUp();
        // The staged installation of this build.
        WriteProfile("[Folders]\nInstall=" + platform::PathDirectory(kStageBin) + "\n");
        m_environment.LoadSettings(std::string());
        m_previous = SetAppEnvironment(&m_environment);
        m_folder.WriteFile("defs.cfg",
                           "[WITHOTHER]\nMEMORY\n{\nRAM(RW): origin=0200h length=0100h\n}\n"
                           "NOTES\n{\nx: y=z\n}\n"
                           "[OWNSECTIONS]\nSECTIONS\n{\n.infoA: load=INFO\n.text: load=FLASH\n}\n"
                           "MEMORY\n{\nFLASH(RX): origin=0F000h length=0FE0h\n}\n"
                           "[OWNSECTIONS2]\nSECTIONS\n{\n.text: load=ROM\n.infoB: load=INFO\n}\n"
                           "MEMORY\n{\nROM(RX): origin=0E000h length=01FE0h\n}\n"
                           "[BROKEN]\nMEMORY\n{\nRAM origin=0200h\n}\n");
    }
    void TearDown() override {
        SetAppEnvironment(m_previous);
        ProfileFixture::TearDown();
    }
    std::string Definitions() const { return m_folder.File("defs.cfg"); }

    CAppEnvironment m_environment;
    CAppEnvironment* m_previous = nullptr;
};

// INFO, ROM and VECTORS touch end to end: 01000h+00100h=01100h where ROM starts, and
// 01100h+0EEE0h=0FFE0h where VECTORS starts.
TEST_F(ProjectCmdFileTest, ANewCommandFileHoldsTheProcessorsMemoryAndTheStandardSections) {
    CProjectCmdFile cmdFile;
    const std::string path = m_folder.File("blink.cmd");
    ASSERT_TRUE(cmdFile.Create(path, "MSP430F149"));
    EXPECT_EQ(m_folder.ReadFile("blink.cmd"),
              std::string("MEMORY\n{\n"
                          "     RAM(RW):   origin=00200h     length=00800h  \n"
                          "    INFO(RX):   origin=01000h     length=00100h  \n"
                          "     ROM(RX):   origin=01100h     length=0EEE0h  \n"
                          " VECTORS(RX):   origin=0FFE0h     length=00020h  \n"
                          "}\n") +
                  kGeneratedSections);
    std::string error;
    error = cmdFile.GetError();
    EXPECT_EQ(error, "No error");
}

// For each listed processor the file must load back as exactly MEMORY then SECTIONS and print back
// to the same bytes. Its ranges must have even origins, stay below 10000h and not overlap, and
// must include RAM, ROM and a range that ends at exactly 10000h from 0FFE0h or below.
TEST_F(ProjectCmdFileTest, EveryOfferedProcessorHasASoundMemoryMap) {
    const std::vector<std::string> processors = OfferedProcessors();
    ASSERT_GE(processors.size(), 5u);
    EXPECT_NE(std::find(processors.begin(), processors.end(), "MSP430F149"), processors.end());
    for (const std::string& processor : processors) {
        SCOPED_TRACE(processor);
        CProjectCmdFile cmdFile;
        const std::string path = m_folder.File(processor + ".cmd");
        ASSERT_TRUE(cmdFile.Create(path, processor));
        CConfigSegment segment;
        ASSERT_TRUE(segment.Load(path));
        EXPECT_EQ(BlockNames(segment), "MEMORY,SECTIONS");
        EXPECT_EQ(segment.FormatText(), m_folder.ReadFile(processor + ".cmd"))
            << "reads back as written";
        const CConfigBlock* memory = segment.GetBlocks().FindByName("MEMORY");
        ASSERT_NE(memory, nullptr);
        bool hasRam = false, hasRom = false, coversVectors = false;
        std::vector<std::pair<unsigned long, unsigned long>> ranges;
        for (const auto& item : memory->GetItems()) {
            std::string origin, length;
            ASSERT_TRUE(item->GetAttribute("origin", origin));
            ASSERT_TRUE(item->GetAttribute("length", length));
            const unsigned long start = Hex(origin), size = Hex(length);
            EXPECT_EQ(start % 2, 0u) << item->GetName();
            // The end may equal 10000h: VECTORS at 0FFE0h with length 020h ends exactly there.
            EXPECT_LE(start + size, 0x10000u) << item->GetName();
            for (const auto& [otherStart, otherSize] : ranges)
                EXPECT_TRUE(start + size <= otherStart || otherStart + otherSize <= start)
                    << item->GetName() << " overlaps";
            ranges.emplace_back(start, size);
            // Drops the attribute, so RAM(RW) compares as RAM; a name without '(' is kept whole
            // because find gives npos.
            const std::string name = item->GetName().substr(0, item->GetName().find('('));
            hasRam = hasRam || name == "RAM";
            hasRom = hasRom || name == "ROM";
            coversVectors = coversVectors || (start <= 0xFFE0 && start + size == 0x10000);
        }
        EXPECT_TRUE(hasRam && hasRom && coversVectors);
        std::string interruptFile;
        EXPECT_TRUE(testsupport::ReadWholeFile(
            platform::PathDirectory(kStageBin) + "/IntFiles/" + processor + ".int", interruptFile));
        // The raw read also requires the reset line to end in a bare newline.
        EXPECT_NE(interruptFile.find("TitleFFFE=Reset\n"), std::string::npos);
        // Only the sixteen vector names, each once, in vector order.
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(platform::ReadTextFileLines(
            platform::PathDirectory(kStageBin) + "/IntFiles/" + processor + ".int", lines, error));
        // Starts one word below 0FFE0h; with the strictly rising and even checks, at most sixteen
        // lines fit, from 0FFE0h up to 0FFFEh.
        int lastVector = 0xFFDE;
        for (const std::string& line : lines) {
            // rfind at position 0 is a prefix test; the four hex digits sit at offsets 5 to 8, as
            // in TitleFFE0=.
            ASSERT_EQ(line.rfind("TitleFF", 0), 0u) << line;
            const int vector = std::stoi(line.substr(5, 4), nullptr, 16);
            // Printing the value back with %04X requires four upper-case digits, so fffe would
            // parse but fail.
            EXPECT_EQ(line.substr(5, 4), platform::Format("%04X", vector)) << line;
            EXPECT_GT(vector, lastVector) << line;
            EXPECT_EQ(vector % 2, 0) << line;
            // TitleFFFE= is ten characters, so a longer line has text after it.
            EXPECT_GT(line.size(), 10u) << line;
            lastVector = vector;
        }
    }
}

// Assembles a small program against each processor's header and links it with a command file from
// Create. Both tools must report no errors, and the vectors must land at 0FFE0h. The test is
// skipped when either staged program is missing.
TEST_F(ProjectCmdFileTest, EveryProcessorsHeaderAssemblesAndItsGeneratedCommandFileLinks) {
    const std::string linker = testsupport::StagedProgram("grisovan");
    const std::string assembler = testsupport::StagedProgram("tormexal");
    if (!platform::GetFileStatus(linker).regular || !platform::GetFileStatus(assembler).regular)
        GTEST_SKIP() << "the tools are not built in this tree";
    const std::string include = "-i" + platform::PathDirectory(kStageBin) + "/Include";
    const std::string work = m_folder.File("work");
    for (const std::string& processor : OfferedProcessors()) {
        SCOPED_TRACE(processor);
        // Fifteen zero words and then start fill 0FFE0h to 0FFFFh, so start lands at 0FFFEh, the
        // slot the interrupt files name Reset.
        m_folder.WriteFile("work/" + processor + ".asm",
                           "        .include \"" + processor +
                               ".h\"\n"
                               "        .text\n"
                               "start:  mov.w #STACK_TOP,SP\n"
                               "        mov.w #WDTPW+WDTHOLD,&WDTCTL\n"
                               "        bis.b #BIT0,&P1DIR\n"
                               "        jmp start\n"
                               "        .bss counter,2\n"
                               "        .sect \"Int_Vect\"\n"
                               "        .word 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "        .word start\n");
        const testsupport::ProgramResult assembled =
            testsupport::RunProgram({assembler, include, processor + ".asm"}, work);
        ASSERT_EQ(assembled.exitCode, 0) << assembled.out << assembled.err;
        EXPECT_NE(assembled.err.find("0 errors, 0 warnings"), std::string::npos) << assembled.err;

        CProjectCmdFile cmdFile;
        ASSERT_TRUE(cmdFile.Create(m_folder.File("work/" + processor + ".cmd"), processor));
        const testsupport::ProgramResult linked = testsupport::RunProgram(
            {linker, "-g", "-m", "-t", "-x", "-e93", "-o" + processor + ".obj", processor + ".cmd",
             processor + ".obj"},
            work);
        EXPECT_EQ(linked.exitCode, 0) << linked.out << linked.err;
        EXPECT_NE(linked.err.find("0 errors, 0 warnings"), std::string::npos) << linked.err;
        // The vectors went to the top of the address space.
        const std::string image = m_folder.ReadFile("work/" + processor + ".txt");
        EXPECT_NE(image.find("@FFE0"), std::string::npos) << image;
    }
}

// Only MEMORY and SECTIONS come from an entry, so WITHOTHER's NOTES block is dropped. An unknown
// processor still succeeds with only the generated sections. A processor's own SECTIONS comes
// first, ahead of its MEMORY.
TEST_F(ProjectCmdFileTest, OnlyMemoryAndSectionsAreTakenFromAProcessor) {
    CProjectCmdFile cmdFile(Definitions());
    ASSERT_TRUE(cmdFile.Create(m_folder.File("a.cmd"), "WITHOTHER"));
    EXPECT_EQ(m_folder.ReadFile("a.cmd"),
              std::string("MEMORY\n{\n     RAM(RW):   origin=0200h      length=0100h   \n}\n") +
                  kGeneratedSections);

    ASSERT_TRUE(cmdFile.Create(m_folder.File("b.cmd"), "NOSUCHPROCESSOR"));
    EXPECT_EQ(m_folder.ReadFile("b.cmd"), kGeneratedSections);

    ASSERT_TRUE(cmdFile.Create(m_folder.File("c.cmd"), "OWNSECTIONS"));
    CConfigSegment c;
    ASSERT_TRUE(c.Load(m_folder.File("c.cmd")));
    EXPECT_EQ(BlockNames(c), "SECTIONS,MEMORY,SECTIONS");
    EXPECT_EQ(c.GetBlocks().GetAt(0)->GetItems().GetAt(0)->GetName(), ".infoA");
}

// The project's SECTIONS block is kept and the old MEMORY and unknown EXTRA blocks are dropped;
// the new MEMORY follows. A processor without an entry succeeds and leaves no MEMORY block.
TEST_F(ProjectCmdFileTest, AProcessorChangeSwapsTheMemoryBlockAndKeepsTheProjectsSections) {
    m_folder.WriteFile("proj.cmd", "MEMORY\n{\nOLD(RW): origin=0200h length=0100h\n}\n"
                                   "SECTIONS\n{\n.text: load=ROM\n}\n"
                                   "EXTRA\n{\n}\n");
    CConfigSegment segment;
    ASSERT_TRUE(segment.Load(m_folder.File("proj.cmd")));
    CProjectCmdFile cmdFile(Definitions());
    ASSERT_TRUE(cmdFile.LoadProcessorSegment(&segment, "WITHOTHER"));
    EXPECT_EQ(BlockNames(segment), "SECTIONS,MEMORY");
    EXPECT_EQ(segment.GetBlocks().GetAt(1)->GetItems().GetAt(0)->GetName(), "RAM(RW)");

    ASSERT_TRUE(cmdFile.LoadProcessorSegment(&segment, "NOSUCHPROCESSOR"));
    EXPECT_EQ(BlockNames(segment), "SECTIONS");
}

// The second processor's items merge into the first SECTIONS block: .text keeps its place but
// takes load=ROM instead of FLASH, and .infoB is appended. The generated block stays second, and
// the new ROM(RX) memory goes last.
TEST_F(ProjectCmdFileTest, AProcessorsOwnSectionsJoinTheFirstSectionsBlockInsteadOfAddingOne) {
    CProjectCmdFile cmdFile(Definitions());
    ASSERT_TRUE(cmdFile.Create(m_folder.File("p.cmd"), "OWNSECTIONS"));
    CConfigSegment segment;
    ASSERT_TRUE(segment.Load(m_folder.File("p.cmd")));
    ASSERT_TRUE(cmdFile.LoadProcessorSegment(&segment, "OWNSECTIONS2"));
    EXPECT_EQ(BlockNames(segment), "SECTIONS,SECTIONS,MEMORY");
    EXPECT_EQ(segment.GetBlocks().GetAt(0)->FormatText(), "SECTIONS\n{\n"
                                                          "      .infoA:     load=INFO    \n"
                                                          "       .text:     load=ROM     \n"
                                                          "      .infoB:     load=INFO    \n"
                                                          "}\n");
    EXPECT_EQ(segment.GetBlocks().GetAt(2)->GetItems().GetAt(0)->GetName(), "ROM(RX)");
}

// An entry that fails to parse, or a definitions file that does not exist, makes
// LoadProcessorSegment return false with the reader's message and leaves the segment's text
// unchanged.
TEST_F(ProjectCmdFileTest, AFailedProcessorChangeLeavesTheCommandFileAsItWas) {
    m_folder.WriteFile("proj.cmd",
                       "MEMORY\n{\nOLD(RW): origin=0200h length=0100h\n}\nSECTIONS\n{\n}\n");
    CConfigSegment segment;
    ASSERT_TRUE(segment.Load(m_folder.File("proj.cmd")));
    const std::string before = segment.FormatText();

    CProjectCmdFile broken(Definitions());
    EXPECT_FALSE(broken.LoadProcessorSegment(&segment, "BROKEN"));
    std::string error;
    error = broken.GetError();
    EXPECT_EQ(error, "Missing ':' in item definition RAM origin=0200h in file " + Definitions());
    EXPECT_EQ(segment.FormatText(), before);

    CProjectCmdFile missing(m_folder.File("none.cfg"));
    EXPECT_FALSE(missing.LoadProcessorSegment(&segment, "MSP430F149"));
    error = missing.GetError();
    EXPECT_EQ(error, m_folder.File("none.cfg") + ": No such file or directory");
    EXPECT_EQ(segment.FormatText(), before);

    // A command file that cannot be written is reported; nothing is left behind.
    EXPECT_FALSE(broken.Create(m_folder.File("nofolder/x.cmd"), "WITHOTHER"));
    error = broken.GetError();
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// With no environment installed, Create fails inside LoadProcessorSegment, the hook records
// exactly one critical message and no file is written.
TEST_F(ProjectCmdFileTest, WithoutTheSettingsObjectTheDefinitionsCannotBeFound) {
    SetAppEnvironment(nullptr);
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scoped(hook);
    CProjectCmdFile cmdFile;
    EXPECT_FALSE(cmdFile.Create(m_folder.File("x.cmd"), "MSP430F149"));
    std::string error;
    error = cmdFile.GetError();
    EXPECT_EQ(error,
              "Could not get application environment in CProjectCmdFile::LoadProcessorSegment()"
              "\n\nContact program vendor\n");
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].caption, "CProjectCmdFile Critical Error");
    EXPECT_FALSE(m_folder.Exists("x.cmd"));
}

} // namespace

namespace {

// Each name a dialog would write into a command file, refused with the
// reason the linker or the configuration reader would not read it back.
TEST(CommandFileNames, RefusalsSayWhyTheNameWouldNotBeReadBack) {
    using Refusal = std::string (*)(std::string_view);
    const Refusal range = [](std::string_view name) {
        return CProjectCmdFile::RangeNameRefusal(name, "RW");
    };
    const Refusal section = &CProjectCmdFile::SectionNameRefusal;
    const Refusal load = &CProjectCmdFile::LoadRangeRefusal;
    // An empty message means the name is accepted. A leading digit is refused in range names
    // because load= would read it as an address. Section names are never load= values, so 1st
    // passes.
    const struct {
        Refusal refusal;
        const char* name;
        const char* message;
    } cases[] = {
        {range, "TBL", ""},
        {range, "MY RAM",
         "The linker cannot read the MEMORY range name 'MY RAM': a name must not hold a blank"},
        {range, "", "The linker cannot read the MEMORY range name '': a name must not be empty"},
        {range, "RAM(", "The linker cannot read the MEMORY range name 'RAM(': a name must not hold '('"},
        {range, "1RAM", "The linker cannot read the MEMORY range name '1RAM': a section's load= "
                        "reads a name that begins with a digit as an address"},
        {range, "a/*b", "Unable to write item a/*b(RW): its name holds a comment mark"},
        {section, ".text", ""},
        {section, "1st", ""}, // a section's name is no load value
        {section, "", "The linker cannot read the section name '': a name must not be empty"},
        {section, "a\tb", "The linker cannot read the section name 'a\tb': a name must not hold a tab"},
        {section, "a=b", "The linker cannot read the section name 'a=b': a name must not hold '='"},
        {section, "[x", "Unable to write item [x: its name begins with '['"},
        {load, "TBL", ""},
        {load, "0FFE0h", "The linker cannot read the MEMORY range name '0FFE0h': a section's load= "
                         "reads a name that begins with a digit as an address"},
        {load, "a*/b",
         "The command file cannot hold the MEMORY range name 'a*/b': it holds a comment mark"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.refusal(c.name), c.message) << c.name;
    // The attribute goes in parentheses after the name, the form of RAM(RW).
    EXPECT_EQ(CProjectCmdFile::MemoryItemName("TBL", "R"), "TBL(R)");
}

} // namespace
