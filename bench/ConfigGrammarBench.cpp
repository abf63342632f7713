// Reading one configuration item line with many attributes: the cost must
// grow in proportion to the line (the reported complexity is about N).
#include <benchmark/benchmark.h>

#include <string>

#include "project/ConfigItem.h"

namespace {

std::string ItemLine(int attributes) {
    std::string line = "ITEM:";
    for (int i = 0; i < attributes; ++i)
        line += " key" + std::to_string(i) + "=0" + std::to_string(i) + "h";
    return line;
}

void BM_ParseItemLine(benchmark::State& state) {
    const std::string line = ItemLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CConfigItem item;
        if (!item.Parse(line))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(item);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseItemLine)->RangeMultiplier(5)->Range(1600, 200000)->Complexity();

} // namespace

BENCHMARK_MAIN();
