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

} // namespace engine
