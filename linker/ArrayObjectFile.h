#pragma once
// Every object file of the link, in command-line order; owns them.
#include "linker/ObjectFile.h"
#include "platform/OwningArray.h"

class COutputFile;

class CArrayObjectFile : public COwningArray<CObjectFile> {
public:
    // The debug-information sections after [TextFile]: [SourceFiles],
    // [Registers], [TypedLabels], [Dependencies], [LineNumbers]. A failed
    // write leaves its reason in the writer.
    void WriteDebugInfo(COutputFile& file) const;
};
