/*
 * Converts a target to a world point, then moves the particles' orbit centre and the optional goal
 * there.
 */
#include "board/effects/EffectController.h"

#include "board/effects/EffectSpace.h"
#include "platform/core/Transform.h"

EffectController::EffectController(const EffectController& other)
    : Copyable(other), particleSystem(other.particleSystem), goal(other.goal), tg(other.tg) {}

void EffectController::Set(engine::Transform* target) {
    if (!target) return;
    const glm::vec3 here = transform()->position();
    tg = EffectSpace::WorldPoint(target, here);
    if (particleSystem) {
        velocityModule = &particleSystem->velocityOverLifetime();
        // The offset is relative to this object: from (1, 2) to a target at (4, 6) it is (3, 4).
        velocityModule->orbitalOffset.x = tg.x - here.x;
        velocityModule->orbitalOffset.y = tg.y - here.y;
    }
    if (goal) {
        const glm::vec3 at = goal->position();
        goal->SetPosition({tg.x, tg.y, at.z});
    }
}
