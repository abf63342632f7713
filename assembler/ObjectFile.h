#pragma once
// Writes one source's object file: headers, section data, relocations and
// line numbers, symbol table and string table.
//
// Every position in the file is known before the first byte is written (a
// section's data, relocations and line numbers follow each other), so the
// headers are written complete and the object goes to its file in one
// forward pass, one section at a time: the object is never held whole. The
// file is an unnamed one beside the target that replaces it only when every
// write succeeded, so a failure (disk full) or a killed run leaves no
// partial object and no stray file.
//
// Use: Open(path), Write(context, sections, -e class), Close().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

namespace platform {
class AtomicFileWriter;
}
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
    // Drops the symbol cache and the buffer. Also run by the destructor.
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
    bool FailWriting(const platform::AtomicFileWriter& file);
    [[nodiscard]] bool NumberSectionSymbols();
    // Every relocation names its symbol by a 16-bit index: the first one
    // whose symbol lies beyond is reported as an error at the line that
    // made it, and nothing is written.
    [[nodiscard]] bool CheckRelocationIndexes();
    [[nodiscard]] bool PlaceSymbolTable();
    [[nodiscard]] bool WriteHeaders(platform::AtomicFileWriter& file, uint16_t sectionCount);
    [[nodiscard]] bool WriteSectionData(platform::AtomicFileWriter& file);

    platform::ErrorText m_error;
    std::string m_name;
    // The headers, then one section's bytes at a time.
    platform::ByteWriter m_buffer;
    CArrayAsmSection* m_sections = nullptr;
    std::unique_ptr<CSymbolCache> m_symbolCache;
    uint32_t m_symbolTableOffset = 0;
    uint32_t m_symbolCount = 0;
    uint32_t m_timeStamp = 0;
    bool m_fixedTimeStamp = false;
};
