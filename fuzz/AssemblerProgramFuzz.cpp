// The whole assembler on arbitrary sources: the input is split at lines
// "%%" into a main file and up to three include files (a.inc, b.inc, c.inc)
// in a scratch folder, and assembled with a listing as the program does it.
// No input may crash, hang, raise a critical error or leave any file behind
// but the named object and listing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "assembler/AssemblerMain.h"
#include "assembler/MacroExpander.h"
#include "platform/MessageHook.h"

namespace {

class AbortingMessageHook final : public platform::MessageHook {
public:
    void ShowMessage(std::string_view caption, std::string_view text,
                     platform::MessageIcon) override {
        std::fprintf(stderr, "unexpected message box %.*s: %.*s\n", int(caption.size()),
                     caption.data(), int(text.size()), text.data());
        std::abort();
    }
    void Beep() override {}
};

const char* const kSourceNames[] = {"main.asm", "a.inc", "b.inc", "c.inc"};
const char* const kOutputNames[] = {"main.obj", "main.lst"};

char g_folder[] = "/tmp/tormexal-fuzz-XXXXXX";

std::string InFolder(const char* name) {
    return std::string(g_folder) + "/" + name;
}

void RemoveScratchFolder() {
    for (const char* name : kSourceNames)
        unlink(InFolder(name).c_str());
    for (const char* name : kOutputNames)
        unlink(InFolder(name).c_str());
    rmdir(g_folder);
}

void Prepare() {
    // The process's current folder stays: the fuzzer reads its corpus
    // through relative names.
    if (mkdtemp(g_folder) == nullptr)
        std::abort();
    std::atexit(RemoveScratchFolder);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
        std::abort();
}

// Everything in the folder must be one of the sources or the two outputs.
void CheckNothingElseWritten() {
    std::set<std::string> allowed(std::begin(kSourceNames), std::end(kSourceNames));
    allowed.insert(std::begin(kOutputNames), std::end(kOutputNames));
    DIR* folder = opendir(g_folder);
    if (folder == nullptr)
        std::abort();
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && allowed.count(name) == 0) {
            std::fprintf(stderr, "stray file %s left by the assembler\n", name.c_str());
            std::abort();
        }
    }
    closedir(folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AbortingMessageHook hook;
    static platform::ScopedMessageHook installed(hook);
    static const bool prepared = (Prepare(), true);
    (void)prepared;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* name : kSourceNames) {
        const std::string_view::size_type separator = input.find("\n%%\n");
        WriteFile(InFolder(name), input.substr(0, separator));
        input =
            separator == std::string_view::npos ? std::string_view() : input.substr(separator + 4);
    }
    for (const char* name : kOutputNames)
        unlink(InFolder(name).c_str());

    const std::string include = std::string("-i") + g_folder;
    const std::string source = InFolder("main.asm");
    const std::string object = InFolder("main.obj");
    const std::string listing = InFolder("main.lst");
    const char* argv[] = {"tormexal",     "-c10",         "-dDEFINED=1",  include.c_str(),
                          source.c_str(), object.c_str(), listing.c_str()};
    InitGlobals();
    CMacroExpander::Run(int(sizeof argv / sizeof argv[0]), argv);
    CheckNothingElseWritten();
    return 0;
}
