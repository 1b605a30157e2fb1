// Puzzle generation, grading, hints and the solver. Each call is timed on its own so
// that the median and the 99th percentile are reported along with the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "sudoku/Generator.h"
#include "sudoku/Grid.h"
#include "sudoku/Hint.h"
#include "sudoku/Logic.h"

namespace {

// Percentiles are taken on the thread's CPU time: on a shared machine the wall clock
// mostly measures the neighbours.
struct Clock {
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
};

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
    std::mt19937_64 rng(12345);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const TPuzzle puzzle = GeneratePuzzle(level, rng);
        micros.push_back(Clock::now() - t0);
        benchmark::DoNotOptimize(puzzle.Givens());
    }
    ReportPercentiles(state, micros);
    state.SetLabel(DifficultyName(level));
}
BENCHMARK(BM_GeneratePuzzle)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The hardest technique each level's puzzles need, over 1,000 puzzles a level: one
// counter per technique, as a share of the puzzles.
void BM_GenerateHardestTechnique(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    constexpr int kPuzzles = 1000;
    std::array<int, kTechniqueCount> hardest{};
    for (auto _ : state) {
        hardest.fill(0);
        std::mt19937_64 rng(4242);
        for (int n = 0; n < kPuzzles; ++n) {
            TGrid solution{}, given{};
            MakePuzzleGrids(level, rng, solution, given);
            ++hardest[static_cast<std::size_t>(GradePuzzle(given).Hardest)];
        }
    }
    for (int t = 0; t < kTechniqueCount; ++t) {
        if (hardest[static_cast<std::size_t>(t)] == 0) continue;
        state.counters[TechniqueName(static_cast<Technique>(t))] =
            100.0 * hardest[static_cast<std::size_t>(t)] / kPuzzles;
    }
    state.SetLabel(std::string(DifficultyName(level)) + ", % of puzzles by hardest technique");
}
BENCHMARK(BM_GenerateHardestTechnique)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// One hint on a Hard board as the player sees it at the start: the solution count,
// the candidates and the first step.
void BM_HintOnHardBoard(benchmark::State& state) {
    std::mt19937_64 rng(99);
    std::vector<TGrid> givens(64);
    for (auto& g : givens) {
        TGrid solution{};
        MakePuzzleGrids(3, rng, solution, g);
    }
    std::vector<double> micros;
    std::size_t next = 0;
    for (auto _ : state) {
        const TGrid& g = givens[next++ % givens.size()];
        THintMemory memory;
        const auto t0 = Clock::now();
        const THint hint = MakeHint(g, g, memory);
        micros.push_back(Clock::now() - t0);
        benchmark::DoNotOptimize(hint.What);
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_HintOnHardBoard)->Unit(benchmark::kMicrosecond);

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
        micros.push_back(Clock::now() - t0);
        benchmark::DoNotOptimize(result);
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SolveSeededGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
