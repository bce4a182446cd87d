#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// The frame clock of one run (read through Time).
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
    std::chrono::steady_clock::time_point frameStarted{};
};

} // namespace engine
