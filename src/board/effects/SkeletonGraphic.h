#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace engine {
class SkeletonAnimation;
}

// Draws a skeleton figure on a canvas. The figure's animation runs as usual
// (its world renderer stays disabled); this element copies the posed figure
// into its rectangle each frame, the figure's origin on the rectangle's pivot.
//
// With a reference size, that box of figure units spans the rectangle's
// height and at least its width (wider rectangles stretch the figure
// sideways), so the figure covers the rectangle on any screen shape; without
// one, a figure unit is a canvas unit.
class SkeletonGraphic : public engine::Copyable<SkeletonGraphic, engine::ui::Graphic> {
  public:
    // Editor fields.
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    glm::vec2 referenceSize{0.0f};

    // Canvas units per figure unit along x and y for the current rectangle.
    glm::vec2 FigureScale() const;

    void LateUpdate() override;

  protected:
    void OnPopulateMesh(engine::ui::UIMesh& mesh) override;
};
