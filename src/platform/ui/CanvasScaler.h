#pragma once
#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"

namespace engine::ui {

// Sets its canvas's scale factor from the screen size, before every layout.
//
// ScaleWithScreenSize with MatchWidthOrHeight blends the width and height
// ratios to the reference resolution logarithmically:
//   factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so match 0 follows the width, 1 the height, and 0.5 doubles the factor when
// both sides double, whatever the aspect. Expand takes the smaller ratio (the
// whole reference area stays visible), Shrink the larger.
class CanvasScaler : public Copyable<CanvasScaler> {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode m) { scaleMode_ = m; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    // Clamped to [0, 1].
    void SetMatchWidthOrHeight(float v);
    // The factor of ConstantPixelSize.
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float f) { constantScale_ = f > 0 ? f : 1.0f; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100.0f; }

    // The factor this scaler gives for a screen of the given size.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
    // Applies the factor for the current screen to the canvas on the same object.
    void Handle();

    void OnEnable() override { Handle(); }
    void OnDisable() override;

  private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

} // namespace engine::ui
