// Puzzle generation and the solver. Each call is timed on its own so that the median
// and the 99th percentile are reported along with the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

#include "sudoku/Generator.h"
#include "sudoku/Grid.h"

namespace {

using Clock = std::chrono::steady_clock;

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_GeneratePuzzle(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ImageList images;
    images.Add("numbers2.image", 500, 50, 50, 50, "");
    TBoard board;
    BuildBoard(board, images);
    TGrid solution{}, given{};
    std::mt19937_64 rng(12345);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GeneratePuzzle(level, rng, solution, given, board);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        benchmark::DoNotOptimize(given);
    }
    ReportPercentiles(state, micros);
    state.SetLabel(DifficultyName(level));
}
BENCHMARK(BM_GeneratePuzzle)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// What the generator hands the solver: freshly seeded grids, some of which it gives up on.
void BM_SolveSeededGrid(benchmark::State& state) {
    std::mt19937_64 rng(777);
    std::vector<TGrid> seeded(4096);
    for (auto& g : seeded) SeedGrid(rng, g);
    std::vector<double> micros;
    std::size_t next = 0;
    for (auto _ : state) {
        TGrid g = seeded[next++ % seeded.size()];
        const auto t0 = Clock::now();
        const int result = SolveGrid(g);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        benchmark::DoNotOptimize(result);
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SolveSeededGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
