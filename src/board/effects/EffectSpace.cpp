/*
 * Turns a target's position into a world point, treating canvas elements as screen positions to be
 * projected through the main camera.
 */
#include "board/effects/EffectSpace.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace EffectSpace {

bool OnCanvas(const engine::Transform* t) {
    return t && t->gameObject() && t->gameObject()->GetComponentInParent<engine::ui::Canvas>() != nullptr;
}

glm::vec3 WorldPoint(const engine::Transform* target, const glm::vec3& reference) {
    if (!target) return reference;
    const glm::vec3 p = target->position();
    if (!OnCanvas(target)) return p;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !camera->transform()) return p;
    const engine::Transform* eye = camera->transform();
    const glm::vec3 forward = eye->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Depth is measured along the view direction, so the result lies level with `reference`: an
    // unrotated eye at z -10 and a reference at z 0 give 10.
    const float depth = glm::dot(reference - eye->position(), forward);
    return camera->ScreenToWorldPoint({p.x, p.y, depth});
}

} // namespace EffectSpace
