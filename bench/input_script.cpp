// The input step on the frame a script's actions fall due together: N touches
// due at once beside N due later. Linear in N (the complexity row says so).
#include <benchmark/benchmark.h>

#include "platform/core/Application.h"
#include "platform/input/Input.h"

namespace {

void BM_ScriptedTouchesDueTogether(benchmark::State& state) {
    engine::Application app;
    engine::Input::Install(app);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Input::Reset();
        for (int i = 0; i < n; ++i) {
            engine::Input::ScheduleTouch(0, 1, engine::TouchPhase::Moved, {1.0f, 2.0f});
            engine::Input::ScheduleTouch(1000, 1, engine::TouchPhase::Moved, {1.0f, 2.0f});
        }
        state.ResumeTiming();
        app.Step(1.0f / 60.0f);
    }
    engine::Input::Reset();
    state.SetComplexityN(n);
}
BENCHMARK(BM_ScriptedTouchesDueTogether)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace
