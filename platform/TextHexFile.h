#pragma once
// The text hex image: "@" address lines, lines of up to 16 hexadecimal bytes
// and a closing "q" line, every line ending in CR LF on disk.
//
//   @E000
//   31 40 00 0A 3C 40 ...
//   q
#include <cstdint>
#include <string>

#include "platform/HexImageFile.h"

class CTextHexFile : public CHexImageFile {
public:
    CTextHexFile() = default;
    ~CTextHexFile() override { Close(); }

    // The image's lines as Write puts them on disk, each ending in "\n"
    // (the file has CR LF): for a writer that names the file itself.
    [[nodiscard]] bool FormatImage(std::string& text);

protected:
    bool Write() override;
    bool Read() override;
    void OnClose() override {}

private:
    // Parses one line into the blocks; a blank line is ignored. False with
    // failure set to the reason.
    bool ParseLine(const std::string& line, std::string& failure);
    bool ParseAddressLine(const std::string& upper, std::string& failure);
    bool ParseDataLine(const std::string& upper, std::string& failure);
    bool CriticalError(const char* operation, const char* failure);

    // Where the next data line of a read is stored.
    std::uint32_t m_currentAddress = 0;
    // Bytes on the output line being written.
    int m_bytesOnLine = 0;
};
