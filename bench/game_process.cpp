// The game as a process: start-up to the first frame, and the peak resident
// memory of a ten-minute headless run of scripted play. Each run is the real
// executable (PRESIDIUM_BIN, else ../presidium beside this benchmark's folder)
// on a data folder holding a game in play.
//
// Start-up is timed from the fork to the exit of a run of a single frame, so
// it includes loading, the first frame and the way out: an upper bound of the
// time to the first frame.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() {
    if (const char* env = std::getenv("PRESIDIUM_BIN"); env && *env) return env;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "presidium";
}

struct RunResult {
    int status = -1;
    double seconds = 0;
    double peakMb = 0;
};

RunResult RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv{GameBinary().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    RunResult r;
    rusage usage{};
    wait4(pid, &r.status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return r;
}

void StartupToFirstFrame(benchmark::State& state) {
    if (!fs::exists(GameBinary())) {
        state.SkipWithError(("no game binary at " + GameBinary().string()).c_str());
        return;
    }
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path());
    for (auto _ : state) {
        const RunResult r =
            RunGame({"--headless", "--mute", "--seconds", "0.0167", "--data-dir", dir.path().string()});
        if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
}
BENCHMARK(StartupToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

void PeakMemoryTenMinutes(benchmark::State& state) {
    if (!fs::exists(GameBinary())) {
        state.SkipWithError(("no game binary at " + GameBinary().string()).c_str());
        return;
    }
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path(), 8);
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << bench_game::RandomScript(600, 11);
    double peak = 0;
    for (auto _ : state) {
        const RunResult r = RunGame({"--headless", "--mute", "--seconds", "600", "--script", script.string(),
                                     "--data-dir", dir.path().string()});
        if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        peak = std::max(peak, r.peakMb);
        state.SetIterationTime(r.seconds);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(PeakMemoryTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
