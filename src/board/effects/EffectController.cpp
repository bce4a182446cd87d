/*
 * Points a reward effect at its target by moving the orbit centre of its particles. Set finds the
 * target's world point, passes it to the particle system as an offset and moves the goal there.
 * With reduced motion it also has FadeAt show a still picture at that point.
 */
#include "board/effects/EffectController.h"

#include "board/effects/EffectSpace.h"
#include "foundation/PlayerOptions.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr float kCalmFade = 0.45f;

// Reduced motion: one picture of the effect's particles at the target that fades out.
void FadeAt(const glm::vec3& at, const engine::ParticleSystem* system) {
    if (!system || !system->sprite()) return;
    engine::GameObject* go = engine::GameObject::Create("CalmReward");
    go->transform()->SetPosition(at);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(system->sprite());
    sprite->SetSortingOrder(system->sortingOrder());
    sprite->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.95f));
    engine::Tween::Fade(sprite, 0.0f, kCalmFade);
    // Removed at 0.5 seconds, just after the 0.45 second fade, so the tween keeps its sprite to
    // the end.
    engine::Destroy(go, kCalmFade + 0.05f);
}

} // namespace

void EffectController::Set(engine::Transform* target) {
    if (!target) return;
    const glm::vec3 here = transform()->position();
    tg = EffectSpace::WorldPoint(target, here);
    if (particleSystem) {
        velocityModule = &particleSystem->velocityOverLifetime();
        // Relative to this object: from x 2 to a target at x 5 the offset is 3.
        velocityModule->orbitalOffset.x = tg.x - here.x;
        velocityModule->orbitalOffset.y = tg.y - here.y;
    }
    if (goal) {
        const glm::vec3 at = goal->position();
        // The goal keeps its own depth; only x and y follow the target.
        goal->SetPosition({tg.x, tg.y, at.z});
    }
    // Nothing flies (no particle is emitted): the reward shows where it lands.
    if (PlayerOptions::ReducedMotion()) FadeAt({tg.x, tg.y, here.z}, particleSystem.get());
}
