/*
 * Listens to particle hits while enabled and turns those that concern this object into at most one
 * sound a frame. `listener_` holds the subscription and 0 means none, so enabling twice adds no
 * second one, and StopListening can run from both OnDisable and the destructor.
 */
#include "board/effects/StarCollision.h"

#include "audio/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

StarCollision::~StarCollision() {
    StopListening();
}

void StarCollision::OnEnable() {
    if (listener_ != 0) return;
    listener_ = engine::ParticleSystem::AddHitListener(
        [self = engine::Ref<StarCollision>(this)](engine::ParticleSystem& system,
                                                  const engine::ParticleHit& hit) {
            if (!self) return;
            engine::GameObject* own = self->gameObject();
            // The listener is not bound to one particle system, so hits between other objects are
            // dropped here.
            if (hit.other != own && system.gameObject() != own) return;
            const int64_t frame = engine::Time::frameCount();
            if (self->reportedFrame_ == frame) return;
            self->reportedFrame_ = frame;
            self->OnParticleCollision(hit.other);
        });
}

void StarCollision::OnDisable() {
    StopListening();
}

void StarCollision::StopListening() {
    if (listener_ == 0) return;
    engine::ParticleSystem::RemoveHitListener(listener_);
    listener_ = 0;
}

void StarCollision::OnParticleCollision(engine::GameObject* /*other*/) {
    if (SoundController* controller = SoundController::Instance()) controller->PlaySFXClip(sound, 1.0f);
}
