/*
 * Holds the surface's size and converts window positions, given from the top-left, into pixels
 * measured from the bottom-left.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderDevice.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}

void Screen::Reset() {
    S().width = 1080;
    S().height = 1920;
    S().dpi = 0.0f;
    S().pointScale = {1.0f, 1.0f};
}

bool Screen::SetResolution(int width, int height) {
    return S().device && S().device->Resize(width, height);
}

glm::vec2 Screen::FromWindowPoint(float x, float y) {
    // Scaling comes before flipping: with height 1920 and scale 2, window y 100 becomes 1920 - 200
    // = 1720.
    return {x * S().pointScale.x, static_cast<float>(S().height) - y * S().pointScale.y};
}

glm::vec2 Screen::FromNormalizedPoint(float x, float y) {
    return {x * static_cast<float>(S().width), (1.0f - y) * static_cast<float>(S().height)};
}

} // namespace engine
