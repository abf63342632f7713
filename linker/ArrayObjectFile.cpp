/*
 * Writes the debug-information sections of every object file, numbering the files from 1 in list
 * order. Each later section header is written once, followed by every file's rows for that section
 * under the same number.
 */
#include "linker/ArrayObjectFile.h"

#include "linker/OutputFile.h"

void CArrayObjectFile::WriteDebugInfo(COutputFile& file) const {
    file.WriteLine("[SourceFiles]");
    file.FormatLine("FileCount=%d", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        file.FormatLine("File%d=%s", i + 1, GetAt(i)->GetSourcePath().c_str());

    using Writer = void (CObjectFile::*)(COutputFile&, int) const;
    // A table of member-function pointers lets every section loop over the files the same way, and
    // its order is the output order.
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
        file.WriteLine(section.header);
        for (int i = 0; i < GetSize(); ++i)
            (GetAt(i)->*section.write)(file, i + 1);
    }
}
