/*
 * Holds the size and scale that turn window and touch positions into bottom-left screen pixels,
 * and passes resolution requests to the device.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderDevice.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void Screen::Reset() {
    width_ = 1080;
    height_ = 1920;
    dpi_ = 0.0f;
    pointScale_ = {1.0f, 1.0f};
}

bool Screen::SetResolution(int width, int height) {
    return device_ && device_->Resize(width, height);
}

glm::vec2 Screen::FromWindowPoint(float x, float y) {
    // Scaling comes before the flip: at height 1920 and scale 2, window y 100 becomes 1920 - 200 =
    // 1720.
    return {x * pointScale_.x, static_cast<float>(height_) - y * pointScale_.y};
}

glm::vec2 Screen::FromNormalizedPoint(float x, float y) {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

} // namespace engine
