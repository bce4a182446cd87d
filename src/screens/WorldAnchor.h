#pragma once
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

// Keeps a world-space object on the spot of an interface element. The canvas
// lays its elements out in screen pixels over the world, so a model shown in
// a popup, or a point that world effects fly to, needs its world position
// carried through the camera every frame (the element may move or pop). A
// frame in which nothing it reads has changed (the element, the object and
// its parents, the camera, the screen) leaves the object where it is.
//
// With a world scale, the object is also scaled so that its children show at
// that many world units per unit, times the element's own pop-in scale.
class WorldAnchor : public engine::Copyable<WorldAnchor> {
  public:
    WorldAnchor() = default;
    WorldAnchor(const WorldAnchor&) = default;

    // The element to follow; this object's parent when not set.
    engine::Ref<engine::Transform> target;
    // 0: leave the scale alone.
    float worldScale = 0.0f;
    // World z of the object.
    float depth = 0.0f;

    // Moves (and scales) the object now.
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override;

  private:
    // What a placement depends on.
    struct Inputs {
        const engine::Transform* follow = nullptr;
        uint64_t followVersion = 0;
        uint64_t selfVersion = 0;
        const engine::Camera* camera = nullptr;
        uint64_t eyeVersion = 0;
        bool orthographic = true;
        float size = 0.0f, fieldOfView = 0.0f, aspect = 0.0f;
        engine::Rect viewport;
        int screenWidth = 0, screenHeight = 0;
        float depth = 0.0f, worldScale = 0.0f;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Current() const;

    engine::Transient<Inputs> applied_;
    engine::Transient<bool> placed_;
};
