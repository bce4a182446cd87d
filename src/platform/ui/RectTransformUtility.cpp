/*
 * Converts screen points to positions on a UI element's plane, and an element's corners to a pixel
 * rectangle. The local conversion and the containment test both build on the world-space
 * intersection, so they fail in the same cases, leaving the output untouched.
 */
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              glm::vec2 screenPoint, glm::vec3& worldPoint) {
    if (!rect) return false;
    const glm::mat4& m = rect->localToWorldMatrix();
    const glm::vec3 origin(m[3]);
    // The matrix columns are the element's x and y axes. Their cross product is left unnormalized,
    // because its length cancels in the division below.
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const glm::vec3 dir(0.0f, 0.0f, 1.0f);
    const float den = glm::dot(normal, dir);
    // The product also vanishes when x or y is scaled to zero, so a collapsed element fails here
    // instead of dividing by zero.
    if (std::abs(den) < 1e-12f) return false;
    const glm::vec3 from(screenPoint, 0.0f);
    const float t = glm::dot(normal, origin - from) / den;
    worldPoint = from + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              glm::vec2 screenPoint, glm::vec2& localPoint) {
    glm::vec3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, w)) return false;
    const glm::vec3 l = rect->InverseTransformPoint(w);
    localPoint = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint) {
    glm::vec2 p;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, p)) return false;
    return rect->rect().Contains(p.x, p.y);
}

IntRect RectTransformUtility::ScreenRect(const RectTransform* rect) {
    glm::vec3 c[4];
    rect->GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The small tolerance keeps rounding noise from adding a pixel on each side: 9.9995 to 20.0005
    // gives 10 to 20, where plain floor and ceil would give 9 to 21.
    const int ix0 = static_cast<int>(std::floor(x0 + 1e-3f)), iy0 = static_cast<int>(std::floor(y0 + 1e-3f));
    const int ix1 = static_cast<int>(std::ceil(x1 - 1e-3f)), iy1 = static_cast<int>(std::ceil(y1 - 1e-3f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

} // namespace engine::ui
