#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
class Transform;
}

// Steers a reward effect's particles to a point on screen: they orbit a
// centre placed on the target, so a burst that swirls inward ends there.
class EffectController : public engine::Copyable<EffectController> {
  public:
    EffectController() = default;
    EffectController(const EffectController&) = default;

    // Editor fields.
    engine::Ref<engine::ParticleSystem> particleSystem;
    // Optional collider the particles can reach, placed on the target by Set
    // (the arrivals are heard by a StarCollision on it).
    engine::Ref<engine::Transform> goal;

    // Orbit centre on `target` (an interface element counts where it shows on
    // screen). A null target leaves the particles unsteered.
    void Set(engine::Transform* target);

    // The target's point in the world at the last Set.
    const glm::vec3& Target() const { return tg; }

  private:
    // The copy reads its own system's settings on its next Set.
    engine::Transient<engine::ParticleSystem::VelocityOverLifetimeModule*> velocityModule;
    glm::vec3 tg{0.0f};
};
