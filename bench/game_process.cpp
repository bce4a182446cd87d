// The game as a process: start-up to the first frame, and the peak resident
// memory of a ten-minute headless run of scripted play. Each run is the real
// executable (PRESIDIUM_BIN, else ../presidium beside this benchmark's folder)
// on a data folder holding a game in play. Both are set against a trivial SDL
// program (trivial_sdl, beside this benchmark) opening the same kind of window
// and renderer: its start-up in the same iterations, in a random order, and its
// peak at the same size, so what is left is the game's own share.
//
// Start-up is timed from the fork to the exit of a run of a single frame, so
// it includes loading, the first frame and the way out: an upper bound of the
// time to the first frame. Cold: no pictures kept on disk from an earlier
// start (the pictures are drawn and written); warm: those of the last start.
// The system's file cache is warm in both.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() {
    if (const char* env = std::getenv("PRESIDIUM_BIN"); env && *env) return env;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "presidium";
}

fs::path AnchorBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "trivial_sdl";
}

struct RunResult {
    int status = -1;
    double seconds = 0;
    double peakMb = 0;
};

RunResult Run(const fs::path& binary, const std::vector<std::string>& args) {
    std::vector<std::string> argv{binary.string()};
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

RunResult RunGame(const std::vector<std::string>& args) {
    return Run(GameBinary(), args);
}

bool Clean(const RunResult& r) {
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void StartupToFirstFrame(benchmark::State& state) {
    if (!fs::exists(GameBinary()) || !fs::exists(AnchorBinary())) {
        state.SkipWithError(
            ("no game binary at " + GameBinary().string() + " or no " + AnchorBinary().string()).c_str());
        return;
    }
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path());
    // The pictures kept between starts go to a folder of this run's own.
    const fs::path cache = dir.path() / "cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const std::vector<std::string> args{"--headless", "--mute",     "--seconds",
                                        "0.0167",     "--data-dir", dir.path().string()};
    if (!Clean(RunGame(args))) {
        state.SkipWithError("the game did not exit cleanly");
        return;
    }
    std::mt19937 order(5);
    std::vector<double> cold, warm, anchor;
    for (auto _ : state) {
        // A cold start (no pictures kept), a warm one and the trivial program,
        // in a random order each time, so none always follows another.
        std::array<int, 3> runs{0, 1, 2};
        std::shuffle(runs.begin(), runs.end(), order);
        double iteration = 0;
        for (int run : runs) {
            if (run == 0) fs::remove_all(cache / "presidium");
            const RunResult r = run == 2 ? Run(AnchorBinary(), {"540", "960", "1"}) : RunGame(args);
            if (!Clean(r)) {
                state.SkipWithError("the game or the trivial program did not exit cleanly");
                return;
            }
            (run == 0 ? cold : run == 1 ? warm : anchor).push_back(r.seconds * 1e3);
            if (run == 1) iteration = r.seconds;
        }
        state.SetIterationTime(iteration);
    }
    unsetenv("XDG_CACHE_HOME");
    state.counters["cold_ms"] = Median(cold);
    state.counters["warm_ms"] = Median(warm);
    state.counters["trivial_ms"] = Median(anchor);
    if (Median(anchor) > 0) {
        state.counters["cold_ratio"] = Median(cold) / Median(anchor);
        state.counters["warm_ratio"] = Median(warm) / Median(anchor);
    }
}
// Starts are short and a shared machine's moods long: enough of them that the
// medians of a loaded run hold still.
BENCHMARK(StartupToFirstFrame)->Iterations(31)->Unit(benchmark::kMillisecond)->UseManualTime();

// Argument: the window's width (portrait, 16:9).
void PeakMemoryTenMinutes(benchmark::State& state) {
    if (!fs::exists(GameBinary()) || !fs::exists(AnchorBinary())) {
        state.SkipWithError(
            ("no game binary at " + GameBinary().string() + " or no " + AnchorBinary().string()).c_str());
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path(), 8);
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << bench_game::RandomScript(600, 11);
    setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    double peak = 0, anchor = 0;
    for (auto _ : state) {
        const RunResult r = RunGame({"--headless", "--mute", "--size", size, "--seconds", "600", "--script",
                                     script.string(), "--data-dir", dir.path().string()});
        const RunResult a = Run(AnchorBinary(), {std::to_string(width), std::to_string(height), "600"});
        if (!Clean(r) || !Clean(a)) {
            state.SkipWithError("the game or the trivial program did not exit cleanly");
            return;
        }
        peak = std::max(peak, r.peakMb);
        anchor = std::max(anchor, a.peakMb);
        state.SetIterationTime(r.seconds);
    }
    unsetenv("XDG_CACHE_HOME");
    state.counters["peak_rss_mb"] = peak;
    state.counters["trivial_rss_mb"] = anchor;
    state.counters["own_mb"] = peak - anchor;
}
BENCHMARK(PeakMemoryTenMinutes)
    ->ArgName("width")
    ->Arg(540)
    ->Arg(1080)
    ->Arg(1440)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
