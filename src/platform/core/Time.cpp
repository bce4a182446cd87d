#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDt) {
    unscaledDt = std::clamp(unscaledDt, 0.0f, s_.maximumDeltaTime);
    s_.unscaledDeltaTime = unscaledDt;
    s_.deltaTime = unscaledDt * s_.timeScale;
    s_.unscaledTime += unscaledDt;
    s_.time += s_.deltaTime;
    ++s_.frameCount;
    s_.idleSeconds += unscaledDt;
}

void Time::Reset() {
    s_ = TimeState{};
}

TimeState Time::s_{};

namespace {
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
