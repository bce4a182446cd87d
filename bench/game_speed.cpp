// The headless game's speed in game seconds per wall-clock second, as
// `--headless` runs it: the whole game (input, logic, routines, tweens,
// layout) in frames of 1/60 s with nothing drawn, playing a script of a drag
// every half second on a full board.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameOptions.h"
#include "game_fixture.h"

namespace {

constexpr double kSecondsPerIteration = 60;

void HeadlessGameSpeed(benchmark::State& state) {
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path(), 8);
    GameSession::Extra extra;
    extra.script = ParseScript(bench_game::RandomScript(3600 * 4, 7));
    engine::Log::SetQuiet(true);
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(bench_game::Options(dir.path(), 540, 960), std::move(extra));
    } catch (const std::exception& e) {
        engine::Log::SetQuiet(false);
        state.SkipWithError(e.what());
        return;
    }
    session->StepSeconds(2);
    for (auto _ : state)
        session->StepSeconds(kSecondsPerIteration);
    state.counters["game_s_per_s"] = benchmark::Counter(
        kSecondsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    session.reset();
    engine::Log::SetQuiet(false);
}
BENCHMARK(HeadlessGameSpeed)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
