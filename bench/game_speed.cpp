// The headless game's speed in game seconds per wall-clock second, as
// `--headless` runs it: the whole game (input, logic, routines, tweens,
// layout) in frames of 1/60 s with nothing drawn, playing a script of a drag
// every half second on a full board. Beside it, the same per second of the
// thread's CPU time, which a loaded machine disturbs far less.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameOptions.h"
#include "game_fixture.h"
#include "platform/core/FrameProfile.h"

namespace {

// Ten game minutes a repetition: long enough that one scheduling hiccup on
// a busy machine moves the figure little.
constexpr double kSecondsPerIteration = 600;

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
    double cpu = 0;
    for (auto _ : state) {
        const double start = engine::FrameProfile::ThreadCpuMs() * 1e-3;
        session->StepSeconds(kSecondsPerIteration);
        cpu += engine::FrameProfile::ThreadCpuMs() * 1e-3 - start;
    }
    const double played = kSecondsPerIteration * static_cast<double>(state.iterations());
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    if (cpu > 0) state.counters["game_s_per_cpu_s"] = benchmark::Counter(played / cpu);
    session.reset();
    engine::Log::SetQuiet(false);
}
BENCHMARK(HeadlessGameSpeed)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screen left open headless, every president of the theme reached: the
// album (argument 1, its every card laid out and tested against the view each
// frame) against the bare board it opens from (argument 0), ten game minutes a
// repetition. Counter: game seconds per thread CPU second.
void HeadlessScreenSpeed(benchmark::State& state) {
    const bool album = state.range(0) != 0;
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path(), 12, true);
    GameSession::Extra extra;
    extra.script = ParseScript(album ? "0.5 tap AlbumButton\n" : "");
    engine::Log::SetQuiet(true);
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(bench_game::Options(dir.path(), 540, 960), std::move(extra));
    } catch (const std::exception& e) {
        engine::Log::SetQuiet(false);
        state.SkipWithError(e.what());
        return;
    }
    session->StepSeconds(3);
    constexpr double kSeconds = 600;
    double cpu = 0;
    for (auto _ : state) {
        const double start = engine::FrameProfile::ThreadCpuMs() * 1e-3;
        session->StepSeconds(kSeconds);
        cpu += engine::FrameProfile::ThreadCpuMs() * 1e-3 - start;
    }
    const double played = kSeconds * static_cast<double>(state.iterations());
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    if (cpu > 0) state.counters["game_s_per_cpu_s"] = benchmark::Counter(played / cpu);
    session.reset();
    engine::Log::SetQuiet(false);
}
BENCHMARK(HeadlessScreenSpeed)
    ->ArgName("album")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
