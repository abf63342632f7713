// Black-box tests of the installed device headers: for every offered device
// the staged assembler reads a small program that includes the device's
// header from the staged include folder. The program must assemble without
// a message while it uses names of every module the device has; the header
// must define no module the device lacks; its memory bounds and vector
// addresses must agree with ProcessorDefinitions.cfg and the device's
// interrupt-title file.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProgram.h"

namespace {

using testsupport::ProgramResult;

// The stage root is the parent of the compiled-in MSP_STAGE_BIN folder; the Include folder,
// IntFiles and BIN/ProcessorDefinitions.cfg are all read below it.
const std::string kStage = std::string(MSP_STAGE_BIN) + "/..";

// Modules that not every device has.
enum Module : unsigned {
    // Each module is one bit, so a device's set is an OR of these and a module is picked out with
    // &.
    kBasicClock = 1u << 0,
    kFll = 1u << 1,
    kBasicTimer = 1u << 2,
    kLcd = 1u << 3,
    kPort3 = 1u << 4,
    kPorts4to6 = 1u << 5,
    kTimerB = 1u << 6,  // Timer_B3, or the first three blocks of Timer_B7
    kTimerB7 = 1u << 7, // blocks 3 to 6
    kUsart0 = 1u << 8,
    kI2c = 1u << 9,
    kUsart1 = 1u << 10,
    kAdc12 = 1u << 11,
    kDac12 = 1u << 12,
    kDma = 1u << 13,
    kMultiplier = 1u << 14,
    kSvs = 1u << 15,
};

// Ties a module bit to the name probed for its presence and to the code appended to the source
// when the device has that module.
struct ModuleUse {
    Module module;
    const char* probe; // a name only this module defines
    const char* code;  // instructions with its registers, bits and values
};

// What every device has: the status register, the special function
// registers, watchdog, flash controller, ports 1 and 2, Timer_A3 and
// Comparator_A. The first line is also checked word by word.
const char* const kCommonCode = R"(
            mov.w   #WDTPW+WDTHOLD,&WDTCTL
            mov.w   #STACK_TOP,SP
            bis.b   #OFIE+NMIIE+ACCVIE,&IE1
            bic.b   #OFIFG+WDTIFG+NMIIFG,&IFG1
            mov.w   #WDT_ADLY_250,&WDTCTL
            mov.w   #FWKEY+FSSEL_1+FN1+FN0,&FCTL2
            mov.w   #FWKEY+ERASE,&FCTL1
            mov.w   #FWKEY+LOCK,&FCTL3
            bit.w   #BUSY+ACCVIFG,&FCTL3
            bis.b   #BIT0+BIT7,&P1DIR
            bis.b   #BIT1,&P1IE
            bic.b   #BIT1,&P2IFG
            bis.b   #BIT5,&P2SEL
            mov.w   #TASSEL_2+ID_3+MC_1+TACLR,&TACTL
            mov.w   #CM_1+CCIS_1+SCS+CAP+CCIE,&TACCTL0
            mov.w   #OUTMOD_7,&TACCTL2
            mov.w   #1000,&TACCR0
            mov.w   &TAIV,R15
            mov.b   #CAON+CAREF_2+CARSEL+CAIE,&CACTL1
            mov.b   #P2CA0+CAF,&CACTL2
            bis.b   #CAPD0,&CAPD
            bis.w   #LPM3+GIE,SR
)";

