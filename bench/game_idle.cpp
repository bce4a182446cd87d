// What the game costs while nobody looks: the game in a real window (an X
// display is needed: scripts/run-bench starts one with xvfb-run when there is
// none), on a full board where nothing moves but the idle animations, the
// income labels and the spawn timer. The window is shown and focused for a
// few seconds, then (argument 1) hidden, and the process's CPU time over the
// next 30 s of wall time is measured through the real frame loop. Argument 0
// measures the visible, focused window (10 s): after two quiet seconds the
// loop runs at its idle rate; the frame intervals show how evenly. The second
// argument is the window's width (portrait, 16:9). The third: 1 draws only
// what changed from one frame to the next (the window's default where the
// system can show a part of the frame), 0 whole frames, the pair's anchor.
//
// Counters: cpu_percent, of one core; drawn_share, the mean share of the
// window a frame drew.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game_fixture.h"
#include "platform/core/Application.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

void IdleCpu(benchmark::State& state) {
    const bool hidden = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    const bool changesOnly = state.range(2) != 0;
    const double seconds = hidden ? 30 : 10;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run it under xvfb-run)");
        return;
    }
    bench_game::DataDir dir;
    bench_game::SeedPlayedGame(dir.path());
    GameOptions options = bench_game::Options(dir.path(), width, width * 16 / 9);
    options.headless = false;
    engine::Log::SetQuiet(true);
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, GameSession::Extra{});
    } catch (const std::exception& e) {
        engine::Log::SetQuiet(false);
        state.SkipWithError(e.what());
        return;
    }
    engine::Application& app = session->app();
    SDL_Window* window = session->device().window();
    if (!session->device().SetDrawChangesOnly(changesOnly)) {
        state.SkipWithError("this window cannot draw only what changed");
        return;
    }
    double drawn = 0; // screens' worth drawn over the measured frames
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    std::vector<double> intervals; // ms between the starts of the measured frames
    for (auto _ : state) {
        const auto start = Clock::now();
        bool hid = false, measuring = false;
        double cpu0 = 0;
        int64_t frame0 = 0, frame = 0;
        Clock::time_point t0, last;
        // Runs inside the real loop, once per frame.
        const auto hook = app.AddHook(engine::Application::Phase::Input, [&] {
            ++frame;
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            if (hidden && !hid && t >= 3) {
                SDL_HideWindow(window);
                hid = true;
            }
            if (!measuring && t >= 4) {
                measuring = true;
                cpu0 = bench_game::ProcessCpuSeconds();
                frame0 = frame;
                t0 = Clock::now();
            }
            if (measuring && frame > frame0) {
                const engine::RenderDevice& d = session->device();
                for (const engine::IntRect& r : d.lastDrawnRects())
                    drawn += static_cast<double>(r.width) * r.height / (static_cast<double>(d.width()) * d.height());
            }
            if (measuring) {
                const auto now = Clock::now();
                if (frame > frame0)
                    intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            }
            if (measuring && Clock::now() - t0 >= std::chrono::duration<double>(seconds)) {
                wall = std::chrono::duration<double>(Clock::now() - t0).count();
                cpu = bench_game::ProcessCpuSeconds() - cpu0;
                frames = frame - frame0;
                app.Quit();
            }
        });
        engine::FrameLoop::RunRealTime(app);
        app.RemoveHook(hook);
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["fps"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
    state.counters["drawn_share"] = frames > 0 ? drawn / static_cast<double>(frames) : 0;
    // How evenly the frames come: the idle motion looks smooth at a steady rate.
    if (!intervals.empty()) {
        std::sort(intervals.begin(), intervals.end());
        const auto at = [&](double q) {
            return intervals[static_cast<size_t>(q * static_cast<double>(intervals.size() - 1))];
        };
        state.counters["interval_p50_ms"] = at(0.5);
        state.counters["interval_p99_ms"] = at(0.99);
    }
    state.SetLabel(session->device().rendererName());
    session.reset();
    engine::Log::SetQuiet(false);
}
BENCHMARK(IdleCpu)
    ->ArgNames({"hidden", "width", "changes"})
    ->Args({0, 540, 0})
    ->Args({0, 540, 1})
    ->Args({0, 1080, 0})
    ->Args({0, 1080, 1})
    ->Args({1, 540, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
