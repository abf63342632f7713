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

#include "FuzzSupport.h"
#include "assembler/AssemblerMain.h"
#include "assembler/MacroExpander.h"

namespace {

const char* const kSourceNames[] = {"main.asm", "a.inc", "b.inc", "c.inc"};
const char* const kOutputNames[] = {"main.obj", "main.lst"};

// Everything in the folder must be one of the sources or the two outputs.
void CheckNothingElseWritten() {
    std::set<std::string> allowed(std::begin(kSourceNames), std::end(kSourceNames));
    allowed.insert(std::begin(kOutputNames), std::end(kOutputNames));
    DIR* folder = opendir(fuzzsupport::ScratchFolder().c_str());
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
    fuzzsupport::AbortOnMessageBox();
    const std::string& folder = fuzzsupport::ScratchFolder();

    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* name : kSourceNames) {
        const std::string_view::size_type separator = input.find("\n%%\n");
        fuzzsupport::WriteFile(fuzzsupport::ScratchFile(name), input.substr(0, separator));
        input =
            separator == std::string_view::npos ? std::string_view() : input.substr(separator + 4);
    }
    for (const char* name : kOutputNames)
        unlink(fuzzsupport::ScratchFile(name).c_str());

    const std::string include = "-i" + folder;
    const std::string source = fuzzsupport::ScratchFile("main.asm");
    const std::string object = fuzzsupport::ScratchFile("main.obj");
    const std::string listing = fuzzsupport::ScratchFile("main.lst");
    const char* argv[] = {"tormexal",     "-c10",         "-dDEFINED=1",  include.c_str(),
                          source.c_str(), object.c_str(), listing.c_str()};
    InitGlobals();
    CMacroExpander::Run(int(sizeof argv / sizeof argv[0]), argv);
    CheckNothingElseWritten();
    return 0;
}
