// What the continuing game costs: the write after every move (the file formatted,
// written beside the old one, flushed to disk and renamed over it) and its reading at
// start-up, for a game of 0, 60 and 300 moves. Each write is timed alone, so the
// median and p99 over the repetitions are those of single moves. The file goes to
// $SUDOKU_BENCH_DIR (default: the temporary folder), whose disk is the one measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sudoku/Generator.h"
#include "sudoku/KeptGame.h"

namespace {

// A medium game with every candidate filled, then `moves` more.
TKeptGame GameOfMoves(int moves) {
    std::mt19937_64 rng(11);
    TKeptGame game;
    game.Puzzle = GeneratePuzzle(2, rng);
    TPuzzle& p = game.Puzzle;
    game.Puzzle.FillCandidates();
    // Marks toggled and digits entered and cleared, as a long game leaves them.
    for (int i = 0; i < moves; ++i) {
        const int c = i * 5 % 9, r = i * 7 % 9;
        if (i % 3 == 0) p.ToggleMark(c, r, 1 + i % 9);
        else if (i % 3 == 1) p.EnterDigit(c, r, 1 + i % 9);
        else p.ClearCell(c, r);
    }
    return game;
}

std::string BenchFolder() {
    const char* dir = std::getenv("SUDOKU_BENCH_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

double Percentile(const std::vector<double>& v, double q) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[std::min(s.size() - 1, static_cast<std::size_t>(q * static_cast<double>(s.size())))];
}

void BM_KeptGameWrite(benchmark::State& state) {
    const TKeptGame game = GameOfMoves(static_cast<int>(state.range(0)));
    const std::string path = BenchFolder() + "/bench-" + std::to_string(getpid()) + ".game";
    std::string error;
    for (auto _ : state) {
        if (!Files::WriteFileAtomic(path, FormatKeptGame(game), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(FormatKeptGame(game).size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_KeptGameWrite)
    ->Arg(0)->Arg(60)->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(200)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);

void BM_KeptGameRead(benchmark::State& state) {
    const std::string text = FormatKeptGame(GameOfMoves(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        TKeptGame game;
        std::string error;
        benchmark::DoNotOptimize(ParseKeptGame(text, game, error));
    }
}
BENCHMARK(BM_KeptGameRead)->Arg(0)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
