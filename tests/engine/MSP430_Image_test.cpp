// Program image loading, reset from the reset vector and forced interrupts.
#include "tests/engine/MSP430_Fixture_test.h"

#include <cerrno>
#include <filesystem>

#include "engine/BreakpointManager.h"
#include "engine/DebugInfo.h"
#include "platform/TextFile.h"
#include "platform/WindowMessages.h"
#include "tests/support/RunProgram.h"

namespace {

// MOV #0x0A00,SP at 0xF000, the reset vector pointing there and an interrupt
// vector at 0xFFF2 pointing to 0xF100.
constexpr const char* kImage = "@F000\r\n"
                               "31 40 00 0A \r\n"
                               "@FFF2\r\n"
                               "00 F1 \r\n"
                               "@FFFE\r\n"
                               "00 F0 \r\n"
                               "q\r\n";

class ImageTest : public ProcessorTest {
protected:
    std::string WriteImage(const std::string& name, const std::string& text) {
        m_folder.WriteFile(name, text);
        return m_folder.File(name);
    }

    // A debug-information file naming the image prog.txt, loaded into a new object.
    std::unique_ptr<CDebugInfo> LoadDebugInfo() {
        m_folder.WriteFile("prog.dbg", "[TextFile]\r\nText=./prog.txt\r\n[SourceFiles]\r\n"
                                       "FileCount=0\r\n[TypedLabels]\r\n[LineNumbers]\r\n");
        auto info = std::make_unique<CDebugInfo>(nullptr);
        std::string error;
        EXPECT_TRUE(info->Load(m_folder.Path(), "prog.dbg")) << info->GetError();
        return info;
    }

    // Rewrites prog.txt with a reset vector of 0xF0nn, keeping its size and,
    // when asked, its modification time.
    void WriteProgram(uint8_t vectorLow, bool keepTime = false) {
        const std::string path = m_folder.File("prog.txt");
        std::filesystem::file_time_type time{};
        if (keepTime)
            time = std::filesystem::last_write_time(path);
        m_folder.WriteFile("prog.txt", platform::Format("@FFFE\r\n%02X F0 \r\nq\r\n", vectorLow));
        if (keepTime)
            std::filesystem::last_write_time(path, time);
    }

    uint16_t ResetVectorAfterReset() {
        Cpu().Reset();
        return Cpu().GetPC();
    }

    testsupport::TemporaryFolder m_folder;
};

TEST_F(ImageTest, ResetStartsAtTheResetVectorWithPristineMemory) {
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("main.txt", kImage))) << Error();
    // Loading fills only the program image; memory changes at the reset.
    EXPECT_EQ(Word(0xF000), 0xFFFF);
    Cpu().SetRegister(9, 0x9999);
    Cpu().EnterCall();
    Listen();
    ASSERT_TRUE(Cpu().Reset());
    std::vector<std::string> expected;
    for (int index = 0; index < 16; ++index)
        expected.push_back(platform::Format("R%d=0000", index));
    expected.insert(expected.end(), {"R0=F000", "R2=0000", "C3/0"});
    EXPECT_EQ(m_events, expected);
    EXPECT_EQ(Cpu().GetPC(), 0xF000);
    EXPECT_EQ(Cpu().GetRegister(9), 0);
    EXPECT_EQ(Cpu().GetCycles(), 3u);
    EXPECT_EQ(Cpu().GetInstructions(), 0u);
    EXPECT_EQ(Cpu().GetCallDepth(), 0) << "the stack it counted is gone";
    EXPECT_EQ(Word(0xF000), 0x4031);
    EXPECT_EQ(Word(0xF002), 0x0A00);
    EXPECT_EQ(Word(0xF004), 0xFFFF);

    // The program runs; a second reset restores the memory it changed.
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetRegister(1), 0x0A00);
    Cpu().WriteWord(0xF000, 0x1234);
    ASSERT_TRUE(Cpu().Reset());
    EXPECT_EQ(Word(0xF000), 0x4031);
    EXPECT_EQ(Cpu().GetRegister(1), 0);
}

