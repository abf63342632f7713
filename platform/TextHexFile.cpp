/*
 * Reads and writes the text hex image for the block array. Reading walks the file line by line. An
 * address line sets m_currentAddress, and a data line turns up to 128 bytes into data stored
 * there, then advances it. A "q" line is passed over, and any other line stops the read with its
 * number in the error. Writing sorts the blocks and starts a new "@" line wherever a block does
 * not follow on from the one before, putting 16 bytes per line. The whole text, ending in "q", is
 * built before one write and commit.
 */
#include "platform/TextHexFile.h"

#include "platform/Scan.h"

#include <array>
#include <optional>

#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/PrintableText.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

namespace {

// Tokens past the 128th on one data line are left unparsed, without error.
constexpr std::size_t kMaxBytesPerDataLine = 128;
// System error texts are cut to this many bytes before becoming the file's error.
constexpr std::size_t kMaxSystemErrorText = 1024;
constexpr int kBytesPerOutputLine = 16;

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// "%02X" without a formatting call per byte: a 64 KB image has 65536 of them.
void AppendHexByte(std::string& text, std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
}

std::string LimitedSystemText(const std::string& text) {
    return text.size() > kMaxSystemErrorText ? text.substr(0, kMaxSystemErrorText) : text;
}

// A line of the file as a message quotes it: control bytes escaped.
std::string Shown(const std::string& line) {
    return platform::PrintableText(line);
}

} // namespace

bool CTextHexFile::CriticalError(const char* operation, const char* failure) {
    // This box is not kept as the file's last error: the caller sees the
    // failure in the box itself.
    platform::ReportCriticalError("CTextHexFile", operation, failure);
    return false;
}