// The order here fixes both the order in which code is appended and the order of probes. A probe
// that another module also defined would be found on a device lacking its own module and fail the
// absence check. The I2C code writes U0CTL too, which assembles because every set with kI2c below
// also has kUsart0 through kF13.
const std::vector<ModuleUse> kModuleUses = {
    {kBasicClock, "BCSCTL1", R"(
            mov.b   #DCO2+DCO0+MOD3,&DCOCTL
            mov.b   #XT2OFF+DIVA_3+RSEL2,&BCSCTL1
            mov.b   #SELM_3+DIVM_0+SELS+DIVS_2,&BCSCTL2
)"},
    {kFll, "FLL_CTL0", R"(
            bis.b   #XCAP14PF,&FLL_CTL0
            mov.b   #SCFQ_1M,&SCFQCTL
            mov.b   #FN_2+FLLD_1,&SCFI0
            mov.b   #SELM_DCO+FLL_DIV_8,&FLL_CTL1
            bit.b   #DCOF+LFOF,&FLL_CTL0
)"},
    {kBasicTimer, "BTCTL", R"(
            mov.b   #BT_ADLY_1000+BT_fLCD_DIV128,&BTCTL
            bis.b   #BTIE,&IE2
            bic.b   #BTIFG,&IFG2
            clr.b   &BTCNT2
)"},
    {kLcd, "LCDCTL", R"(
            mov.b   #LCDON+LCD4MUX+LCDSG0_3,&LCDCTL
            clr.b   &LCDM1
            mov.b   #0FFh,&LCDMEM+11
)"},
    {kPort3, "P3SEL", R"(
            bis.b   #BIT4+BIT5,&P3SEL
            mov.b   &P3IN,R15
)"},
    {kPorts4to6, "P6SEL", R"(
            mov.b   #0FFh,&P4DIR
            clr.b   &P5OUT
            bis.b   #BIT7,&P6SEL
)"},
    {kTimerB, "TBCTL", R"(
            mov.w   #TBSSEL_2+ID_0+MC_2+CNTL_1+TBCLGRP_1+TBCLR,&TBCTL
            mov.w   #CLLD_1+OUTMOD_3,&TBCCTL2
            mov.w   #500,&TBCCR2
            mov.w   &TBIV,R15
)"},
    {kTimerB7, "TBCCR6", R"(
            mov.w   #CCIE,&TBCCTL6
            mov.w   #600,&TBCCR6
)"},
    {kUsart0, "U0CTL", R"(
            mov.b   #CHAR+SWRST,&U0CTL
            mov.b   #SSEL_1+URXSE,&U0TCTL
            mov.b   #03h,&U0BR0
            clr.b   &U0BR1
            mov.b   #04Ah,&U0MCTL
            bis.b   #UTXE0+URXE0,&U0ME
            bic.b   #SWRST,&U0CTL
            bis.b   #URXIE0,&U0IE
            bit.b   #UTXIFG0,&U0IFG
            mov.b   R15,&U0TXBUF
            mov.b   &U0RXBUF,R15
            bit.b   #FE+PE+OE+BRK+RXERR,&U0RCTL
)"},
    {kI2c, "I2CIV", R"(
            bis.b   #I2C+SYNC,&U0CTL
            bic.b   #I2CEN,&U0CTL
            mov.b   #I2CSSEL_2+I2CTRX,&I2CTCTL
            mov.w   #048h,&I2CSA
            mov.b   #RXRDYIE+ARDYIE,&I2CIE
            bis.b   #MST+I2CEN,&U0CTL
            bis.b   #I2CSTT+I2CSTP,&I2CTCTL
            mov.w   &I2CIV,R15
            mov.b   &I2CDRB,R15
            bit.b   #I2CBB,&I2CDCTL
)"},
    {kUsart1, "U1CTL", R"(
            mov.b   #CHAR+SWRST,&U1CTL
            mov.b   #SSEL_2,&U1TCTL
            bis.b   #UTXE1+URXE1,&U1ME
            bis.b   #URXIE1,&U1IE
            bit.b   #UTXIFG1,&U1IFG
            mov.b   R15,&U1TXBUF
)"},
    {kAdc12, "ADC12MEM15", R"(
            mov.w   #SHT0_8+SHT1_2+MSC+REFON+REF2_5V+ADC12ON,&ADC12CTL0
            mov.w   #SHP+CONSEQ_1+ADC12SSEL_3+ADC12DIV_7+SHS_0,&ADC12CTL1
            mov.b   #INCH_10+SREF_1,&ADC12MCTL0
            mov.b   #INCH_11+SREF_0+EOS,&ADC12MCTL15
            mov.w   #BITF+BIT0,&ADC12IE
            bis.w   #ENC+ADC12SC,&ADC12CTL0
            mov.w   &ADC12MEM15,R15
            mov.w   &ADC12IV,R14
)"},
    {kDac12, "DAC12_1DAT", R"(
            mov.w   #DAC12SREF_0+DAC12AMP_5+DAC12IR+DAC12CALON,&DAC12_0CTL
            mov.w   #DAC12LSEL_2+DAC12RES+DAC12ENC,&DAC12_1CTL
            mov.w   #0800h,&DAC12_0DAT
            mov.w   #080h,&DAC12_1DAT
)"},
    {kDma, "DMA2SZ", R"(
            mov.w   #DMA0TSEL_3+DMA1TSEL_6+DMA2TSEL_15,&DMACTL0
            mov.w   #ROUNDROBIN+ENNMI,&DMACTL1
            mov.w   #U0RXBUF,&DMA0SA
            mov.w   #RAM_START,&DMA0DA
            mov.w   #16,&DMA0SZ
            mov.w   #DMADT_4+DMADSTINCR_3+DMASRCBYTE+DMADSTBYTE+DMAIE+DMAEN,&DMA0CTL
            mov.w   #RAM_START,&DMA2DA
            mov.w   #1,&DMA2SZ
)"},
    {kMultiplier, "SUMEXT", R"(
            mov.w   R15,&MPYS
            mov.w   R14,&OP2
            mov.w   &RESLO,R13
            mov.w   &RESHI,R12
            mov.w   &SUMEXT,R11
)"},
    {kSvs, "SVSCTL", R"(
            mov.b   #VLD_10+PORON,&SVSCTL
            bit.b   #SVSFG,&SVSCTL
)"},
};

