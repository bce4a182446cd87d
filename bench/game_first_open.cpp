// A popup's first opening in a new run: the busiest board at 1080x1920 on
// OpenGL (offscreen driver), where each of the game's popups is opened once,
// one after the other, as a player would meet them (each shown for a second,
// then closed, the board running between). Every frame of the run is timed to
// the end of its drawing, a popup's showing inside its first frame (as from a
// tap); nothing is opened beforehand.
//
// Counters: worst_ms, the slowest single frame of the run (openings
// included); first_ms, the median over the popups of the slowest of each
// one's first ten frames; board_p50_ms, the median frame of the board in the
// same run, the anchor; worst_cpu_ms and board_cpu_p50_ms, the same two on the
// game thread's own CPU time (the renderer's threads left out); worst_popup, the index in the list below of
// the popup whose opening held the slowest frame (-1: the board's own; one past the list: the merge into a
// new level that ends the run). PRESIDIUM_FIRST_OPEN_PHASES=1 prints every frame over 16.7 ms, or over half
// of that on the game thread's CPU: the popup, the frame's place after the opening, its wall and CPU ms, its
// thread CPU per step and what it drew.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardPopups.h"
#include "content/GameOptions.h"
#include "game_fixture.h"
#include "platform/core/Time.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "screens/DailyRewardPopup.h"
#include "screens/LevelUpPopup.h"
#include "screens/PresidentsPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/WorldMapPopup.h"
#include "ui/StackUI.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class T> void ShowPaused() {
    if (StackUI* stack = StackUI::Instance()) stack->Show<T>(std::any{}, false, true);
}

const std::vector<std::function<void()>>& Openings() {
    static const std::vector<std::function<void()>> list{
        BoardPopups::ShowNewCharacter, ShowPaused<LevelUpPopup>,      ShowPaused<PresidentsPopup>,
        ShowPaused<WorldMapPopup>,     ShowPaused<SettingsPopup>,     ShowPaused<DailyRewardPopup>,
        BoardPopups::ShowWin,          BoardPopups::ShowPresidentMax,
    };
    return list;
}

