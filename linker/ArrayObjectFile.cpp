#include "linker/ArrayObjectFile.h"

#include "platform/Format.h"
#include "platform/TextFile.h"

bool CArrayObjectFile::WriteDebugInfo(platform::TextFileWriter& file) const {
    bool ok = file.WriteLine("[SourceFiles]") &&
              file.WriteLine(platform::Format("FileCount=%d", int(m_files.size())));
    for (std::size_t i = 0; ok && i < m_files.size(); ++i)
        ok = file.WriteLine(
            platform::Format("File%d=%s", int(i + 1), m_files[i]->GetSourcePath().c_str()));

    using Writer = bool (CObjectFile::*)(platform::TextFileWriter&, int) const;
    const struct {
        const char* header;
        Writer write;
    } sections[] = {
        {"[Registers]", &CObjectFile::WriteRegisters},
        {"[TypedLabels]", &CObjectFile::WriteTypedLabels},
        {"[Dependencies]", &CObjectFile::WriteDependencies},
        {"[LineNumbers]", &CObjectFile::WriteLineNumbers},
    };
    for (const auto& section : sections) {
        ok = ok && file.WriteLine(section.header);
        for (std::size_t i = 0; ok && i < m_files.size(); ++i)
            ok = (m_files[i].get()->*section.write)(file, int(i + 1));
    }
    // A failed write leaves its reason in the writer.
    return ok;
}
