#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class SpriteRenderer;
} // namespace engine

// Stretches a background sprite so it covers the camera's whole view.
class FillToScreen : public engine::Copyable<FillToScreen> {
  public:
    // Either may be left empty: the renderer on this object and the main camera are taken.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::Camera> camera;

  protected:
    void OnEnable() override;

  private:
    void ResizeSpriteToScreen(engine::SpriteRenderer* sr);
};
