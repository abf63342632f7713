// Reading and writing a full 64 KB text hex image, and looking up the source
// line of an address in a large line table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/ArrayDebugLineNumber.h"
#include "platform/Format.h"
#include "platform/TextHexFile.h"

namespace {

// The process id and the tag go into the path, so concurrent runs and the three benchmarks never
// share a scratch file.
std::string ScratchPath(const char* tag) {
    return platform::Format("/tmp/texthex-bench-%d-%s.txt", static_cast<int>(getpid()), tag);
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the "\r\n" endings as written. Any failed open, write or close aborts,
    // since the read benchmarks need this file.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        std::abort();
}

// 64 KB in lines of 16 bytes; descending puts every line behind an address
// line of its own, from the top of memory down.
std::string FullImageText(bool descending) {
    std::string text;
    // 4096 lines of 16 bytes give 0x10000 bytes.
    for (int line = 0; line < 4096; ++line) {
        const int address = descending ? (4095 - line) * 16 : line * 16;
        // Ascending text gets a single "@0000" header, and all later lines follow it contiguously.
        if (descending || line == 0)
            text += platform::Format("@%04X\r\n", address);
        for (int b = 0; b < 16; ++b)
            text += platform::Format(b == 15 ? "%02X\r\n" : "%02X ", (address + b) & 0xFF);
    }
    return text + "q\r\n";
}

void ReadImage(benchmark::State& state, bool descending) {
    const std::string path = ScratchPath(descending ? "down" : "up");
    // The file is written once before timing and removed after the loop.
    WriteText(path, FullImageText(descending));
    for (auto _ : state) {
        // A new object each iteration makes every Open read and parse the whole file.
        CTextHexFile file;
        if (!file.Open(path, CHexImageFile::kOpenRead))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.GetBlockCount());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * 0x10000);
}

void BM_ReadImageAscending(benchmark::State& state) {
    ReadImage(state, false);
}
void BM_ReadImageDescending(benchmark::State& state) {
    ReadImage(state, true);
}

void BM_WriteImage(benchmark::State& state) {
    const std::string path = ScratchPath("out");
    // The cast keeps i's low byte, so byte i holds i & 0xFF.
    std::vector<std::uint8_t> bytes(0x10000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    for (auto _ : state) {
        CTextHexFile file;
        if (!file.Open(path, CHexImageFile::kOpenWrite) ||
            !file.AddData(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())) ||
            !file.Save())
            state.SkipWithError("write failed");
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * 0x10000);
}

// 8192 entries, 4 bytes apart from 0x1100, with file 1 to 7 and line i. They are sorted before any
// look-up.
void BM_FindSourceLineOfAddress(benchmark::State& state) {
    CArrayDebugLineNumber lines;
    for (std::uint32_t i = 0; i < 8192; ++i)
        lines.Add(std::make_unique<CDebugLineNumber>(0x1100 + i * 4, 1 + int(i % 7), int(i)));
    lines.Sort();
    std::uint32_t address = 0x1100;
    for (auto _ : state) {
        int file = 0, line = 0;
        benchmark::DoNotOptimize(lines.FindAddress(address, file, line));
        // This steps 613 entries, wrapping within 8192*4 bytes; for example, 0x1100 becomes
        // 0x1A94. Because 613 is odd, all 8192 addresses are visited before any repeats.
        address = 0x1100 + ((address - 0x1100 + 4 * 613) % (8192 * 4));
    }
}

} // namespace

// Times are reported in milliseconds.
BENCHMARK(BM_ReadImageAscending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImageDescending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSourceLineOfAddress);
BENCHMARK_MAIN();
