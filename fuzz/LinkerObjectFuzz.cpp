// The linker's object reader on arbitrary bytes: it must never crash or read
// out of range. Whatever it accepts is placed, its globals collected and its
// sections relocated, as a link would.
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/LinkerMessages.h"
#include "linker/ObjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static std::FILE* sink = [] {
        std::FILE* devnull = std::fopen("/dev/null", "w");
        SetMessageStream(devnull);
        return devnull;
    }();
    (void)sink;
    InitGlobals();
    CObjectFile object(93);
    if (!object.Load("fuzz.obj", std::span<const std::uint8_t>(data, size)))
        return 0;
    std::uint32_t address = 0x8000;
    CArrayObjectSection& sections = *object.GetSections();
    for (const auto& section : sections) {
        section->SetAddress(address);
        address += 0x100;
    }
    CArrayObjectSymbol globals;
    (void)object.CollectGlobals(globals);
    globals.Sort(CObjectSymbol::kCompareByName);
    for (const auto& section : sections)
        (void)section->Relocate(globals);
    return 0;
}
