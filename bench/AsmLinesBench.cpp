// Line assembly: a generated source of instructions in every addressing
// mode, one label in four lines and forward references (jumps, immediates
// and words that name the next label), fed to the line assembler and
// resolved at the end. Run at 1x, 2x and 4x of 20,000 lines: time and memory
// per line must stay flat.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "assembler/Asm430.h"
#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"

namespace {

constexpr int kLinesPerUnit = 20000;
constexpr int kGroupsPerSection = 1000; // 4 lines a group, about 16 KB a section

std::vector<std::string> Generate(int lines) {
    std::vector<std::string> source;
    source.reserve(std::size_t(lines) + lines / (4 * kGroupsPerSection) + 1);
    const int groups = lines / 4;
    for (int group = 0; group < groups; ++group) {
        if (group % kGroupsPerSection == 0)
            source.push_back("\t.sect \"s" + std::to_string(group / kGroupsPerSection) + "\"");
        const std::string label = "L" + std::to_string(group);
        const std::string next = "L" + std::to_string(group + 1);
        source.push_back(label + "\tmov.b @r4+,2(r5)");
        source.push_back("\tmov #" + next + ",&0200h");
        source.push_back((group % kGroupsPerSection == kGroupsPerSection - 1 ? "\tjmp " + label
                                                                             : "\tjne " + next));
        switch (group % 4) {
        case 0:
            source.push_back("\tadd #8,r6");
            break;
        case 1:
            source.push_back("\t.word " + next + "," + label + "+2");
            break;
        case 2:
            source.push_back("\tpush #1234h");
            break;
        default:
            source.push_back("\tcmp.b @r7,r8");
            break;
        }
    }
    source.push_back("L" + std::to_string(groups) + "\tret");
    return source;
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_AssembleLines(benchmark::State& state) {
    const std::vector<std::string> source = Generate(int(state.range(0)) * kLinesPerUnit);
    for (auto _ : state) {
        InitGlobals();
        CAsm430 assembler;
        if (!assembler.Open(std::string())) {
            state.SkipWithError("the assembler did not open");
            break;
        }
        CSourceLine line(nullptr, "bench.asm");
        int number = 0;
        for (const std::string& text : source) {
            line.SetLineNumber(++number);
            if (ShouldStop(line.SetText(text)) || ShouldStop(assembler.AssembleLine(line)))
                break;
        }
        if (!assembler.ResolveReferences() || GetErrorCount() != 0) {
            state.SkipWithError("the generated source did not assemble cleanly");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(source.size()));
    state.counters["lines"] = double(source.size());
    state.counters["ns_per_line"] =
        benchmark::Counter(double(state.iterations()) * double(source.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_kb"] = double(PeakResidentKilobytes());
}

BENCHMARK(BM_AssembleLines)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
