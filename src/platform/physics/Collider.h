#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Transient.h"
#include "platform/render/Bounds.h"
#include "platform/render/Ray.h"

namespace engine {

struct RaycastHit;

// A shape that ray casts can hit. It takes part while it is enabled on an
// active object, on its object's layer, and follows its transform.
class Collider : public Behaviour {
  public:
    ~Collider() override;

    // The nearest crossing of `ray` within `maxDistance`, if any (hit.collider is left to the caller).
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    void OnEnable() final;
    void OnDisable() final;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

  private:
    friend class Physics;
    Transient<int, -1> slot_; // place in the list of colliders in play
};

} // namespace engine
