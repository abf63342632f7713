// Symbol lists and expressions: insertion and look-up of many symbols in
// name order, and the evaluation of a typical operand expression.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/AsmContext.h"

namespace {

// Builds count names from "label_0" to "label_<count-1>", so each name is distinct. When shuffled,
// it reorders them with a fixed seed of 1234, so every run inserts them in the same order.
std::vector<std::string> SymbolNames(int count, bool shuffled) {
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back("label_" + std::to_string(i));
    if (shuffled) {
        std::mt19937 random(1234);
        std::shuffle(names.begin(), names.end(), random);
    }
    return names;
}

// The names are built once, before the timed loop, so only the insertions are timed.
void InsertSymbols(benchmark::State& state, bool shuffled) {
    const std::vector<std::string> names = SymbolNames(int(state.range(0)), shuffled);
    for (auto _ : state) {
        // A fresh list each iteration means every iteration inserts all range(0) names into an
        // empty list.
        CArrayAsmSymbol list;
        for (const std::string& name : names)
            benchmark::DoNotOptimize(list.AddLabel(name, 0, 1));
        benchmark::DoNotOptimize(list.GetSize());
    }
    // Items are iterations times names; for example, 3 iterations of 50000 names give 150000
    // labels.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InsertSymbolsInSourceOrder(benchmark::State& state) {
    InsertSymbols(state, false);
}
void BM_InsertSymbolsShuffled(benchmark::State& state) {
    InsertSymbols(state, true);
}

void BM_FindSymbols(benchmark::State& state) {
    const std::vector<std::string> names = SymbolNames(int(state.range(0)), true);
    // The list is filled once, outside the timed loop, so only Find is measured. The names are
    // looked up in the same shuffled order they were inserted in.
    CArrayAsmSymbol list;
    for (const std::string& name : names)
        benchmark::DoNotOptimize(list.AddLabel(name, 0, 1));
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(list.Find(name));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Ten tokens with constants and a label, as an indexed operand would have.
void BM_EvaluateExpression(benchmark::State& state) {
    CAsmContext context;
    // If any definition fails, the benchmark is skipped rather than timing an evaluation against
    // missing symbols.
    if (!context.DefineConstantValue("SIZE", 16) || !context.DefineConstantValue("OFFSET", 4) ||
        !context.DefineLabel("table", 0x200, 1)) {
        state.SkipWithError("the symbols could not be defined");
        return;
    }
    for (auto _ : state) {
        // These are reset each iteration, so every evaluation starts from the same values.
        CAsmSymbol* symbol = nullptr;
        uint32_t constant = 0;
        benchmark::DoNotOptimize(context.Evaluate("table+(SIZE*2)-OFFSET", symbol, constant));
    }
}

void BM_EvaluateConstantExpression(benchmark::State& state) {
    CAsmContext context;
    if (!context.DefineConstantValue("SIZE", 16) || !context.DefineConstantValue("OFFSET", 4)) {
        state.SkipWithError("the constants could not be defined");
        return;
    }
    for (auto _ : state) {
        uint32_t value = 0;
        // Only defined constants appear here, with no label, unlike the expression in the previous
        // benchmark.
        benchmark::DoNotOptimize(context.EvaluateConstant("(SIZE*2)-OFFSET<<1", value));
    }
}

} // namespace

// Arg(50000) sets range(0), the number of names per iteration.
BENCHMARK(BM_InsertSymbolsInSourceOrder)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSymbolsShuffled)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSymbols)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateExpression);
BENCHMARK(BM_EvaluateConstantExpression);

BENCHMARK_MAIN();
