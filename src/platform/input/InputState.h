#pragma once
// Input's part of a Runtime (engine sources only).
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"

namespace engine {

class Application;

namespace input_detail {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct ActiveTouch {
    PointerKey key;
    Touch touch;
    glm::vec2 previous{0.0f};
    double lastChange = 0.0;
    bool beganNow = false;
    bool endedNow = false;
    bool primary = false;
};

struct Scheduled {
    int64_t due;
    RawEvent event;
};

struct InputData {
    std::vector<ActiveTouch> touches;
    std::deque<RawEvent> queue;
    std::vector<Scheduled> scheduled;
    int64_t step = 0; // input steps run so far

    glm::vec2 mouse{0.0f};
    bool mouseSeen = false;
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    // Button 0 is held because a finger (not the mouse) is the primary pointer.
    bool emulatedButton = false;
    glm::vec2 wheel{0.0f};
    std::bitset<kKeys> keys, keysDown, keysUp;

    double lastTapTime = -1.0;
    glm::vec2 lastTapPos{0.0f};
    int lastTapCount = 0;

    std::weak_ptr<int> installed;
    Application* app = nullptr;
};

} // namespace input_detail

struct InputState : input_detail::InputData {
    // The device's events reach the queue through one listener on the run's event pump.
    bool deviceEventsAttached = false;
};

} // namespace engine
