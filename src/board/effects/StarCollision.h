#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Transient.h"

namespace engine {
class GameObject;
}

// Plays a sound when particles reach this object's collider (or this
// object's particles reach one): once per frame in which any arrive, as the
// common engines report particle collisions, so a burst arriving together is
// one sound rather than a pile of them.
class StarCollision : public engine::Copyable<StarCollision> {
  public:
    StarCollision() = default;
    // A copy listens for itself once it is enabled.
    StarCollision(const StarCollision&) = default;
    ~StarCollision() override;

    // Editor field.
    std::shared_ptr<engine::AudioClip> sound;

    // Particles met `other` this frame: plays `sound` at full volume on the effects source.
    void OnParticleCollision(engine::GameObject* other);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StopListening();
    engine::Transient<uint64_t> listener_;
    engine::Transient<int64_t, -1> reportedFrame_;
};
