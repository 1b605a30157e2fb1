// The run-time text engine: measuring a 20-character line never seen before (shaped) and
// seen before (kept), and rasterising a glyph never drawn before and drawn before, at
// the size the captions' font takes at scale 1.8.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextEngine.h"

namespace {

constexpr float kSize = 13 * 1.8f;

bool LoadSans(TextEngine& engine, FaceId* face, benchmark::State& state) {
    std::ifstream in(std::string(FONT_DIR) + "/DejaVuSans.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    if (engine.LoadFace("sans.ttf", bytes.str(), face, &error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_MeasureLine(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    TextEngine engine;
    FaceId sans = -1;
    if (!LoadSans(engine, &sans, state)) return;
    const TextStyle style{{sans}, kSize, 2.0f / 13};
    char text[32];
    unsigned n = 0;
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "Saved game %09u", warm ? 0 : n++);
        benchmark::DoNotOptimize(engine.Measure(text, style));
    }
}

void BM_RasterizeGlyph(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    TextEngine engine;
    FaceId sans = -1;
    if (!LoadSans(engine, &sans, state)) return;
    // The glyphs of the letters; a new size (a 64th of a pixel up) once all are drawn.
    std::vector<std::uint32_t> letters;
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; *c; ++c)
        letters.push_back(engine.Shape(std::string(1, *c), {{sans}, kSize})->Glyphs.at(0).Glyph);
    const int size64 = SizeTo64(kSize);
    std::size_t n = 0;
    for (auto _ : state) {
        const std::size_t i = warm ? 0 : n++;
        const GlyphKey key{sans, letters[i % letters.size()], size64 + static_cast<int>(i / letters.size()) % 4096, 0};
        benchmark::DoNotOptimize(engine.Rasterize(key));
    }
}

}  // namespace

BENCHMARK(BM_MeasureLine)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RasterizeGlyph)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
