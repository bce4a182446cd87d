#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Routine.h"
#include "platform/render/Bounds.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
class ScrollRect;
} // namespace ui
} // namespace engine

// Measuring rectangles in another rectangle's space and centring a child in a
// vertical scroll view. The corner queries share one scratch array: main
// thread only, and not re-entrant.
class UIExtensions {
  public:
    UIExtensions() = delete;

    // The smallest axis-aligned box, in `target`'s local space, holding
    // `source`'s four world corners; the all-zero box for a null source. A
    // null target measures in world space.
    static engine::Bounds TransformBoundsTo(const engine::ui::RectTransform* source,
                                            const engine::Transform* target);
    // A distance in the viewport's local units as a distance in normalized
    // scroll units along `axis` (0 = x, 1 = y). Meaningful only for content
    // larger than the view along that axis.
    static float NormalizeScrollDistance(engine::ui::ScrollRect* scrollRect, int axis, float distance);
    // Moves the vertical scroll position so that `target` sits in the middle
    // of the view, as far as the ends of the content allow.
    static void ScrollToCenter(engine::ui::ScrollRect* scrollRect, engine::ui::RectTransform* target);
    // The same, gradually: at most `speed` normalized units per second of game
    // time, until within 0.01 of the position found at the first step.
    static engine::Routine ScrollToCenterSmooth(engine::ui::ScrollRect* scrollRect,
                                                engine::ui::RectTransform* target, float speed);
};
