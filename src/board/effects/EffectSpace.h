#pragma once
#include <climits>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

// Where the world-space effects meet the interface. Particles live in the
// world under the main camera, while the interface elements they fly to (the
// level badge, the coin counter) sit on a screen-space canvas, whose world
// positions are screen pixels.
namespace EffectSpace {

// The world point on which `target` shows, at the depth of `reference` from
// the main camera: an interface element's screen point brought into the
// world, a world object's own position. A null target gives `reference`.
glm::vec3 WorldPoint(const engine::Transform* target, const glm::vec3& reference);

// True when `t` is an element of a canvas (it or an ancestor holds one).
bool OnCanvas(const engine::Transform* t);

// The physics layer of the colliders that effect particles fly into.
inline constexpr int GoalLayer = 10;
inline constexpr const char* GoalLayerName = "EffectGoal";

// World renderers of a higher sorting order than the interface layer draw
// over it; the interface draws at INT_MAX - 1, so reward particles that must
// show over the HUD and popups use INT_MAX.
inline constexpr int OverInterface = INT_MAX;

} // namespace EffectSpace
