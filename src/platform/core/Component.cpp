/*
 * Forwards component calls to the owning game object and switches behaviours on and off while
 * their object is live. Enabling or disabling keeps the flags, the scene's running list and the
 * OnEnable/OnDisable calls in step, while routines are handed to the scene's runner.
 */
#include "platform/core/Component.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {
// name() returns a reference, so the unattached case needs a string that outlives the call.
const std::string kNoName;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : kNoName;
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

// The template check is needed because a template's activeInHierarchy flag can be true as well.
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->isTemplate();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    if (go) go->transform()->MarkLayoutDirtyWithChildren();
    // Before Awake only the flag is stored; Lifecycle::Enable reads it when the object activates.
    if (!go || !go->scene() || !go->activeInHierarchy() || !awakened_) return;
    Scene* scene = go->scene();
    if (enabled) {
        if (!enableCalled_ && !destroying_) {
            // Set before OnEnable runs, so a SetEnabled(false) made inside it still reaches the
            // OnDisable branch.
            enableCalled_ = true;
            scene->AddRunning(this);
            if (!started_) scene->QueueStart(this);
            OnEnable();
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        scene->RemoveRunning(this);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    GameObject* go = gameObject();
    if (!go || !go->scene() || !go->activeInHierarchy() || destroying_) {
        Log::Error(
            fmt::format("Routine couldn't be started because the game object '{0}' is inactive!", name()));
        return {};
    }
    return go->scene()->routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->routines().StopAll(this);
}

} // namespace engine