// The sets build on each other: kF16 is kF14 plus I2C, DAC12, DMA and SVS, so it holds every bit
// except kFll, kBasicTimer and kLcd, while kF11 holds only the basic clock.
constexpr unsigned kF11 = kBasicClock;
constexpr unsigned kF12 = kBasicClock | kPort3 | kUsart0;
constexpr unsigned kF13 = kBasicClock | kPort3 | kPorts4to6 | kTimerB | kUsart0 | kAdc12;
constexpr unsigned kF14 = kF13 | kTimerB7 | kUsart1 | kMultiplier;
constexpr unsigned kF15 = kF13 | kI2c | kDac12 | kDma | kSvs;
constexpr unsigned kF16 = kF14 | kI2c | kDac12 | kDma | kSvs;
// The F4 sets use the FLL in place of the basic clock; kF44 adds both Timer_B bits and both USARTs
// but no I2C, DAC12 or DMA.
constexpr unsigned kF41 = kFll | kBasicTimer | kLcd | kPort3 | kPorts4to6 | kSvs;
constexpr unsigned kF44 = kF41 | kTimerB | kTimerB7 | kUsart0 | kUsart1 | kAdc12 | kMultiplier;

// name serves as the header's file name, the interrupt-title file's name, the section name in
// ProcessorDefinitions.cfg and the test name; modules is an OR of Module bits.
struct Device {
    const char* name;
    unsigned modules;
};

// Test names and failure messages show the device.
void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

// Each of the 22 entries runs every DeviceHeader test once.
const Device kDevices[] = {
    {"MSP430F1101", kF11}, {"MSP430F1111", kF11}, {"MSP430F1121", kF11}, {"MSP430F122", kF12},
    {"MSP430F123", kF12},  {"MSP430F133", kF13},  {"MSP430F135", kF13},  {"MSP430F147", kF14},
    {"MSP430F148", kF14},  {"MSP430F149", kF14},  {"MSP430F155", kF15},  {"MSP430F156", kF15},
    {"MSP430F157", kF15},  {"MSP430F167", kF16},  {"MSP430F168", kF16},  {"MSP430F169", kF16},
    {"MSP430F1611", kF16}, {"MSP430F412", kF41},  {"MSP430F413", kF41},  {"MSP430F447", kF44},
    {"MSP430F448", kF44},  {"MSP430F449", kF44},
};