TEST_F(ImageTest, StepOutAfterAResetInsideARoutineRunsLikeGo) {
    //   F000 mov #0x0A00,SP / F004 call #F020
    //   F008 push #F00E / F00C ret (a jump through the stack, no call before it)
    //   F00E add #1,r5 / F010 jmp F00E
    //   F020 ret
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("main.txt", "@F000\r\n"
                                                        "31 40 00 0A B0 12 20 F0 30 12 0E F0 "
                                                        "30 41 15 53 FE 3F \r\n"
                                                        "@F020\r\n"
                                                        "30 41 \r\n"
                                                        "@FFFE\r\n"
                                                        "00 F0 \r\n"
                                                        "q\r\n")));
    ASSERT_TRUE(Cpu().Reset());
    CBreakpointManager& manager = Cpu().GetBreakpointManager();
    ASSERT_TRUE(manager.StepInto());
    ASSERT_TRUE(manager.StepInto()); // into the routine
    ASSERT_EQ(Cpu().GetCallDepth(), 1);
    ASSERT_TRUE(Cpu().Reset());
    // At depth 0 Step Out runs like Go: on through every RET.
    platform::MessageQueue window;
    manager.SetNotify(window.Target(), msg::WM_RUN_NOTIFY);
    ASSERT_TRUE(manager.StepOut());
    while (manager.IsRunning() && Cpu().GetRegister(5) < 1000) {
    }
    EXPECT_TRUE(manager.IsRunning()) << "stopped at PC " << std::hex << Cpu().GetPC();
    manager.Stop();
    std::vector<uint16_t> codes;
    platform::PostedMessage message;
    while (window.Pop(message, 0))
        codes.push_back(msg::LowWord(message.wParam));
    EXPECT_EQ(codes,
              (std::vector<uint16_t>{msg::RUN_STARTED, msg::RUN_STOPPED, msg::RUN_FINISHED}));
}

TEST_F(ImageTest, ResetWithoutAnImageReadsTheErasedVector) {
    Cpu().WriteWord(0x0200, 0x1234);
    ASSERT_TRUE(Cpu().Reset());
    EXPECT_EQ(Cpu().GetPC(), 0xFFFF);
    EXPECT_EQ(Word(0x0200), 0xFFFF);
}

TEST_F(ImageTest, ClearImageForgetsTheBytesOfThePreviousImage) {
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("first.txt", kImage)));
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("second.txt", "@0200\r\n01 02 \r\nq\r\n")));
    Cpu().Reset();
    EXPECT_EQ(Word(0x0200), 0x0201);
    EXPECT_EQ(Word(0xF000), 0xFFFF);
    EXPECT_EQ(Cpu().GetPC(), 0xFFFF);
}

TEST_F(ImageTest, LoadHexImageMergesIntoWhatIsThere) {
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("main.txt", kImage)));
    // Lower case and LF line ends; a byte past 0xFFFF does not wrap to 0x0000.
    ASSERT_TRUE(
        Cpu().LoadHexImage(WriteImage("more.txt", "@f004\n0a 0b\n@FFFC\n01 02 03 04 05\nq\n")))
        << Error();
    Cpu().Reset();
    EXPECT_EQ(Word(0xF000), 0x4031);
    EXPECT_EQ(Word(0xF004), 0x0B0A);
    EXPECT_EQ(Word(0xFFFC), 0x0201);
    EXPECT_EQ(Word(0xFFFE), 0x0403);
    EXPECT_EQ(Word(0x0000), 0xFFFF);
}

TEST_F(ImageTest, UnreadableImagesFailWithTheFilesText) {
    // A file that cannot be opened is named before the system's reason.
    const std::string missing = m_folder.File("missing.txt");
    EXPECT_FALSE(Cpu().LoadHexImage(missing));
    EXPECT_EQ(Error(), "Cannot open " + missing + ": " + platform::SystemErrorText(ENOENT));
    EXPECT_FALSE(Cpu().ClearImage(missing));
    EXPECT_EQ(Error(), "Cannot open " + missing + ": " + platform::SystemErrorText(ENOENT));

    EXPECT_FALSE(Cpu().LoadHexImage(WriteImage("bad.txt", "@F000\r\n31 400 \r\nq\r\n")));
    EXPECT_EQ(Error().rfind("Error parsing line 2\n", 0), 0u) << Error();

    m_folder.MakeFolder("folder.txt");
    EXPECT_FALSE(Cpu().LoadHexImage(m_folder.File("folder.txt")));
    EXPECT_EQ(Error(), "Cannot open " + m_folder.File("folder.txt") + ": Is a directory");
}

TEST_F(ImageTest, InterruptPushesPcAndSrAndKeepsOnlyBitSeven) {
    ASSERT_TRUE(Cpu().ClearImage(WriteImage("main.txt", kImage)));
    Cpu().Reset();
    Cpu().SetRegister(1, 0x0A00);
    Cpu().SetPC(0xF010);
    Cpu().SetSR(0x00C9);
    Listen();
    ASSERT_TRUE(Cpu().GenerateInterrupt(0xFFF2)) << Error();
    const std::vector<std::string> expected = {"R1=09FE", "M09FE=F010w", "R1=09FC", "M09FC=00C9w",
                                               "R2=0080", "R0=F100",     "C9/0"};
    EXPECT_EQ(m_events, expected);
    EXPECT_EQ(Word(0x09FE), 0xF010);
    EXPECT_EQ(Word(0x09FC), 0x00C9);
    EXPECT_EQ(Cpu().GetRegister(1), 0x09FC);
    EXPECT_EQ(Cpu().GetSR(), 0x0080);
    EXPECT_EQ(Cpu().GetPC(), 0xF100);
    EXPECT_EQ(Cpu().GetCycles(), 3u + 6u);
    EXPECT_EQ(Cpu().GetInstructions(), 0u);
    EXPECT_EQ(Cpu().GetCallDepth(), 1);

    // RETI at the handler returns to the interrupted place.
    Cpu().WriteWord(0xF100, 0x1300);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetPC(), 0xF010);
    EXPECT_EQ(Cpu().GetSR(), 0x00C9);
    EXPECT_EQ(Cpu().GetRegister(1), 0x0A00);
    EXPECT_EQ(Cpu().GetCallDepth(), 0);
}

