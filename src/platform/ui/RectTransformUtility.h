#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/DrawList.h"

namespace engine::ui {

class RectTransform;

// Screen points against UI rectangles. Canvases draw in screen space, so a
// UI element's world position is in screen pixels (origin bottom-left, y up);
// a screen point meets an element's plane along the view direction (+z).
class RectTransformUtility {
  public:
    // The point on the element's plane under `screenPoint`, in the element's
    // local units. False when the plane is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   glm::vec3& worldPoint);
    // Edges count as inside.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint);
    // The smallest whole-pixel screen rectangle around the element's corners.
    static IntRect ScreenRect(const RectTransform* rect);
};

} // namespace engine::ui
