/*
 * Places the object at its element's world point, doing the work only when something has changed.
 * LateUpdate takes a snapshot of the inputs, compares it with the one kept after the last
 * placement, and calls Apply when they differ.
 */
#include "screens/WorldAnchor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "screens/RunningGame.h"

// A new value that Apply comes to depend on belongs in this snapshot too, or a change in it alone
// would not move the object.
WorldAnchor::Inputs WorldAnchor::Current() const {
    Inputs in;
    const engine::Transform* self = transform();
    in.follow = target ? target.get() : self->parent();
    in.followVersion = in.follow ? in.follow->version() : 0;
    in.selfVersion = self->version();
    in.camera = engine::Camera::main();
    if (in.camera) {
        in.eyeVersion = in.camera->transform() ? in.camera->transform()->version() : 0;
        in.orthographic = in.camera->orthographic();
        in.size = in.camera->orthographicSize();
        in.fieldOfView = in.camera->fieldOfView();
        in.aspect = in.camera->aspect();
        in.viewport = in.camera->rect();
    }
    in.screenWidth = engine::Screen::width();
    in.screenHeight = engine::Screen::height();
    in.depth = depth;
    in.worldScale = worldScale;
    return in;
}

void WorldAnchor::LateUpdate() {
    const Inputs now = Current();
    if (placed_ && now == applied_) return;
    Apply();
    // Read again: the placement itself moved the object.
    applied_ = Current();
    placed_ = true;
}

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
    // Divides the canvas's own scaling out. With a scale factor of 1.5, an element at rest has
    // world scale 1.5 and gives 1; halfway through its pop it has 0.75 and gives 0.5.
    if (const auto* canvas = follow->GetComponentInParent<engine::ui::Canvas>())
        if (const engine::ui::Canvas* root = canvas->rootCanvas()) pop /= root->scaleFactor();
    const engine::Transform* parent = self->parent();
    const float parentScale = parent ? parent->lossyScale().x : 1.0f;
    const float wanted = worldScale * pop;
    // The parent's scale multiplies the local one, so it is divided out first: 2 wanted under a
    // parent of 4 gives 0.5. A parent scaled to almost nothing gives 0 instead of a huge quotient.
    const float local = std::abs(parentScale) > 1e-6f ? wanted / parentScale : 0.0f;
    self->SetLocalScale(glm::vec3(local));
}
