#include "linker/ArrayObjectFile.h"

#include "platform/Format.h"
#include "platform/TextFile.h"

bool CArrayObjectFile::WriteDebugInfo(platform::TextFileWriter& file) const {
    bool ok = file.WriteLine("[SourceFiles]") &&
              file.WriteLine(platform::Format("FileCount=%d", GetSize()));
    for (int i = 0; ok && i < GetSize(); ++i)
        ok =
            file.WriteLine(platform::Format("File%d=%s", i + 1, GetAt(i)->GetSourcePath().c_str()));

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
        for (int i = 0; ok && i < GetSize(); ++i)
            ok = (GetAt(i)->*section.write)(file, i + 1);
    }
    return ok;
}
