#include "platform/render/FrameLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "platform/core/Application.h"
#include "platform/core/Time.h"

namespace engine {

FramePacer::FramePacer() = default;

int FramePacer::FrameRate() {
    const int fps = Time::targetFrameRate();
    return fps > 0 ? std::min(fps, 1000) : 60;
}

int FramePacer::WantedFrameRate(const Application& app) {
    if (app.paused()) return kPausedFrameRate;
    if (!app.hasFocus()) return kUnfocusedFrameRate;
    if (Time::idleSeconds() >= kIdleAfterSeconds) return std::min(kIdleFrameRate, FrameRate());
    return FrameRate();
}

float FramePacer::BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = 1.0f / static_cast<float>(FrameRate());
    if (started_) dt = static_cast<float>(static_cast<double>(now - last_) / freq);
    started_ = true;
    last_ = now;
    return dt;
}

void FramePacer::EndFrame(int fps) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int rate = fps > 0 ? std::min(fps, 1000) : FrameRate();
    const uint64_t period = freq / static_cast<uint64_t>(rate);
    const uint64_t now = SDL_GetPerformanceCounter();
    // An idle window waits on its event queue (left as it is), so a touch is drawn at once.
    const bool wake = rate == kIdleFrameRate && rate < FrameRate() && SDL_WasInit(SDL_INIT_EVENTS) != 0;
    // The next deadline follows the previous one, so short frames do not drift;
    // after a long stall the schedule restarts from now.
    due_ = due_ == 0 ? last_ + period : due_ + period;
    if (due_ < now) due_ = now;
    for (;;) {
        const uint64_t t = SDL_GetPerformanceCounter();
        if (t >= due_) break;
        const double ms = static_cast<double>(due_ - t) * 1000.0 / static_cast<double>(freq);
        if (wake && ms > 2.0) {
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms - 1.0)) == 1) {
                due_ = SDL_GetPerformanceCounter();
                break;
            }
        } else if (ms > 2.0)
            SDL_Delay(static_cast<Uint32>(ms - 1.0));
        else if (ms > 0.2)
            SDL_Delay(0);
        // the last fraction of a millisecond is spun to hit the deadline
    }
}

namespace {
FrameLoop::Watcher& TheWatcher() {
    static FrameLoop::Watcher watcher;
    return watcher;
}
} // namespace

void FrameLoop::Watch(Watcher watcher) {
    TheWatcher() = std::move(watcher);
}

#if defined(__EMSCRIPTEN__)
namespace {

// A page does not own its thread: the browser calls for each frame it is about
// to paint (and calls for none while the page is hidden). The application and
// its pacer live until the page goes.
struct PageLoop {
    Application* app = nullptr;
    FramePacer pacer;
    int64_t frames = 0;
    // What the last frames took, for the page to read (Module.presidiumFrameMs).
    std::array<double, 120> ms{};
};
PageLoop* g_page = nullptr;

void PageFrame(void* arg) {
    auto* loop = static_cast<PageLoop*>(arg);
    if (loop->app->hasQuit()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double start = emscripten_get_now();
    try {
        loop->app->Step(loop->pacer.BeginFrame());
    } catch (const std::exception& e) {
        // As the desktop program ends with its one line: the page says why the game stopped.
        std::fprintf(stderr, "presidium: %s\n", e.what());
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.onAbort) Module.onAbort(UTF8ToString($0));
            },
            e.what());
        return;
    }
    const double stepMs = emscripten_get_now() - start;
    loop->ms[static_cast<std::size_t>(loop->frames) % loop->ms.size()] = stepMs;
    if (TheWatcher()) TheWatcher()(stepMs);
    if (++loop->frames == 1) {
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (loop->frames % static_cast<int64_t>(loop->ms.size()) == 0) {
        std::array<double, 120> sorted = loop->ms;
        std::sort(sorted.begin(), sorted.end());
        // (the object in parentheses: its commas are not the macro's)
        EM_ASM({ Module.presidiumFrameMs = ({p50 : $0, p99 : $1, frames : $2}); }, sorted[sorted.size() / 2],
               sorted[sorted.size() * 99 / 100], static_cast<double>(loop->frames));
    }
}

} // namespace

// The page calls these when it is hidden or left (no frame may follow, and
// none comes while it stays hidden) and when it is shown again: the pause is
// delivered in a frame of its own at once, so what it saves is saved now.
extern "C" EMSCRIPTEN_KEEPALIVE void presidium_page_hidden() {
    if (!g_page || g_page->app->hasQuit() || g_page->app->paused()) return;
    g_page->app->SetPaused(true);
    g_page->app->Step(0.0f);
}

extern "C" EMSCRIPTEN_KEEPALIVE void presidium_page_shown() {
    if (g_page && g_page->app->paused()) g_page->app->SetPaused(false);
}
#endif

int64_t FrameLoop::RunRealTime(Application& app) {
#if defined(__EMSCRIPTEN__)
    // Never returns: the browser drives the frames from here on.
    g_page = new PageLoop{&app, FramePacer{}, 0};
    emscripten_set_main_loop_arg(PageFrame, g_page, 0, 1);
#endif
    FramePacer pacer;
    int64_t frames = 0;
    while (!app.hasQuit()) {
        const float dt = pacer.BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        app.Step(dt);
        ++frames;
        if (TheWatcher()) {
            TheWatcher()(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            pacer.EndFrame(FramePacer::FrameRate());
        } else {
            pacer.EndFrame(FramePacer::WantedFrameRate(app));
        }
    }
    return frames;
}

int64_t FrameLoop::RunFixedStep(Application& app, int64_t frames) {
    // The step is fixed here, so a target rate changed during the run does not alter it.
    const float dt = 1.0f / static_cast<float>(FramePacer::FrameRate());
    int64_t n = 0;
    while (n < frames && !app.hasQuit()) {
        app.Step(dt);
        ++n;
    }
    return n;
}

} // namespace engine
