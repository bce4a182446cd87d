#pragma once
#include <glm/vec3.hpp>

#include "foundation/SingletonMono.h"
#include "platform/anim/Ease.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class SquareView;

// The merge effect on the cell that receives a merge: two copies of its piece
// slide together over it, then its number plate pops and a star burst flies
// to the level badge. One in the game scene.
class EffectMerch : public engine::Copyable<EffectMerch, SingletonFree<EffectMerch>> {
  public:
    // Editor fields.
    // Holders of the left and the right copy (children of this object).
    engine::Ref<engine::Transform> a;
    engine::Ref<engine::Transform> b;
    // Where the stars head for: the level badge.
    engine::Ref<engine::Transform> effectTarget;
    // Length of the slide, seconds.
    float time = 0.35f;
    engine::Ease ease = engine::Ease::InQuad;
    // From the cell's origin to where its piece stands.
    glm::vec3 offset{0.0f};

    // The effect on `squareView`'s cell; the merge command waits for it and
    // merges the record when it ends. Ends early, cleaning up its copies,
    // when the cell view or this effect goes away meanwhile.
    engine::Routine Run(engine::Ref<SquareView> squareView);

    // The copies of the run in progress (null outside a run).
    engine::GameObject* LeftCopy() const { return ap.get(); }
    engine::GameObject* RightCopy() const { return bp.get(); }

  private:
    void DestroyCopies();
    void BurstStars(const glm::vec3& at);

    engine::Ref<engine::GameObject> ap;
    engine::Ref<engine::GameObject> bp;
};
