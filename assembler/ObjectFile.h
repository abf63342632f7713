#pragma once
// Writes one source's object file: headers, section data, relocations and
// line numbers, symbol table and string table.
//
// The whole object is built in memory: the sections write their headers and
// data into the image handed to them (a platform::ByteWriter; a section
// notes Size() as its position and patches its header's three pointers with
// PatchU32 at header position + 20, + 24, + 28), the symbol cache collects
// the symbol and string tables. Only the finished image goes to a file: an
// unnamed one beside the target that replaces it only when every write
// succeeded, so a failure (disk full) or a killed run leaves no partial
// object and no stray file.
//
// Use: Open(path), Write(context, sections, -e class), Close().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CArrayAsmSection;
class CAsmContext;
class CSymbolCache;

class CObjectFile {
public:
    CObjectFile();
    ~CObjectFile();
    CObjectFile(const CObjectFile&) = delete;
    CObjectFile& operator=(const CObjectFile&) = delete;

    // Closes whatever is open, checks that a file could be written at name
    // and prepares the symbol cache with the ".file" symbol (the main source
    // name made relative to the current folder). An empty name is refused.
    [[nodiscard]] bool Open(std::string_view name);
    // Writes the whole object; dependencyClass is the -e class (0: none).
    [[nodiscard]] bool Write(CAsmContext* context, CArrayAsmSection* sections,
                             uint8_t dependencyClass);
    // Drops the symbol cache and the image. Also run by the destructor.
    void Close();

    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Time stamp written into the header; the current time unless a test
    // fixes it.
    void SetTimeStamp(uint32_t timeStamp) {
        m_timeStamp = timeStamp;
        m_fixedTimeStamp = true;
    }

private:
    bool Fail(std::string message);
    std::size_t ImageBytes() const;
    [[nodiscard]] bool WriteFileHeader(uint16_t sectionCount);
    [[nodiscard]] bool WriteSectionHeaders();
    [[nodiscard]] bool WriteSectionData();
    [[nodiscard]] bool WriteSymbolTable();
    [[nodiscard]] bool Commit();

    platform::ErrorText m_error;
    std::string m_name;
    platform::ByteWriter m_image;
    CArrayAsmSection* m_sections = nullptr;
    std::unique_ptr<CSymbolCache> m_symbolCache;
    uint32_t m_symbolTableOffset = 0;
    uint32_t m_symbolCount = 0;
    uint32_t m_timeStamp = 0;
    bool m_fixedTimeStamp = false;
};
