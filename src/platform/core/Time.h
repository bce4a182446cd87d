#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double idleSeconds = 0;
};

// Frame time, as the running Application sets it at the start of every frame.
class Time {
  public:
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    // Game time since the application started (frozen while the time scale is 0).
    static double time() { return s_.time; }
    // Time since the application started, ignoring the time scale.
    static double unscaledTime() { return s_.unscaledTime; }
    static double realtimeSinceStartup() { return s_.unscaledTime; }
    static int64_t frameCount() { return s_.frameCount; }
    static int targetFrameRate() { return s_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
    // A frame time longer than this is clamped (a stall does not jump the game ahead).
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float t) { s_.maximumDeltaTime = t; }

    // Real seconds since a frame last moved something beyond the scene's idle
    // motion (input, a tween, a scroll, particles, a one-off animation); a shown
    // window draws fewer frames once it has been idle a while.
    static double idleSeconds() { return s_.idleSeconds; }
    // This frame moves something that wants every frame drawn.
    static void MarkBusy() { s_.idleSeconds = 0; }

    // The wall clock (UTC), which frames do not step: the system's, or the one
    // a test or tool puts in its place (an empty function restores the system's).
    using WallClock = std::chrono::system_clock;
    static WallClock::time_point WallNow();
    static void SetWallClock(std::function<WallClock::time_point()> clock);

    // Used by Application only.
    static void BeginFrame(float unscaledDt);
    static void Reset();

  private:
    static TimeState s_;
};

} // namespace engine