TEST_F(ImageTest, InterruptVectorsOutsideTheTableChangeNothing) {
    const uint16_t bad[] = {0xFFF3, 0xFFDE, 0xFFE1, 0x0000, 0xFFFF};
    for (uint16_t vector : bad) {
        SCOPED_TRACE(vector);
        Load({});
        Listen();
        EXPECT_FALSE(Cpu().GenerateInterrupt(vector));
        EXPECT_EQ(Error(),
                  platform::Format("Attempted use of invalid interrupt vector %04X", vector));
        EXPECT_TRUE(m_events.empty());
        EXPECT_EQ(Cpu().GetRegister(1), kStackTop);
        EXPECT_EQ(Cpu().GetCallDepth(), 0);
        EXPECT_EQ(CyclesTaken(), 0u);
    }
    Load({});
    EXPECT_TRUE(Cpu().GenerateInterrupt(0xFFE0));
    EXPECT_TRUE(Cpu().GenerateInterrupt(0xFFFE));
    EXPECT_EQ(Cpu().GetCallDepth(), 2);
}

TEST_F(ImageTest, LoadImageReadsTheImageTheDebugInformationNames) {
    WriteProgram(0x10);
    auto info = LoadDebugInfo();
    ASSERT_TRUE(Cpu().LoadImage(info.get())) << Error();
    EXPECT_TRUE(Cpu().IsImageLoaded());
    EXPECT_EQ(Cpu().GetDebugInfo(), info.get());
    // Loading does not reset.
    EXPECT_EQ(Cpu().GetPC(), 0x0000);
    EXPECT_EQ(ResetVectorAfterReset(), 0xF010);

    // Unbinding keeps the program image and memory.
    ASSERT_TRUE(Cpu().LoadImage(nullptr));
    EXPECT_FALSE(Cpu().IsImageLoaded());
    EXPECT_EQ(Cpu().GetDebugInfo(), nullptr);
    EXPECT_EQ(Word(0xFFFE), 0xF010);
    EXPECT_EQ(ResetVectorAfterReset(), 0xF010);
    ASSERT_TRUE(Cpu().LoadImage(nullptr));
}

TEST_F(ImageTest, LoadImageSkipsOnlyTheSameLoadOfAnUnchangedImage) {
    WriteProgram(0x10);
    auto info = LoadDebugInfo();
    ASSERT_TRUE(Cpu().LoadImage(info.get()));

    // The same load again does not read the file: a change that keeps the
    // file's size and time is not seen.
    WriteProgram(0x20, true);
    ASSERT_TRUE(Cpu().LoadImage(info.get()));
    EXPECT_EQ(ResetVectorAfterReset(), 0xF010);

    // Another object loaded within the same second reloads.
    auto second = LoadDebugInfo();
    ASSERT_TRUE(Cpu().LoadImage(second.get()));
    EXPECT_EQ(ResetVectorAfterReset(), 0xF020);

    // So does the same object once the image file was rewritten.
    WriteProgram(0x30);
    std::filesystem::last_write_time(m_folder.File("prog.txt"),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::seconds(5));
    ASSERT_TRUE(Cpu().LoadImage(second.get()));
    EXPECT_EQ(ResetVectorAfterReset(), 0xF030);
    ASSERT_TRUE(Cpu().LoadImage(nullptr));
}

TEST_F(ImageTest, FailedLoadImageLeavesTheProcessorUnbound) {
    WriteProgram(0x10);
    auto info = LoadDebugInfo();
    ASSERT_TRUE(Cpu().LoadImage(info.get()));
    std::filesystem::remove(m_folder.File("prog.txt"));
    auto second = LoadDebugInfo();
    EXPECT_FALSE(Cpu().LoadImage(second.get()));
    EXPECT_FALSE(Cpu().IsImageLoaded());
    EXPECT_EQ(Cpu().GetDebugInfo(), nullptr);
    EXPECT_NE(Error(), "No error");
    // Memory is untouched until the next reset, which finds an erased image.
    EXPECT_EQ(Word(0xFFFE), 0xFFFF);
    EXPECT_EQ(ResetVectorAfterReset(), 0xFFFF);
}

} // namespace