// The interrupt-title file's titles and the header's name for each vector.
const std::map<std::string, std::string> kVectorOfTitle = {
    {"Port 1", "PORT1_VECTOR"},
    {"Port 2", "PORT2_VECTOR"},
    {"Timer_A CC1-2, TA", "TIMERA1_VECTOR"},
    {"Timer_A CC0", "TIMERA0_VECTOR"},
    {"Watchdog timer", "WDT_VECTOR"},
    {"Comparator_A", "COMPARATORA_VECTOR"},
    {"NMI, osc. fault", "NMI_VECTOR"},
    {"Reset", "RESET_VECTOR"},
    {"USART0 transmit", "USART0TX_VECTOR"},
    {"USART0 transmit, I2C", "USART0TX_VECTOR"},
    {"USART0 receive", "USART0RX_VECTOR"},
    {"USART1 transmit", "USART1TX_VECTOR"},
    {"USART1 receive", "USART1RX_VECTOR"},
    {"ADC12", "ADC12_VECTOR"},
    {"Timer_B CC1-2, TB", "TIMERB1_VECTOR"},
    {"Timer_B CC1-6, TB", "TIMERB1_VECTOR"},
    {"Timer_B CC0", "TIMERB0_VECTOR"},
    {"DAC12, DMA", "DACDMA_VECTOR"},
    {"Basic Timer", "BASICTIMER_VECTOR"},
};

// The trailing newline means an EXPECT_EQ of err against this demands that err hold only the
// summary, so any error or warning line fails the check.
std::string Summary(int errors, int warnings) {
    return std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings\n";
}

// A failed read is recorded as a non-fatal failure and the returned string is still handed back,
// so the test goes on and fails later on its contents.
std::string ReadStaged(const std::string& relative) {
    std::string bytes;
    EXPECT_TRUE(testsupport::ReadWholeFile(kStage + "/" + relative, bytes)) << relative;
    return bytes;
}

// Splits on '\n' and drops one trailing '\r', so CRLF and LF files give the same lines; a last
// line without '\n' is kept, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Assembles sources that include one device's header, in a folder of their own.
class HeaderProgram {
public:
    explicit HeaderProgram(std::string device) : m_device(std::move(device)) {}

    // For device MSP430F149 this gives a tab, .include "MSP430F149.h" and a newline; the header is
    // found through the -i folder that Assemble passes.
    std::string Include() const { return "\t.include \"" + m_device + ".h\"\n"; }

    // Assembles main.asm with a listing; the listing's lines.
    std::vector<std::string> Assemble(const std::string& source, ProgramResult& result) {
        // Every call overwrites main.asm and main.lst in the one folder, so the listing read back
        // is always that of the latest call.
        m_dir.WriteFile("main.asm", source);
        // -i adds the staged Include folder to the search path and -l asks for main.lst; the
        // folder is the working directory.
        result = testsupport::RunProgram(
            {testsupport::StagedProgram("tormexal"), "-i" + kStage + "/Include", "-l", "main.asm"},
            m_dir.Path());
        EXPECT_EQ(result.error, "");
        // The listing is read even when assembly reports messages, so callers still get lines
        // while their own checks on result say what went wrong.
        return Lines(m_dir.ReadFile("main.lst"));
    }

    // The value the header gives each name; none where it defines no such
    // constant. Each name becomes one listed ".word present, value".
    std::map<std::string, std::optional<uint16_t>> ValuesOf(const std::vector<std::string>& names) {
        // Each name gets its own .ifdef block giving ".word 1, name" when defined and ".word 0, 0"
        // otherwise, so there is one .word of code per name, in the order of names. The first word
        // is a flag that tells a name defined as 0 apart from one not defined.
        std::string source = Include() + "\t.text\n";
        for (const std::string& name : names)
            source += "\t.ifdef " + name + "\n\t.word 1, " + name + "\n\t.else\n\t.word 0, 0\n" +
                      "\t.endif\n";
        ProgramResult result;
        const std::vector<std::string> listing = Assemble(source, result);
        EXPECT_EQ(result.err, Summary(0, 0)) << m_device;
        std::vector<std::optional<uint16_t>> values;
        for (const std::string& line : listing) {
            // "%6d " then the code column: address, two blanks, the words.
            if (line.size() < 26 || line.find(".word") == std::string::npos || line[7] == ' ')
                continue;
            const unsigned long present = std::stoul(line.substr(13, 4), nullptr, 16);
            const unsigned long value = std::stoul(line.substr(17, 4), nullptr, 16);
            // A code column reading "00011100" gives flag 1 and value 0x1100; a flag of 0 gives
            // nullopt whatever follows.
            values.push_back(present ? std::optional<uint16_t>(value) : std::nullopt);
        }
        // If more or fewer .word lines were found, resize cuts or pads with nullopt so the loop
        // below stays within values; the mismatch has already been recorded as a failure.
        EXPECT_EQ(values.size(), names.size()) << m_device;
        values.resize(names.size());
        std::map<std::string, std::optional<uint16_t>> map;
        // A name given twice keeps the value found at its last position.
        for (size_t i = 0; i < names.size(); ++i)
            map[names[i]] = values[i];
        return map;
    }

private:
    std::string m_device;
    // A TemporaryFolder of its own, so programs for different devices never share main.asm.
    testsupport::TemporaryFolder m_dir;
};

