/*
 * Gives each object an id and a control block shared with its handles, and carries out
 * destruction, later through the scene or at once. While an InstantiateContext is current on a
 * thread, handles copied or moved there report to it, and Remap then points them at the copies.
 * Contexts form a stack through previous_, so they must end in the reverse order of their start.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/InstantiateContext.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
thread_local InstantiateContext* g_context = nullptr;
} // namespace

Object::Object() : id_(g_nextId++), control_(std::make_shared<ObjectControl>()) {
    control_->ptr = this;
}

Object::Object(std::string name) : Object() {
    name_ = std::move(name);
}

Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    control_->ptr = nullptr;
}

RefBase::RefBase(const RefBase& other) : ctl_(other.ctl_) {
    if (g_context) g_context->Track(this);
}

RefBase::RefBase(RefBase&& other) noexcept : ctl_(std::move(other.ctl_)) {
    if (g_context) g_context->Track(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
    ctl_ = other.ctl_;
    if (g_context) g_context->Track(this);
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    ctl_ = std::move(other.ctl_);
    if (g_context) g_context->Track(this);
    return *this;
}

RefBase::~RefBase() {
    // A handle that dies during the copying has to be withdrawn, or Remap would follow a pointer
    // to it.
    if (g_context) g_context->Untrack(this);
}

InstantiateContext::InstantiateContext() : previous_(g_context) {
    g_context = this;
}

InstantiateContext::~InstantiateContext() {
    g_context = previous_;
}

InstantiateContext* InstantiateContext::Current() {
    return g_context;
}

// The map is keyed by the original's control block. A handle to something that was copied moves to
// the copy's block; one to an object outside the map keeps its target.
void InstantiateContext::Remap() {
    for (RefBase* r : refs_) {
        if (!r->ctl_) continue;
        auto it = map_.find(r->ctl_.get());
        if (it != map_.end()) r->ctl_ = it->second->control();
    }
    refs_.clear();
}

void Destroy(Object* obj, float delay) {
    if (!obj) return;
    Scene::Active().ScheduleDestroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        go->DestroyTree();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        // Tested before the general component case, so that a transform is not removed alone.
        if (dynamic_cast<Transform*>(c)) {
            // A transform goes with its object.
            DestroyImmediate(c->gameObject());
            return;
        }
        if (c->gameObject()) c->gameObject()->RemoveComponent(c);
        return;
    }
    // Other objects are owned by whoever made them.
}

} // namespace engine