void Finish(SDL_Renderer* r) {
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

// CPU time of the calling (game) thread, in milliseconds: what a frame costs the
// game itself, which a loaded machine does not inflate as it does the wall clock.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Game seconds into the run when the merge's drag begins: after the popups.
constexpr double kMergeAt = 22.0;

// The board seeded with a second piece of its highest level (cell 15, beside cell 11's).
void SecondOfTheTopLevel(const std::filesystem::path& dir) {
    IPlayerPrefs::Open(dir);
    const std::string key = ThemeResource::Require().CurrentTheme()->dataName;
    std::shared_ptr<GameData> d = IPlayerPrefs::Get<GameData>(key);
    d->board->data[15]->Set(d->board->data[11]->Value(), Square::Type::Active);
    IPlayerPrefs::Set(key, *d);
    IPlayerPrefs::Close();
}

void FirstOpenings(benchmark::State& state) {
    std::vector<double> worst, first, board, worstCpu, boardCpuP50;
    std::vector<int> worstAt;
    for (auto _ : state) {
        bench_game::DataDir dir;
        bench_game::SeedPlayedGame(dir.path());
        SecondOfTheTopLevel(dir.path());
        bench_game::Renderer gl(false);
        engine::Log::SetQuiet(true);
        std::unique_ptr<GameSession> session;
        try {
            // Pictures drawn on workers as in a window.
            GameSession::Extra extra;
            extra.redrawInBackground = true;
            // After the popups: the two pieces of the highest level merge into one never seen in the run.
            extra.script = ParseScript(std::to_string(kMergeAt) + " drag 15 11\n");
            session =
                std::make_unique<GameSession>(bench_game::Options(dir.path(), 1080, 1920), std::move(extra));
        } catch (const std::exception& e) {
            engine::Log::SetQuiet(false);
            state.SkipWithError(e.what());
            return;
        }
        session->pass().SetDrawOnlyWhenCapturing(false);
        SDL_Renderer* r = session->device().renderer();
        double runWorst = 0, runWorstCpu = 0;
        int runWorstAt = -1;
        std::vector<double> boardCpu;
        std::vector<double> firsts, boardFrames;
        const bool phases = std::getenv("PRESIDIUM_FIRST_OPEN_PHASES") != nullptr;
        session->app().SetProfiling(phases);
        int sinceOpening = 0;
        // `before` runs inside the timed frame: a popup is shown from a tap,
        // within the frame that handles it, so building it counts there.
        auto frame = [&](int popup, bool opening, const std::function<void()>& before = {}) {
            const double cpu0 = ThreadCpuMs();
            const auto t0 = Clock::now();
            if (before) before();
            const double showMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            session->Step(1.0f / 60.0f);
            Finish(r);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double cpu = ThreadCpuMs() - cpu0;
            runWorstCpu = std::max(runWorstCpu, cpu);
            if (!opening) boardCpu.push_back(cpu);
            if (phases && (ms > 16.7 || cpu > 16.7 / 2)) {
                const engine::FrameProfile& p = session->app().lastProfile();
                std::fprintf(stderr, "popup %d frame %d: %.1f ms (cpu %.1f);", popup, sinceOpening, ms, cpu);
                if (showMs >= 0.5) std::fprintf(stderr, " show %.1f", showMs);
                for (int k = 0; k < engine::FrameProfile::kSteps; ++k)
                    if (p.ms[k] >= 0.5)
                        std::fprintf(stderr, " %s %.1f", engine::FrameProfile::Name(k), p.ms[k]);
                const engine::RenderStats& st = session->pass().lastFrameStats();
                std::fprintf(stderr, "; draws %d, triangles %d, uploads %d\n", st.drawCalls, st.triangles,
                             st.textureUploads);
            }
            ++sinceOpening;
            if (ms > runWorst) {
                runWorst = ms;
                runWorstAt = popup;
            }
            if (!opening) boardFrames.push_back(ms);
            return ms;
        };
        // Start-up's own frames (the first pictures drawn) are not the board's.
        for (int i = 0; i < 180; ++i)
            session->Step(1.0f / 60.0f);
        Finish(r);
        for (int i = 0; i < 60; ++i)
            frame(-1, false);
        for (size_t p = 0; p < Openings().size(); ++p) {
            sinceOpening = 0;
            double slowest = 0;
            for (int i = 0; i < 60; ++i) {
                const double ms =
                    frame(static_cast<int>(p), true, i == 0 ? Openings()[p] : std::function<void()>{});
                if (i < 10) slowest = std::max(slowest, ms);
            }
            firsts.push_back(slowest);
            if (StackUI* stack = StackUI::Instance()) stack->DismissAllFrames();
            for (int i = 0; i < 60; ++i)
                frame(static_cast<int>(p), false);
        }
        // The merge: its frames count as a first time (the new level's figure
        // is composed then), up to the script's moment and two seconds after.
        const int merge = static_cast<int>(Openings().size());
        sinceOpening = 0;
        double slowest = 0;
        while (engine::Time::time() < kMergeAt + 2.0) {
            const double ms = frame(merge, true);
            if (engine::Time::time() >= kMergeAt) slowest = std::max(slowest, ms);
        }
        firsts.push_back(slowest);
        worst.push_back(runWorst);
        worstCpu.push_back(runWorstCpu);
        boardCpuP50.push_back(Median(boardCpu));
        worstAt.push_back(runWorstAt);
        first.push_back(Median(firsts));
        board.push_back(Median(boardFrames));
        state.SetIterationTime(runWorst * 1e-3);
        session.reset();
        engine::Log::SetQuiet(false);
    }
    const auto at = std::max_element(worst.begin(), worst.end()) - worst.begin();
    state.counters["worst_ms"] = worst[static_cast<size_t>(at)];
    state.counters["worst_popup"] = worstAt[static_cast<size_t>(at)];
    state.counters["first_ms"] = Median(first);
    state.counters["board_p50_ms"] = Median(board);
    state.counters["worst_cpu_ms"] = worstCpu[static_cast<size_t>(at)];
    state.counters["board_cpu_p50_ms"] = boardCpuP50[static_cast<size_t>(at)];
}
BENCHMARK(FirstOpenings)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
