// Cost of synthesizing each clip (the music loops are the ones that matter for start-up).
#include <benchmark/benchmark.h>

#include "content/sound/Sound.h"

// The name is bound at registration, and each iteration synthesizes the whole clip again.
static void BM_Synthesize(benchmark::State& state, const char* name) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::sound::Synthesize(name));
}
BENCHMARK_CAPTURE(BM_Synthesize, merge, "merge")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, bigCollect, "bigCollect")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, backgroundMusicNormal, "backgroundMusicNormal")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, backgroundMusicRun, "backgroundMusicRun")->Unit(benchmark::kMillisecond);

// One iteration goes through the full set of clips that are not music, so the reported time is
// their sum, with the walk over the names and the IsMusic checks included.
static void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& n : content::sound::ClipNames())
            if (!content::sound::IsMusic(n)) benchmark::DoNotOptimize(content::sound::Synthesize(n));
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);
