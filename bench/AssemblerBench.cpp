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

// sections x linesPerSection source lines, every section well below 64 KB.
GeneratedSource Generate(int sections, int linesPerSection) {
    GeneratedSource generated;
    char pattern[] = "/tmp/asmbench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return generated;
    generated.folder = pattern;
    generated.source = (generated.folder / "big.asm").string();
    generated.object = (generated.folder / "big.obj").string();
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

void BM_AssembleLargeSource(benchmark::State& state) {
    const GeneratedSource generated = Generate(8, static_cast<int>(state.range(0)));
    const std::string folder = generated.folder.string();
    const char* argv[] = {"tormexal", generated.source.c_str(), generated.object.c_str()};
    for (auto _ : state) {
        InitGlobals();
        CMacroExpander::Run(3, argv);
        if (GetErrorCount() != 0) {
            state.SkipWithError("the generated source did not assemble cleanly");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * generated.lines);
    state.counters["lines"] = static_cast<double>(generated.lines);
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * generated.lines), benchmark::Counter::kIsRate);
    std::error_code ignored;
    std::filesystem::remove_all(generated.folder, ignored);
}

} // namespace

BENCHMARK(BM_AssembleLargeSource)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
