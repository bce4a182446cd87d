/*
 * Works out a scale factor from the screen size and hands it, with the reference pixels per unit,
 * to the root canvas on the same object.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::SetReferenceResolution(glm::vec2 r) {
    // A zero side would divide by zero; the common engines keep a tiny minimum too.
    referenceResolution_ = {std::max(r.x, 1e-5f), std::max(r.y, 1e-5f)};
}

void CanvasScaler::SetMatchWidthOrHeight(float v) {
    match_ = std::clamp(v, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    // An empty screen would send log2 to minus infinity, so a neutral factor is returned.
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float rx = screen.x / referenceResolution_.x;
    const float ry = screen.y / referenceResolution_.y;
    switch (matchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // With a reference of 1080 x 1920, a 2160 x 1920 screen and match 0.5, the logarithms are
        // 1 and 0, and the factor is 2^0.5, about 1.41.
        const float lw = std::log2(rx), lh = std::log2(ry);
        return std::exp2(lw + (lh - lw) * match_);
    }
    case ScreenMatchMode::Expand:
        return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
        return std::max(rx, ry);
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    // A nested canvas is left alone, as it lies inside its root's scaled hierarchy.
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->SetScaleFactor(
        ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

} // namespace engine::ui
