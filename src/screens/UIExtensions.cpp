/*
 * Finds where a vertical scroll view must stand for a child to sit in its middle, and moves it
 * there at once or over several frames. Both ways take their goal from CentredPosition, which
 * measures view, content and target in the viewport's local space and converts the offset between
 * centres into normalized units. When there is no goal, the scroll position is left untouched.
 */
#include "screens/UIExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"


namespace {

constexpr float CloseEnough = 0.01f;

engine::ui::RectTransform* ViewOf(engine::ui::ScrollRect* scrollRect) {
    // The scroll view reports its own rectangle when it has no viewport.
    return scrollRect->viewport();
}

engine::Bounds ViewBounds(const engine::ui::RectTransform* view) {
    const engine::Rect& r = view->rect();
    return engine::Bounds({r.centerX(), r.centerY(), 0.0f}, {r.width, r.height, 0.0f});
}

engine::Bounds ContentBounds(engine::ui::ScrollRect* scrollRect, const engine::ui::RectTransform* view) {
    const engine::ui::RectTransform* content = scrollRect->content();
    // Missing content counts as a zero-size box, which has no overhang over a view, so no goal
    // results.
    return content ? UIExtensions::TransformBoundsTo(content, view) : engine::Bounds{};
}

// The vertical position that centres `target`, or none when the content does
// not scroll vertically: the normalized distance divides by the content's
// overhang, and a content no taller than its view has none (the division
// would give an infinite or reversed move, or not a number).
std::optional<float> CentredPosition(engine::ui::ScrollRect* scrollRect, engine::ui::RectTransform* target) {
    if (!scrollRect || !target) return std::nullopt;
    const engine::ui::RectTransform* view = ViewOf(scrollRect);
    if (!view) return std::nullopt;
    const float overhang = ContentBounds(scrollRect, view).size().y - ViewBounds(view).size().y;
    // The negated comparison also rejects a NaN overhang, which `overhang <= 0` would let through.
    if (!(overhang > 0.0f)) return std::nullopt;
    // With content 1000 high, a view of 400 and the target's centre 150 below the view's, d is 150
    // and the distance 150 / 600 = 0.25. A position of 0.8 then becomes 0.55, nearer the bottom,
    // which is 0.
    const float d = view->rect().centerY() - UIExtensions::TransformBoundsTo(target, view).center.y;
    const float position =
        scrollRect->verticalNormalizedPosition() - UIExtensions::NormalizeScrollDistance(scrollRect, 1, d);
    // A target near either end would need a position outside 0 to 1; the clamp stops at that end,
    // leaving the target off centre.
    return std::clamp(position, 0.0f, 1.0f);
}

} // namespace

engine::Bounds UIExtensions::TransformBoundsTo(const engine::ui::RectTransform* source,
                                               const engine::Transform* target) {
    if (!source) return engine::Bounds{};
    glm::vec3 corners[4];
    source->GetWorldCorners(corners);
    const glm::mat4 toLocal = target ? target->worldToLocalMatrix() : glm::mat4(1.0f);
    constexpr float big = std::numeric_limits<float>::max();
    // Starting inverted lets the first corner replace both limits.
    glm::vec3 min(big), max(-big);
    for (const glm::vec3& corner : corners) {
        // Every corner is converted, since a rotation between the two spaces can make any of them
        // the extreme one.
        const glm::vec3 p = glm::vec3(toLocal * glm::vec4(corner, 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Starts as a point at the minimum and grows to the maximum: corners (0, 0) and (4, 2) give
    // centre (2, 1) and size (4, 2).
    engine::Bounds box(min, glm::vec3(0.0f));
    box.Encapsulate(max);
    return box;
}

float UIExtensions::NormalizeScrollDistance(engine::ui::ScrollRect* scrollRect, int axis, float distance) {
    const engine::ui::RectTransform* view = ViewOf(scrollRect);
    const engine::Bounds viewBox = ViewBounds(view);
    const engine::Bounds contentBox = ContentBounds(scrollRect, view);
    return distance / (contentBox.size()[axis] - viewBox.size()[axis]);
}

void UIExtensions::ScrollToCenter(engine::ui::ScrollRect* scrollRect, engine::ui::RectTransform* target) {
    if (const std::optional<float> position = CentredPosition(scrollRect, target))
        scrollRect->SetVerticalNormalizedPosition(*position);
}

engine::Routine UIExtensions::ScrollToCenterSmooth(engine::ui::ScrollRect* scrollRect,
                                                   engine::ui::RectTransform* target, float speed) {
    // Held weakly: the view may go away while this runs.
    const engine::Ref<engine::ui::ScrollRect> scroll(scrollRect);
    const std::optional<float> goal = CentredPosition(scrollRect, target);
    if (!goal) co_return;
    // The reference is tested again after each frame's wait, so the routine ends quietly once the
    // view is gone.
    while (scroll) {
        const float current = scroll->verticalNormalizedPosition();
        if (std::abs(current - *goal) < CloseEnough) break;
        const float step = engine::Time::deltaTime() * speed;
        // The move is limited to one step but never passes the goal: with a step of 0.04, going
        // from 0.6 to 0.5 gives 0.56, 0.52, then 0.5. `speed` must not be negative, because clamp
        // needs its lower bound to be no greater than the upper.
        scroll->SetVerticalNormalizedPosition(current + std::clamp(*goal - current, -step, step));
        co_await engine::NextFrame{};
    }
}
