// What proving the archive's pictures decode adds to start-up: every picture and font
// atlas a game at scale 1 checks (argument 1), and the 2x set a game at scale 2 checks
// on top (argument 2). The archive is read once, outside the timing. SUDOKU_RUN_DIR
// names the run folder when it is not ../run beside this program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/AssetArchive.h"
#include "platform/Font.h"
#include "platform/ImageHeader.h"

namespace {

std::filesystem::path ArchivePath() {
    if (const char* dir = std::getenv("SUDOKU_RUN_DIR")) return std::filesystem::path(dir) / "data.asdb";
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "build/run/data.asdb";
    return std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path() / "run" /
           "data.asdb";
}

void BM_ProvePicturesDecode(benchmark::State& state) {
    AssetArchive archive;
    std::string error;
    if (!archive.Open(ArchivePath(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool hiRes = state.range(0) == 2;
    const std::string image = hiRes ? "image@2x" : "image", font = hiRes ? "font@2x" : "font";
    // Font atlases as the start-up holds them, parsed beforehand.
    std::vector<std::string> atlases;
    for (const AssetRecord& r : archive.Records()) {
        BitmapFont f;
        if (r.Kind == font && f.Parse(r.Data, &error)) atlases.push_back(f.AtlasEncoded);
    }
    for (auto _ : state) {
        bool ok = true;
        for (const AssetRecord& r : archive.Records())
            if (r.Kind == image) ok &= CheckImageData(r.Data, nullptr);
        for (const std::string& a : atlases) ok &= CheckImageData(a, nullptr);
        if (!ok) state.SkipWithError("a picture of the built archive failed its proof");
        benchmark::DoNotOptimize(ok);
    }
}

}  // namespace

BENCHMARK(BM_ProvePicturesDecode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
