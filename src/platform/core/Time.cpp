/*
 * Advances the run's frame clock and reads the wall clock, which a test can replace.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDt) {
    S().frameStarted = std::chrono::steady_clock::now();
    // At the default limit of 1/3 s, a 2 s stall counts as 1/3 s, and at time scale 0.5 moves game
    // time by 1/6 s.
    unscaledDt = std::clamp(unscaledDt, 0.0f, S().maximumDeltaTime);
    S().unscaledDeltaTime = unscaledDt;
    S().deltaTime = unscaledDt * S().timeScale;
    S().unscaledTime += unscaledDt;
    S().time += S().deltaTime;
    ++S().frameCount;
    S().idleSeconds += unscaledDt;
}

void Time::Reset() {
    S() = TimeState{};
}

namespace {
// Kept outside TimeState, so Reset leaves a replacement clock in place.
std::function<Time::WallClock::time_point()>& WallSource() {
    static std::function<Time::WallClock::time_point()> source;
    return source;
}
} // namespace

Time::WallClock::time_point Time::WallNow() {
    if (const auto& source = WallSource()) return source();
    return WallClock::now();
}

void Time::SetWallClock(std::function<WallClock::time_point()> clock) {
    WallSource() = std::move(clock);
}

} // namespace engine
