// The linker on a generated link: 100 objects with 20,000 global symbols and
// 30,000 relocations at scale 1, every output written. Time and peak heap
// should grow about linearly with the scale (globals and relocations double
// from one scale to the next; the program's size stays the same). A second
// link has one object of many sections, each in a MEMORY range of its own.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "linker/LinkerMSP430.h"
#include "linker/LinkerMessages.h"
#include "platform/BinaryIO.h"
#include "platform/TextFile.h"
#include "tests/support/CoffBuilder.h"

namespace {

// Live and peak heap bytes of the whole process, for the peak of one link.
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

void CountAllocation(std::size_t size) {
    const std::size_t live = g_liveBytes.fetch_add(size) + size;
    std::size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

// Each block carries its size in front so that delete can count it.
void* operator new(std::size_t size) {
    void* block = std::malloc(size + alignof(std::max_align_t));
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    CountAllocation(size);
    return static_cast<char*>(block) + alignof(std::max_align_t);
}

// The block came from malloc in the operator new above, which the compiler
// cannot see when it pairs new with delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - alignof(std::max_align_t);
    g_liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

namespace {

constexpr int kObjects = 100;
constexpr int kGlobalsPerScale = 20000;
constexpr int kRelocationsPerScale = 30000;
constexpr std::uint32_t kTextBytes = 128;

std::string GlobalName(int object, int index) {
    return "global_" + std::to_string(object) + "_" + std::to_string(index);
}

// Object i exports its globals and refers to those of object i + 1; its
// relocations patch its own words in turn, every third one through its
// section symbol, the others through an external.
testcoff::ObjectBuilder GenerateObject(int object, int globals, int relocations) {
    testcoff::ObjectBuilder builder("./gen" + std::to_string(object) + ".asm");
    std::vector<std::uint8_t> code(kTextBytes);
    for (std::uint32_t i = 0; i < kTextBytes; ++i)
        code[i] = std::uint8_t(i);
    const int text = builder.AddSection(".text", 0, code);
    builder.AddSection(".data", 0, {});
    const int bss = builder.AddUninitialised(".bss", 0, 16);
    for (std::uint32_t address = 0; address < kTextBytes; address += 4)
        builder.AddLine(text, address, std::uint16_t(address / 4 + 1));
    const int next = (object + 1) % kObjects;
    for (int i = 0; i < globals; ++i) {
        builder.AddGlobal(GlobalName(object, i), text, std::uint32_t(i % kTextBytes));
        builder.AddExternal(GlobalName(next, i));
    }
    builder.AddTypedLabel("buffer_" + std::to_string(object), bss, 0, 2, 16, "a[16]b");
    for (int i = 0; i < relocations; ++i) {
        const std::uint32_t address = std::uint32_t(i % (kTextBytes / 2)) * 2;
        if (i % 3 == 0)
            builder.AddRelocation(text, address, "section:.text");
        else
            builder.AddRelocation(text, address, GlobalName(next, i % globals));
    }
    return builder;
}

// A link whose inputs a benchmark writes into a temporary folder of its own.
class FolderLink {
public:
    FolderLink() {
        char pattern[] = "/tmp/linker-bench-XXXXXX";
        m_folder = ::mkdtemp(pattern);
    }
    ~FolderLink() { std::filesystem::remove_all(m_folder); }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    bool Run() const {
        InitGlobals();
        CLinkerMSP430 linker;
        for (const std::string& argument : m_arguments)
            if (ShouldStop(linker.ProcessArgument(argument)))
                return false;
        return linker.Link();
    }

protected:
    std::string m_folder;
    std::vector<std::string> m_arguments;
};

class GeneratedLink : public FolderLink {
public:
    explicit GeneratedLink(int scale) {
        const int globals = kGlobalsPerScale * scale / kObjects;
        const int relocations = kRelocationsPerScale * scale / kObjects;
        for (int i = 0; i < kObjects; ++i) {
            const std::string name = m_folder + "/gen" + std::to_string(i) + ".obj";
            const std::vector<std::uint8_t> bytes = GenerateObject(i, globals, relocations).Build();
            std::string error;
            if (!platform::WriteBinaryFile(name, bytes, error))
                std::abort();
            m_arguments.push_back(name);
        }
        const std::string commandFile = m_folder + "/gen.cmd";
        std::string error;
        if (!platform::WriteTextFileLines(commandFile,
                                          {"MEMORY", "{", "RAM(RW): origin=00200h length=00800h",
                                           "ROM(RX): origin=01100h length=0EF00h", "}", "SECTIONS",
                                           "{", ".bss: load=RAM", ".text: load=ROM",
                                           ".data: load=ROM", "}"},
                                          platform::LineEnd::LF, error))
            std::abort();
        m_arguments.push_back(commandFile);
        for (const char* option : {"-g", "-m", "-t", "-x", "-e93"})
            m_arguments.push_back(option);
        m_arguments.push_back("-o" + m_folder + "/gen.obj");
    }
};

void BM_GeneratedLink(benchmark::State& state) {
    const int scale = int(state.range(0));
    const GeneratedLink link(scale);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_liveBytes.load();
        g_peakBytes.store(before);
        if (!link.Run()) {
            state.SkipWithError("the generated link failed");
            break;
        }
        peak = std::max(peak, g_peakBytes.load() - before);
    }
    state.counters["globals"] = double(kGlobalsPerScale * scale);
    state.counters["relocations"] = double(kRelocationsPerScale * scale);
    state.counters["peak_heap_bytes"] = double(peak);
}

BENCHMARK(BM_GeneratedLink)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One object of n two-byte sections, each with a global and a relocation,
// each section in a MEMORY range of its own: n SECTIONS entries and n
// MEMORY ranges. Time should grow about linearly with n.
class ManySectionsLink : public FolderLink {
public:
    explicit ManySectionsLink(int sections) {
        testcoff::ObjectBuilder builder("./many.asm");
        std::vector<std::string> lines{"MEMORY", "{"};
        std::vector<std::string> entries{"SECTIONS", "{"};
        for (int i = 0; i < sections; ++i) {
            const std::string name = "s" + std::to_string(i);
            const int number = builder.AddSection(name, 0, {0x00, 0x00});
            builder.AddGlobal("g" + std::to_string(i), number, 0);
            builder.AddRelocation(number, 0, "section:" + name);
            char range[80];
            std::snprintf(range, sizeof range, "R%d(RWX): origin=0%04Xh length=2", i,
                          unsigned(0x0200 + 2 * i));
            lines.push_back(range);
            entries.push_back(name + ": load=R" + std::to_string(i));
        }
        lines.push_back("}");
        entries.push_back("}");
        lines.insert(lines.end(), entries.begin(), entries.end());
        std::string error;
        if (!platform::WriteBinaryFile(m_folder + "/many.obj", builder.Build(), error) ||
            !platform::WriteTextFileLines(m_folder + "/many.cmd", lines, platform::LineEnd::LF,
                                          error)) {
            std::fprintf(stderr, "cannot write the benchmark's input: %s\n", error.c_str());
            std::abort();
        }
        m_arguments = {m_folder + "/many.obj", m_folder + "/many.cmd", "-m", "-t",
                       "-o" + m_folder + "/many.obj"};
    }
};

void BM_ManySections(benchmark::State& state) {
    const ManySectionsLink link(int(state.range(0)));
    for (auto _ : state) {
        if (!link.Run()) {
            state.SkipWithError("the many-sections link failed");
            break;
        }
    }
    state.counters["sections"] = double(state.range(0));
}

BENCHMARK(BM_ManySections)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
