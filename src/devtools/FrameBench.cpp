/*
 * Times a fixed run of frames while a popup opens and closes on a set cycle, then prints one line
 * of percentiles and quits. Two callbacks share the state of a run: the input hook advances the
 * frame count and drives the popup, and the frame-loop watcher reads that count to tell warm-up
 * from measured frames.
 */
#include "devtools/FrameBench.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "board/BoardPopups.h"
#include "platform/core/Application.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "ui/StackUI.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The index is cut to a whole number and capped at the last element: 600 samples at 0.99 give
    // 594, the 595th smallest.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Run {
    engine::Application* app = nullptr;
    engine::RenderDevice* device = nullptr;
    int frames = 0;
    int64_t frame = 0; // frames stepped so far
    std::vector<double> step, whole, interval;
    Clock::time_point lastEnd{};
    bool done = false;

    // Ahead of each frame: the popup cycle.
    void Drive() {
        const int64_t f = frame++;
        // The popup opened at frame 60 (60 - 180 = -120, a multiple of 120) has not been dismissed
        // yet, since a negative remainder never equals 90. It goes here, before the first measured
        // one opens below.
        if (f == FrameBench::kWarmUpFrames) {
            if (StackUI* stack = StackUI::Instance()) stack->DismissAllFrames();
        }
        const int64_t at = f - FrameBench::kWarmUpFrames;
        if (at % 120 == 0) BoardPopups::ShowNewCharacter();
        if (at % 120 == 90)
            if (StackUI* stack = StackUI::Instance()) stack->DismissAllFrames();
    }

    // After each frame's step.
    void Measure(double stepMs) {
        if (done) return;
        const auto t0 = Clock::now();
        if (SDL_Renderer* r = device->renderer()) {
            uint32_t px = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        }
        const auto end = Clock::now();
        if (frame <= FrameBench::kWarmUpFrames) {
            // Keeps the end of the last warm-up frame, so the first measured interval has a start.
            lastEnd = end;
            return;
        }
        step.push_back(stepMs);
        whole.push_back(stepMs + std::chrono::duration<double, std::milli>(end - t0).count());
        interval.push_back(std::chrono::duration<double, std::milli>(end - lastEnd).count());
        lastEnd = end;
        if (static_cast<int>(step.size()) < frames) return;
        std::printf("frame-bench: {\"frames\":%d,\"width\":%d,\"height\":%d,\"renderer\":\"%s\","
                    "\"step_p50_ms\":%.3f,\"step_p99_ms\":%.3f,\"frame_p50_ms\":%.3f,\"frame_p99_ms\":%.3f,"
                    "\"interval_p50_ms\":%.3f,\"interval_p99_ms\":%.3f}\n",
                    frames, device->width(), device->height(), device->rendererName().c_str(),
                    Percentile(step, 0.5), Percentile(step, 0.99), Percentile(whole, 0.5),
                    Percentile(whole, 0.99), Percentile(interval, 0.5), Percentile(interval, 0.99));
        std::fflush(stdout);
        // A frame that still arrives after the quit request is then neither measured nor reported.
        done = true;
        app->Quit();
    }
};

} // namespace

void FrameBench::Install(engine::Application& app, engine::RenderDevice& device, int frames) {
    // Both callbacks share ownership of the run, but app and device are plain pointers and must
    // outlive them.
    auto run = std::make_shared<Run>();
    run->app = &app;
    run->device = &device;
    run->frames = std::max(1, frames);
    app.AddHook(engine::Application::Phase::Input, [run] { run->Drive(); });
    engine::FrameLoop::Watch([run](double stepMs) { run->Measure(stepMs); });
}
