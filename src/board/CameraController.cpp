/*
 * Derives the orthographic size, half the view's height, from the screen's height-to-width ratio.
 */
#include "board/CameraController.h"

#include <algorithm>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

float CameraController::SizeFor(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Keeps a zero or negative screen size out of the division.
    if (!(w > 0.0f) || !(h > 0.0f)) return 9.6f;
    // At 1080 × 2160 the ratio is 2, giving (2 - 0.738 + 9.6) * 2 * 0.5, about 10.86. At 1080 ×
    // 1920 the result is about 9.46, which the clamp raises to 9.6.
    const float size = ((h / w) - 0.73846155f + 9.6f) * h / w * 0.5f;
    return std::clamp(size, 9.6f, std::numeric_limits<float>::max());
}

void CameraController::Resize() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    camera->SetOrthographicSize(SizeFor(engine::Screen::width(), engine::Screen::height()));
}
