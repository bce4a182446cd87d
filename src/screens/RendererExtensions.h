#pragma once

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
} // namespace engine

// Whether a rectangle shows on screen through a camera: its world corners are
// projected to screen pixels and tested against the screen, lower edges in,
// upper edges out, depth ignored.
class RendererExtensions {
  public:
    RendererExtensions() = delete;

    static bool IsFullyVisibleFrom(const engine::ui::RectTransform* rectTransform,
                                   const engine::Camera* camera);
    static bool IsVisibleFrom(const engine::ui::RectTransform* rectTransform, const engine::Camera* camera);

  private:
    // 0 without a rectangle or a camera.
    static int CountCornersVisibleFrom(const engine::ui::RectTransform* rectTransform,
                                       const engine::Camera* camera);
};
