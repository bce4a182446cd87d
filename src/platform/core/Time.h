#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/core/Runtime.h"

namespace engine {

// Frame time, as the running Application sets it at the start of every frame.
class Time {
  public:
    static float deltaTime() { return S().deltaTime; }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    // Game time since the application started (frozen while the time scale is 0).
    static double time() { return S().time; }
    // Time since the application started, ignoring the time scale.
    static double unscaledTime() { return S().unscaledTime; }
    static double realtimeSinceStartup() { return S().unscaledTime; }
    static int64_t frameCount() { return S().frameCount; }
    static int targetFrameRate() { return S().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
    // A frame time longer than this is clamped (a stall does not jump the game ahead).
    static float maximumDeltaTime() { return S().maximumDeltaTime; }
    static void SetMaximumDeltaTime(float t) { S().maximumDeltaTime = t; }

    // Real seconds since a frame last moved something beyond the scene's idle
    // motion (input, a tween, a scroll, particles, a one-off animation); a shown
    // window draws fewer frames once it has been idle a while.
    static double idleSeconds() { return S().idleSeconds; }
    // This frame moves something that wants every frame drawn.
    static void MarkBusy() { S().idleSeconds = 0; }

    // When this frame began, by the steady clock: what work spread over frames
    // has left of a frame's time.
    static std::chrono::steady_clock::time_point frameStarted() { return S().frameStarted; }

    // The wall clock (UTC), which frames do not step: the system's, or the one
    // a test or tool puts in its place (an empty function restores the system's).
    using WallClock = std::chrono::system_clock;
    static WallClock::time_point WallNow();
    static void SetWallClock(std::function<WallClock::time_point()> clock);

    // Used by Application only.
    static void BeginFrame(float unscaledDt);
    static void Reset();

  private:
    static TimeState& S() { return Runtime::Current().time_; }
};

} // namespace engine
