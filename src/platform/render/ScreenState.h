#pragma once
#include <glm/vec2.hpp>

namespace engine {

class RenderDevice;

// The drawing surface of one run (read through Screen).
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
    glm::vec2 pointScale{1.0f, 1.0f};
    RenderDevice* device = nullptr;
};

} // namespace engine
