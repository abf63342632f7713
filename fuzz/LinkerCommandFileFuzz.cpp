// The linker's command-file reader on arbitrary text: it must never crash,
// hang or read out of range; whatever MEMORY ranges it produces are
// validated as a link would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/CommandFile.h"
#include "linker/LinkerMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static const std::string path = fuzzsupport::ScratchFile("input.cmd");
    static std::FILE* sink = [] {
        std::FILE* devnull = std::fopen("/dev/null", "w");
        SetMessageStream(devnull);
        return devnull;
    }();
    (void)sink;
    InitGlobals();
    fuzzsupport::WriteFile(path, data, size);
    CCommandFile file;
    if (!file.Open(path))
        std::abort();
    // Every call consumes input or ends the file, so the tokens are bounded
    // by the file's size; more would be a hang.
    std::size_t tokens = 0;
    for (;;) {
        std::string token;
        bool got = false;
        if (ShouldStop(file.NextToken(token, &got)) || !got)
            break;
        if (++tokens > size + 1)
            std::abort();
    }
    auto ranges = file.TakeMemoryRanges();
    auto entries = file.TakeSectionEntries();
    if (!ranges || !entries)
        std::abort();
    InitGlobals();
    (void)ranges->Validate();
    return 0;
}