class DeviceHeader : public ::testing::TestWithParam<Device> {
protected:
    // Built anew for each test from the parameter's device name.
    HeaderProgram program{GetParam().name};
};

TEST_P(DeviceHeader, NamesOfEveryModuleAssembleWithoutMessages) {
    // The second include must add nothing: a header may reach a source
    // through more than one file.
    std::string source = program.Include() + program.Include() + "\t.text\n";
    // Common code comes first, then the code of each module the device has, in kModuleUses order.
    // Any name the header lacks produces a message and breaks the exact summary below.
    source += kCommonCode;
    for (const ModuleUse& use : kModuleUses)
        if (GetParam().modules & use.module)
            source += use.code;
    ProgramResult result;
    const std::vector<std::string> listing = program.Assemble(source, result);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, Summary(0, 0));

    // The watchdog line: the opcode, the password with the hold bit, and
    // WDTCTL's address as the absolute operand.
    bool found = false;
    for (const std::string& line : listing)
        if (line.find("#WDTPW+WDTHOLD,&WDTCTL") != std::string::npos) {
            // Columns 7 to 24 hold the address, two blanks and three code words. This is the first
            // instruction after .text, so its address is 0000.
            EXPECT_EQ(line.substr(7, 18), "0000  40B25A800120") << line;
            found = true;
        }
    // Proves the line was listed at least once; every line containing it was checked above.
    EXPECT_TRUE(found);
}

TEST_P(DeviceHeader, DefinesTheModulesOfTheDeviceAndNoOthers) {
    std::vector<std::string> probes;
    for (const ModuleUse& use : kModuleUses)
        probes.push_back(use.probe);
    // All probes are asked for in one assembly. Presence must match the device's module bit
    // exactly, so both a missing module and an extra one fail.
    const auto values = program.ValuesOf(probes);
    for (const ModuleUse& use : kModuleUses)
        EXPECT_EQ(values.at(use.probe).has_value(), (GetParam().modules & use.module) != 0)
            << use.probe;
}

TEST_P(DeviceHeader, VectorsAreThoseOfTheInterruptTitleFile) {
    const std::string device = GetParam().name;
    std::map<std::string, uint16_t> expected;
    for (const std::string& line : Lines(ReadStaged("IntFiles/" + device + ".int"))) {
        if (line.empty())
            continue;
        // A title line reads "Title", four hex digits at 5 to 8, '=' at 9 and the title from 10.
        // For example "TitleABCD=Port 1" sets PORT1_VECTOR's expected value to 0xABCD. Blank lines
        // were skipped above; any other line stops the test.
        ASSERT_TRUE(line.rfind("Title", 0) == 0 && line.size() > 10 && line[9] == '=') << line;
        const std::string title = line.substr(10);
        const auto name = kVectorOfTitle.find(title);
        ASSERT_NE(name, kVectorOfTitle.end()) << "unknown title " << title;
        // Two titles can share a vector name in kVectorOfTitle, so if a file held both, the later
        // line's address would win.
        expected[name->second] = static_cast<uint16_t>(std::stoul(line.substr(5, 4), nullptr, 16));
        // The Timer_B title says how many blocks the timer has.
        if (title.starts_with("Timer_B CC1-")) {
            // A device with kTimerB7 must carry the CC1-6 title, and any other Timer_B device the
            // CC1-2 one.
            EXPECT_EQ(title == "Timer_B CC1-6, TB", (GetParam().modules & kTimerB7) != 0);
        }
    }

    // Every vector name of any device, so that an extra one is seen too.
    std::set<std::string> names;
    // The set drops the duplicate names that two titles map to.
    for (const auto& [title, name] : kVectorOfTitle)
        names.insert(name);
    // Names absent from the device's file must be undefined in its header; present ones must equal
    // the file's address.
    for (const auto& [name, value] : program.ValuesOf({names.begin(), names.end()})) {
        const auto wanted = expected.find(name);
        if (wanted == expected.end()) {
            EXPECT_FALSE(value.has_value()) << name << " is no vector of " << device;
        } else {
            EXPECT_EQ(value, std::optional<uint16_t>(wanted->second)) << name;
        }
    }
}