bool CTextHexFile::ParseAddressLine(const std::string& upper, std::string& failure) {
    // Every character after "@" must be a hex digit (trailing white space
    // aside) and the value must be a 16-bit address: a line such as "@E0G0"
    // or "@10000" names no place in the program image.
    std::size_t end = upper.size();
    // end never drops below 1, so a bare "@" or "@ " leaves end at 1 and valid false.
    while (end > 1 && IsWhiteSpace(upper[end - 1]))
        --end;
    std::uint32_t value = 0;
    bool valid = end > 1;
    for (std::size_t i = 1; i < end && valid; ++i) {
        const int digit = platform::ScanHexDigit(upper[i]);
        // Each digit is tested before it is shifted in, so value never exceeds 0xFFFF: "@FFFF"
        // passes, while "@10000" fails on its fifth digit.
        valid = digit >= 0 && (value << 4 | static_cast<std::uint32_t>(digit)) <= 0xFFFF;
        if (valid)
            value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    if (!valid) {
        failure = platform::Format("Unable to parse address from %s", Shown(upper).c_str());
        return false;
    }
    m_currentAddress = value;
    return true;
}

bool CTextHexFile::ParseDataLine(const std::string& upper, std::string& failure) {
    std::array<std::uint8_t, kMaxBytesPerDataLine> bytes{};
    std::size_t count = 0;
    std::size_t pos = 0;
    // Tokens are split on white space. A token longer than two characters, or holding a non-hex
    // character, fails the whole line: "0A 3" gives 0x0A and 0x03, while "0A3" is refused.
    while (count < kMaxBytesPerDataLine) {
        while (pos < upper.size() && IsWhiteSpace(upper[pos]))
            ++pos;
        if (pos == upper.size())
            break;
        const std::size_t start = pos;
        while (pos < upper.size() && !IsWhiteSpace(upper[pos]))
            ++pos;
        // A byte is one or two hex digits standing alone between white space.
        const std::size_t length = pos - start;
        const int high = platform::ScanHexDigit(upper[start]);
        const int low = length == 2 ? platform::ScanHexDigit(upper[start + 1]) : 0;
        if (length > 2 || high < 0 || low < 0) {
            failure =
                platform::Format("Unable to parse bytes from source line\n%s", Shown(upper).c_str());
            return false;
        }
        // "3C" gives 3 * 16 + 12 = 60, and "3" gives 3.
        bytes[count++] = static_cast<std::uint8_t>(length == 2 ? high * 16 + low : high);
    }
    if (!Blocks()->AddData(bytes.data(), m_currentAddress, static_cast<std::uint32_t>(count))) {
        failure = platform::Format("Unable to store bytes from source line\n%s", Shown(upper).c_str());
        return false;
    }
    // Advancing only after a successful store puts the next data line's bytes right after this
    // line's bytes.
    m_currentAddress += static_cast<std::uint32_t>(count);
    return true;
}

bool CTextHexFile::ParseLine(const std::string& line, std::string& failure) {
    // Only blanks are skipped to find the line's kind, so a line holding only tabs is reported as
    // unrecognized.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return true;
    // Upper-casing lets a lower-case "q" match the 'Q' test.
    const std::string upper = platform::AsciiToUpper(std::string_view(line).substr(first));
    const char kind = upper.front();
    if (kind == '@')
        return ParseAddressLine(upper, failure);
    if (platform::ScanHexDigit(kind) >= 0)
        return ParseDataLine(upper, failure);
    if (kind == 'Q')
        return true;
    failure = platform::Format("Unrecognized source line\n%s", Shown(line).c_str());
    return false;
}

bool CTextHexFile::Read() {
    platform::TextFileReader reader;
    if (!reader.Open(GetPath())) {
        SetError(LimitedSystemText(reader.Error()));
        return false;
    }
    // The address restarts at 0 for each read, so data lines before the first "@" line are stored
    // from address 0.
    m_currentAddress = 0;
    std::string line;
    std::string failure;
    while (reader.ReadLine(line)) {
        if (!ParseLine(line, failure)) {
            // LineNumber counts the lines read so far, which is the number of the line that
            // failed.
            SetError(platform::Format("Error parsing line %d\n%s\n%s", reader.LineNumber(),
                                      Shown(line).c_str(), failure.c_str()));
            return false;
        }
    }
    if (reader.Failed()) {
        SetError(LimitedSystemText(reader.Error()));
        return false;
    }
    return true;
}

bool CTextHexFile::Write() {
    platform::TextFileWriter writer;
    // Opened before the image is built, so a path that cannot be written fails without formatting
    // anything; the writer turns FormatImage's "\n" into CR LF.
    if (!writer.Open(GetPath(), platform::LineEnd::CRLF, platform::Durability::Rebuilt)) {
        SetError(LimitedSystemText(writer.Error()));
        return false;
    }
    // The whole image is put together first and written in one go; only a
    // complete image replaces the file on disk.
    std::string text;
    // A failed FormatImage has already shown a critical error box, so this returns without
    // SetError.
    if (!FormatImage(text))
        return false;
    if (!writer.Write(text) || !writer.Commit()) {
        SetError(LimitedSystemText(writer.Error()));
        return false;
    }
    return true;
}

bool CTextHexFile::FormatImage(std::string& text) {
    text.clear();
    CArrayHexBlock* blocks = Blocks();
    if (blocks == nullptr)
        return CriticalError("WriteBlocks", "Hex block array is NULL");

    // Sorting first lets contiguity be checked against the end of the block just before.
    blocks->Sort(0);
    std::string line;
    // Empty until the first block, so the first block always opens with an address line.
    std::optional<std::uint64_t> expectedAddress;
    m_bytesOnLine = 0;
    for (int i = 0; i < blocks->GetSize(); ++i) {
        const CHexBlock* block = blocks->GetAt(i);
        if (block == nullptr)
            return CriticalError("WriteBlocks", "Hex block is NULL");
        // Blocks at 0xE000 with 4 bytes and at 0xE004 share one address line and may share a data
        // line, while a block at 0xE010 closes the partial line and gets "@E010".
        if (!expectedAddress || *expectedAddress != block->GetAddress()) {
            if (m_bytesOnLine != 0)
                line += '\n';
            text += line;
            line.clear();
            text += platform::Format("@%04X\n", block->GetAddress());
            m_bytesOnLine = 0;
        }
        for (std::uint32_t b = 0; b < block->GetCount(); ++b) {
            AppendHexByte(line, block->Bytes()[b]);
            line += ' ';
            // At 16 bytes the trailing space is replaced by the newline.
            if (++m_bytesOnLine == kBytesPerOutputLine) {
                line.pop_back();
                line += '\n';
                text += line;
                line.clear();
                m_bytesOnLine = 0;
            }
        }
        expectedAddress = std::uint64_t{block->GetAddress()} + block->GetCount();
    }
    // A line left short, here or at an address break, keeps its trailing space before the newline,
    // unlike a full 16-byte line.
    if (m_bytesOnLine != 0)
        line += '\n';
    text += line;
    // The closing line is a lower-case "q", which ParseLine accepts after upper-casing.
    text += "q\n";
    return true;
}
