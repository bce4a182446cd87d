// A label's string rendered once: the coin counter's amount (64 px, outline,
// drop shadow) and a name plate's two lines, as a text cache miss costs the
// game's thread.
#include <benchmark/benchmark.h>

#include "platform/render/Text.h"
#include "platform/render/Texture.h"

namespace {

using namespace engine;

void Render(benchmark::State& state, const char* text, TextStyle style) {
    for (auto _ : state) {
        auto texture = RenderText(text, style);
        benchmark::DoNotOptimize(texture);
    }
}

void BM_CoinAmount(benchmark::State& state) {
    TextStyle style;
    style.size = 64;
    style.outline = 4;
    style.shadow = {0, 4};
    Render(state, "703.13ac", style);
}
BENCHMARK(BM_CoinAmount)->Unit(benchmark::kMicrosecond);

void BM_NamePlate(benchmark::State& state) {
    TextStyle style;
    style.size = 30;
    style.outline = 3;
    style.align = TextAlign::Center;
    style.wrapWidth = 146;
    Render(state, "Gwendolyn Fernhallow", style);
}
BENCHMARK(BM_NamePlate)->Unit(benchmark::kMicrosecond);

// A label asking the cache for a string it already holds (every change of a
// label's text, every popup label shown again).
void BM_CachedString(benchmark::State& state) {
    TextStyle style;
    style.size = 44;
    style.outline = 3;
    style.shadow = {0, 3};
    TextCache::Instance().Get("COLLECT", style);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCache::Instance().Get("COLLECT", style));
}
BENCHMARK(BM_CachedString)->Unit(benchmark::kNanosecond);

} // namespace
