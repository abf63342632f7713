// Assembly speed: a large generated source with instructions, labels, data,
// constants, conditional blocks and macro calls spread over several
// sections, assembled in-process as the program does it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "assembler/AssemblerMain.h"
#include "assembler/MacroExpander.h"

namespace {

struct GeneratedSource {
    std::filesystem::path folder;
    std::string source;
    std::string object;
    long lines = 0;
};

// A fresh folder for a source named name ".asm" and its object; the folder
// is empty when none could be made.
GeneratedSource NewFolder(const std::string& name) {
    GeneratedSource generated;
    char pattern[] = "/tmp/asmbench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return generated;
    generated.folder = pattern;
    generated.source = (generated.folder / (name + ".asm")).string();
    generated.object = (generated.folder / (name + ".obj")).string();
    return generated;
}

// sections x linesPerSection source lines, every section well below 64 KB.
GeneratedSource Generate(int sections, int linesPerSection) {
    GeneratedSource generated = NewFolder("big");
    if (generated.folder.empty())
        return generated;
    std::ofstream out(generated.source);
    auto line = [&](const std::string& text) {
        out << text << '\n';
        ++generated.lines;
    };
    line("; generated for the assembler benchmark");
    line("LIMIT\t.equ 10");
    line("pair\t.macro a,b");
    line("\tmov :a:,:b:");
    line("\tadd #1,:b:");
    line("\t.endm");
    for (int section = 0; section < sections; ++section) {
        line("\t.sect \"s" + std::to_string(section) + "\"");
        for (int index = 0; index < linesPerSection; ++index) {
            const std::string tag = std::to_string(section) + "_" + std::to_string(index);
            switch (index % 8) {
            case 0:
                line("L" + tag + "\tmov r5,r6");
                break;
            case 1:
                line("\tadd #LIMIT+" + std::to_string(index % 50) + ",r7 ; constant");
                break;
            case 2:
                line("\tjmp L" + std::to_string(section) + "_" + std::to_string(index - 2));
                break;
            case 3:
                line("\t.word " + std::to_string(index) + ",LIMIT*2");
                break;
            case 4:
                line("\tpair r8,r9");
                break;
            case 5:
                line("\t.if LIMIT > 5");
                break;
            case 6:
                line("\tcmp @r4+,r10");
                break;
            default:
                line("\t.endif");
                break;
            }
        }
    }
    return generated;
}

// The whole assembler run on the generated source, once per iteration.
void AssembleEachIteration(benchmark::State& state, const GeneratedSource& generated) {
    const char* argv[] = {"tormexal", generated.source.c_str(), generated.object.c_str()};
    for (auto _ : state) {
        InitGlobals();
        CMacroExpander::Run(3, argv);
        if (GetErrorCount() != 0) {
            state.SkipWithError("the generated source did not assemble cleanly");
            break;
        }
    }
}

void BM_AssembleLargeSource(benchmark::State& state) {
    const GeneratedSource generated = Generate(8, static_cast<int>(state.range(0)));
    AssembleEachIteration(state, generated);
    state.SetItemsProcessed(state.iterations() * generated.lines);
    state.counters["lines"] = static_cast<double>(generated.lines);
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * generated.lines), benchmark::Counter::kIsRate);
    std::error_code ignored;
    std::filesystem::remove_all(generated.folder, ignored);
}

// lines source lines spread over include files of 20,000 lines, each its own
// section; a label (every name distinct) on one line in labelEvery. The
// instructions do not depend on labelEvery: every eighth is a backward jump,
// resolved in place, to the label of the last line numbered a multiple of
// 256 in the same file, which every labelEvery dividing 256 defines.
GeneratedSource GenerateSpread(long lines, int labelEvery) {
    GeneratedSource generated = NewFolder("main");
    if (generated.folder.empty())
        return generated;
    constexpr long kLinesPerFile = 20000;
    constexpr long kJumpTargetEvery = 256;
    std::ofstream main(generated.source);
    long written = 0;
    for (int part = 0; written < lines; ++part) {
        const std::string name = "part" + std::to_string(part) + ".inc";
        main << "\t.include \"" << name << "\"\n";
        ++generated.lines;
        std::ofstream out(generated.folder / name);
        out << "\t.sect \"s" << part << "\"\n";
        ++generated.lines;
        const long fileStart = written;
        for (long index = 0; index < kLinesPerFile && written < lines; ++index, ++written) {
            if (written % labelEvery == 0)
                out << 'L' << written;
            const long target = written - written % kJumpTargetEvery;
            if (written % 8 == 7 && target >= fileStart)
                out << "\tjmp L" << target << "\n";
            else
                out << (written % 3 == 0 ? "\tmov r5,r6\n" : "\tadd #1,r7 ; comment\n");
            ++generated.lines;
        }
    }
    return generated;
}

void AssembleGenerated(benchmark::State& state, const GeneratedSource& generated) {
    AssembleEachIteration(state, generated);
    state.counters["lines"] = static_cast<double>(generated.lines);
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * generated.lines),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::error_code ignored;
    std::filesystem::remove_all(generated.folder, ignored);
}

// 200,000 lines: a distinct label on every line against one in 256 lines.
void BM_AssembleLabels(benchmark::State& state) {
    AssembleGenerated(state, GenerateSpread(200000, static_cast<int>(state.range(0))));
}

// The same mix (a label in four lines) from 30,000 to 1,000,000 lines;
// 480,000 lines is the size the per-line target is set for (at most 400 ns
// a line). bench/assemble_binary.sh times the program on the same sources.
void BM_AssembleLines(benchmark::State& state) {
    AssembleGenerated(state, GenerateSpread(state.range(0), 4));
}

// One .sect and one .word for each of sections sections: the time must grow
// with the count of sections, not with its square.
GeneratedSource GenerateSections(int sections) {
    GeneratedSource generated = NewFolder("sections");
    if (generated.folder.empty())
        return generated;
    std::ofstream out(generated.source);
    for (int section = 0; section < sections; ++section) {
        out << "\t.sect \"s" << section << "\"\n\t.word " << section << '\n';
        generated.lines += 2;
    }
    return generated;
}

void BM_AssembleSections(benchmark::State& state) {
    AssembleGenerated(state, GenerateSections(static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(BM_AssembleSections)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLargeSource)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLabels)->Arg(1)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLines)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(480000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
