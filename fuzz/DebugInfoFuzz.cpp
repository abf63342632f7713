// The debug-information reader on arbitrary bytes, against a small project:
// it must never crash, and what it loads must answer every question.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/ArrayProjectSourceFile.h"
#include "engine/DebugInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    const std::string& folder = fuzzsupport::ScratchFolder();
    fuzzsupport::WriteFile(fuzzsupport::ScratchFile("prog.dbg"), data, size);

    CArrayProjectSourceFile files;
    // Each name keeps its leading "./" while its full path drops the dot, so "./lib/delay.asm"
    // becomes the scratch folder followed by "/lib/delay.asm"; no such files are written here.
    for (const char* name : {"./main.asm", "./lib/delay.asm", "./other.asm"})
        files.Add(std::make_unique<CProjectSourceFile>(name, folder + (name + 1)));

    CDebugInfo info(&files);
    if (!info.Load(folder, "prog.dbg")) {
        // A refused load must leave both the typed labels and the line table null.
        if (info.GetTypedLabels() != nullptr || info.GetLineNumbers() != nullptr)
            std::abort();
        return 0;
    }
    const CArrayDebugLineNumber* lines = info.GetLineNumbers();
    // Only the first 64 line entries are looked up, each by its address cut to 16 bits, and the
    // lookup's result is not checked.
    for (int i = 0; i < lines->GetSize() && i < 64; ++i) {
        CProjectSourceFile* file = nullptr;
        int line = 0;
        (void)info.FindSourceLine(static_cast<std::uint16_t>(lines->GetAt(i)->GetAddress()), file,
                                  line);
    }
    for (int i = 0; i < files.GetSize(); ++i) {
        std::uint16_t address = 0;
        (void)info.FindAddress(address, files.GetAt(i)->GetFullPath(), 1);
        // Refreshing the typed labels must succeed for every project file, whether or not the
        // loaded data names it.
        if (!info.RefreshFileTypedLabels(files.GetAt(i), false))
            std::abort();
    }
    info.Clear();
    // After Clear no project file may still report labels.
    for (int i = 0; i < files.GetSize(); ++i)
        if (files.GetAt(i)->HasLabels())
            std::abort();
    return 0;
}
