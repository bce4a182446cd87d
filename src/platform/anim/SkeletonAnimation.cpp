/*
 * Drives a skeletal figure each frame and hands its picture to the renderer on the same object.
 * Enabled figures sit in a list shared through the Runtime; the input hook stores the frame's
 * delta, and the animate hook calls Advance on the listed figures. Advance moves the track times,
 * fires completion events and ends in Refresh, which leaves both pose and mesh pending until
 * something reads them. Each figure remembers its index in that list, so leaving needs no search.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <algorithm>
#include <vector>

#include "platform/anim/AnimState.h"
#include "platform/anim/AnimateHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

using Running = RunningAnimations;

Running& Live() {
    return RuntimeParts::anim().skeletons;
}

} // namespace

SkeletonAnimation::~SkeletonAnimation() {
    // Does nothing once OnDisable or OnDestroy has taken the figure off the list; otherwise the
    // list would keep a dangling pointer.
    Unregister();
}

SkeletonAnimation* SkeletonAnimation::AddTo(GameObject* go, std::shared_ptr<const SkeletonData> data) {
    if (!go->GetComponent<MeshRenderer>()) go->AddComponent<MeshRenderer>();
    auto* a = go->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(std::move(data));
    return a;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // The figure drawn so far stays drawn when no new pose replaces it.
    if (MeshRenderer* r = renderer_.get()) r->Resolve();
    data_ = std::move(data);
    // Track entries handed out earlier die with the old state. With null data both optionals stay
    // empty and Refresh returns early.
    skeleton_.reset();
    state_.reset();
    if (data_) {
        skeleton_.emplace(data_);
        state_.emplace(data_);
    }
    if (!renderer_ && gameObject()) {
        renderer_ = gameObject()->GetComponent<MeshRenderer>();
        if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>();
    }
    Refresh();
}

MeshRenderer* SkeletonAnimation::meshRenderer() const {
    return renderer_.get();
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    return state_ ? state_->SetAnimation(track, name, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return state_ ? state_->AddAnimation(track, name, loop, delay) : nullptr;
}

void SkeletonAnimation::Advance(float deltaTime) {
    if (!state_) return;
    if (state_->AdvanceTimes(deltaTime * timeScale)) {
        // A completion listener may destroy this figure, change its data or its renderer.
        const Ref<SkeletonAnimation> self(this);
        state_->FireCompleted();
        // Once destroyed, no member may be touched. A figure that survives may have lost its data,
        // which Refresh checks again.
        if (!self) return;
    }
    Refresh();
}

void SkeletonAnimation::Refresh() {
    if (!state_ || !skeleton_) return;
    // Headless runs and hidden figures never read most poses.
    state_->ApplyLater(*skeleton_);
    if (MeshRenderer* r = renderer_.get()) r->MarkStale(this, &SkeletonAnimation::WriteMesh);
}

void SkeletonAnimation::WriteMesh(Object* owner, Mesh& mesh) {
    auto* self = static_cast<SkeletonAnimation*>(owner);
    if (self->skeleton_) self->skeleton_->BuildMesh(mesh);
}

void SkeletonAnimation::Awake() {
    if (!renderer_ && gameObject()) renderer_ = gameObject()->GetComponent<MeshRenderer>();
    // An animation already on track 0 wins over the starting one.
    if (!startingAnimation.empty() && state_ && !state_->GetCurrent(0)) {
        state_->SetAnimation(0, startingAnimation, startingLoop);
        Refresh();
    }
}

void SkeletonAnimation::OnEnable() {
    Register();
}

void SkeletonAnimation::OnDisable() {
    Unregister();
}

void SkeletonAnimation::OnDestroy() {
    // The renderer may outlive this component: it keeps the last pose.
    if (MeshRenderer* r = renderer_.get()) r->Resolve();
    Unregister();
}

void InstallAnimationHooks(Application& app) {
    Live().hook.Install(
        app,
        [](float dt, float) {
            Running& live = Live();
            // If the first figure registers in frame 10, clockFrom is 11, so delta stays 0 for the
            // rest of frame 10.
            if (live.clockFrom != 0 && Time::frameCount() >= live.clockFrom) live.delta = dt;
        },
        [] { Live().Step(); },
        [] {
            // The application ended: its scene (and so every figure) is gone.
            Running& live = Live();
            // With the slot at -1, a later Unregister returns before touching the list.
            for (SkeletonAnimation* a : live.list)
                if (a) SkeletonAnimation::SetRunningSlot(a, -1);
            live.list.clear();
            live.holes = 0;
            // The next application's clock starts afresh, not at this one's last frame.
            live.delta = 0;
            live.clockFrom = 0;
        });
}

void SkeletonAnimation::Register() {
    if (slot_ >= 0) return;
    Running& r = Live();
    if (r.clockFrom == 0) r.clockFrom = Time::frameCount() + 1;
    // An entry appended during a pass lies beyond the count Step took at its start.
    slot_ = static_cast<int>(r.list.size());
    r.list.push_back(this);
}

void SkeletonAnimation::Unregister() {
    if (slot_ < 0) return;
    Running& r = Live();
    if (static_cast<size_t>(slot_) < r.list.size() && r.list[static_cast<size_t>(slot_)] == this) {
        r.list[static_cast<size_t>(slot_)] = nullptr;
        ++r.holes;
    }
    slot_ = -1;
    // Step walks the list by index, so closing gaps mid-pass would shift figures past it. Outside
    // a pass, when B leaves A, B, C, the gap closes at once and C moves from slot 2 to 1.
    if (!r.stepping) r.Compact();
}

void SkeletonAnimation::SetRunningSlot(SkeletonAnimation* a, int slot) {
    a->slot_ = slot;
}

size_t SkeletonAnimation::runningCount() {
    const Running& r = Live();
    return r.list.size() - r.holes;
}

} // namespace engine
