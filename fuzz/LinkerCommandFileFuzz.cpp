// The linker's command-file reader on arbitrary text: it must never crash,
// hang or read out of range; whatever MEMORY ranges it produces are
// validated as a link would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/CommandFile.h"
#include "linker/LinkerMessages.h"

namespace {

// In memory where the system has it: the reader is given a file per input.
char g_scratch[] = "/dev/shm/linkercmd-fuzz-XXXXXX";
char g_fallback[] = "/tmp/linkercmd-fuzz-XXXXXX";
char* g_path = g_scratch;

void RemoveScratchFile() {
    unlink(g_path);
}

std::string MakeScratchFile() {
    int fd = mkstemp(g_path);
    if (fd < 0) {
        g_path = g_fallback;
        fd = mkstemp(g_path);
    }
    if (fd < 0)
        std::abort();
    close(fd);
    std::atexit(RemoveScratchFile);
    return g_path;
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = MakeScratchFile();
    static std::FILE* sink = [] {
        std::FILE* devnull = std::fopen("/dev/null", "w");
        SetMessageStream(devnull);
        return devnull;
    }();
    (void)sink;
    InitGlobals();
    WriteBytes(path, data, size);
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