TEST_P(DeviceHeader, MemoryBoundsAreThoseOfTheProcessorDefinitions) {
    const std::string device = GetParam().name;
    // The device's section: "[name]", then "MEMORY", "{", one line per range.
    std::map<std::string, std::pair<uint32_t, uint32_t>> ranges;
    bool inside = false;
    // A "[" line opens a section, and inside is true only within the device's own section, so
    // other devices' ranges are skipped. Range lines are those containing "):".
    for (const std::string& line : Lines(ReadStaged("BIN/ProcessorDefinitions.cfg"))) {
        if (line.starts_with("["))
            inside = line == "[" + device + "]";
        const auto colon = line.find("):");
        if (!inside || colon == std::string::npos)
            continue;
        // The range name runs from the first non-blank up to '('. For example "  RAM(...):
        // origin=0200h length=0800h" stores {0x200, 0x800} under "RAM"; a repeated name overwrites
        // the earlier one.
        const std::string range = line.substr(line.find_first_not_of(' '));
        unsigned origin = 0, length = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + colon + 2, " origin=%xh length=%xh", &origin, &length),
                  2)
            << line;
        ranges[range.substr(0, range.find('('))] = {origin, length};
    }
    // Exactly four distinct names, which are the four read below.
    ASSERT_EQ(ranges.size(), 4u) << device;
    const auto [ram, ramLength] = ranges["RAM"];
    const auto values =
        program.ValuesOf({"RAM_START", "RAM_END", "STACK_TOP", "INFO_START", "FLASH_START"});
    EXPECT_EQ(values.at("RAM_START"), ram);
    // With RAM at 0x200 and length 0x800, RAM_END is 0x9FF and STACK_TOP is 0xA00, one past the
    // last RAM byte. An undefined name's nullopt compares unequal.
    EXPECT_EQ(values.at("RAM_END"), ram + ramLength - 1);
    EXPECT_EQ(values.at("STACK_TOP"), ram + ramLength);
    EXPECT_EQ(values.at("INFO_START"), ranges["INFO"].first);
    EXPECT_EQ(values.at("FLASH_START"), ranges["ROM"].first);
    // The main flash ends where the vector table begins.
    EXPECT_EQ(ranges["ROM"].first + ranges["ROM"].second, 0xFFE0u);
    EXPECT_EQ(ranges["VECTORS"], std::make_pair(0xFFE0u, 0x20u));
    EXPECT_EQ(ranges["INFO"], std::make_pair(0x1000u, 0x100u));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceHeader, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             // Device names hold only letters and digits, so they serve as test
                             // names as they stand.
                             return std::string(info.param.name);
                         });

// Values from the data sheets and user's guides where a slip is easy: the
// register that holds a USART's bits, the last of a series of registers,
// fields placed high in a word; none where the device has no such name.
struct SpotCheck {
    const char* device;
    const char* name;
    // nullopt requires the name to be undefined for that device.
    std::optional<uint16_t> value;
};

