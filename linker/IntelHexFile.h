#pragma once
// The Intel HEX image for device programmers: one data record per block of
// at most 16 bytes in ascending address order, then the end-of-file record,
// every line ending in CR LF on disk.
//
//   :04F000003140000398
//   :00000001FF
#include <cstdint>
#include <string>

#include "platform/HexImageFile.h"

class CHexBlock;

class CIntelHexFile : public CHexImageFile {
public:
    CIntelHexFile() = default;
    ~CIntelHexFile() override { Close(); }

    // The record line of one block, without its line end.
    static std::string FormatRecord(const CHexBlock& block);
    // The file's lines as Write puts them on disk, each ending in "\n"
    // (the file has CR LF): for a writer that names the file itself.
    [[nodiscard]] bool FormatImage(std::string& text);

protected:
    [[nodiscard]] bool Write() override;
    // The linker only writes this format.
    [[nodiscard]] bool Read() override;
    void OnClose() override {}

private:
    [[nodiscard]] bool CriticalError(const char* operation, const char* failure);
};
