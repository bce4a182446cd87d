#include "screens/WorldAnchor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screens/RunningGame.h"

void WorldAnchor::Apply() {
    engine::Transform* self = transform();
    const engine::Transform* follow = target ? target.get() : self->parent();
    if (!follow) return;
    glm::vec3 world = screens::WorldPointOf(follow);
    world.z = depth;
    self->SetPosition(world);
    if (worldScale <= 0.0f) return;
    // The element's scale relative to its canvas: 1 at rest, less while it pops in.
    float pop = follow->lossyScale().x;
    if (const auto* canvas = follow->GetComponentInParent<engine::ui::Canvas>())
        if (const engine::ui::Canvas* root = canvas->rootCanvas()) pop /= root->scaleFactor();
    const engine::Transform* parent = self->parent();
    const float parentScale = parent ? parent->lossyScale().x : 1.0f;
    const float wanted = worldScale * pop;
    const float local = std::abs(parentScale) > 1e-6f ? wanted / parentScale : 0.0f;
    self->SetLocalScale(glm::vec3(local));
}