TEST(DeviceHeaderSpotChecks, KnownNamesHaveTheirValues) {
    // MSP430F1611's RAM_START 0x1100 and STACK_TOP 0x3900 fit the bounds rule above only with a
    // RAM length of 0x2800, giving RAM_END 0x38FF.
    const SpotCheck checks[] = {
        {"MSP430F1101", "LPM3", 0x00D0},        {"MSP430F1101", "WDT_ADLY_250", 0x5A1D},
        {"MSP430F1101", "P3IN", std::nullopt},  {"MSP430F1101", "IE2", std::nullopt},
        {"MSP430F1121", "CAPD", 0x005B},        {"MSP430F1121", "TACCR2", 0x0176},
        {"MSP430F122", "U0ME", 0x0005},         {"MSP430F122", "UTXE0", 0x0002},
        {"MSP430F123", "URXIFG0", 0x0001},      {"MSP430F123", "ME1", std::nullopt},
        {"MSP430F135", "UTXIFG0", 0x0080},      {"MSP430F135", "U0ME", 0x0004},
        {"MSP430F135", "TBCCR2", 0x0196},       {"MSP430F135", "TBCCR3", std::nullopt},
        {"MSP430F135", "MPY", std::nullopt},    {"MSP430F147", "TBCCR6", 0x019E},
        {"MSP430F147", "TBCCTL6", 0x018E},      {"MSP430F149", "U1TXBUF", 0x007F},
        {"MSP430F149", "U1IE", 0x0001},         {"MSP430F149", "UTXE1", 0x0020},
        {"MSP430F149", "ADC12MCTL15", 0x008F},  {"MSP430F149", "ADC12MEM15", 0x015E},
        {"MSP430F149", "ADC12IV", 0x01A8},      {"MSP430F149", "SHT0_15", 0x0F00},
        {"MSP430F149", "SHT1_15", 0xF000},      {"MSP430F149", "CSTARTADD_15", 0xF000},
        {"MSP430F149", "CM_3", 0xC000},         {"MSP430F149", "RESHI", 0x013C},
        {"MSP430F155", "U1CTL", std::nullopt},  {"MSP430F155", "I2COA", 0x0118},
        {"MSP430F157", "DAC12_1DAT", 0x01CA},   {"MSP430F157", "DAC12SREF_3", 0x6000},
        {"MSP430F168", "SVSCTL", 0x0055},       {"MSP430F168", "VLD_15", 0x00F0},
        {"MSP430F169", "I2CIV", 0x011C},        {"MSP430F169", "I2CIE", 0x0050},
        {"MSP430F169", "DMA2SZ", 0x01F6},       {"MSP430F169", "DMACTL1", 0x0124},
        {"MSP430F169", "DMADT_5", 0x5000},      {"MSP430F169", "DMA2TSEL_15", 0x0F00},
        {"MSP430F1611", "RAM_START", 0x1100},   {"MSP430F1611", "STACK_TOP", 0x3900},
        {"MSP430F413", "SCFQCTL", 0x0052},      {"MSP430F413", "XCAP14PF", 0x0020},
        {"MSP430F413", "LCDM12", 0x009C},       {"MSP430F413", "LCDM13", std::nullopt},
        {"MSP430F413", "DCOCTL", std::nullopt}, {"MSP430F413", "U0CTL", std::nullopt},
        {"MSP430F448", "MPY", 0x0130},          {"MSP430F449", "LCDM20", 0x00A4},
        {"MSP430F449", "LCD4MUX", 0x001C},      {"MSP430F449", "BTCNT2", 0x0047},
        {"MSP430F449", "BT_ADLY_1000", 0x0026}, {"MSP430F449", "BTIE", 0x0080},
        {"MSP430F449", "U1IFG", 0x0003},        {"MSP430F449", "U0ME", 0x0004},
        {"MSP430F449", "I2CIV", std::nullopt},
    };
    // Grouped by device so each header is assembled only once for all its names; the pointers
    // refer into checks, which outlives the loop.
    std::map<std::string, std::vector<const SpotCheck*>> byDevice;
    for (const SpotCheck& check : checks)
        byDevice[check.device].push_back(&check);
    for (const auto& [device, list] : byDevice) {
        std::vector<std::string> names;
        for (const SpotCheck* check : list)
            names.push_back(check->name);
        // A temporary HeaderProgram, with its own folder, for each device.
        const auto values = HeaderProgram(device).ValuesOf(names);
        for (const SpotCheck* check : list)
            EXPECT_EQ(values.at(check->name), check->value) << device << " " << check->name;
    }
}

} // namespace
