#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine {

class MeshRenderer;
struct Mesh;

// Plays a skeleton's animations on its object and draws the figure through
// one MeshRenderer on the same object (disable that renderer to hide the
// figure while it keeps animating; its sorting order places the figure).
// Advances with game time in the application's animate phase while active
// and enabled.
//
// Copies (templates instantiated) share the skeleton data and start with the
// original's pose and tracks, without its listeners.
class SkeletonAnimation : public Copyable<SkeletonAnimation> {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation&) = default;
    ~SkeletonAnimation() override;

    // Attaches a MeshRenderer to `go` when it has none, then this component
    // with `data` in its setup pose. Works on templates too.
    static SkeletonAnimation* AddTo(GameObject* go, std::shared_ptr<const SkeletonData> data);

    // A fresh pose and empty tracks over `data`; the figure is drawn at once.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    bool valid() const { return skeleton_.has_value(); }

    // Null until skeleton data is set. Its bones and slots read as posed now.
    Skeleton* skeleton() { return skeleton_ ? &*skeleton_ : nullptr; }
    AnimationState* state() { return state_ ? &*state_ : nullptr; }
    MeshRenderer* meshRenderer() const;

    // Shorthands for state()->SetAnimation / AddAnimation; null without data.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);

    // Played on track 0 when the component awakes, if set.
    std::string startingAnimation;
    bool startingLoop = false;
    // Speed of the whole figure (multiplies game time).
    float timeScale = 1.0f;

    // Advances by `deltaTime` (completion events fire here), poses the
    // skeleton and rewrites the mesh; both are worked out when first read.
    void Advance(float deltaTime);
    // Poses the skeleton from the current track times and rewrites the mesh, without advancing.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every skeleton animation the animate phase advances (active and enabled).
    static size_t runningCount();

    // Used by the list of running animations when it closes its gaps.
    static void SetRunningSlot(SkeletonAnimation* a, int slot);

  private:
    void Register();
    void Unregister();
    static void WriteMesh(Object* owner, Mesh& mesh);

    std::shared_ptr<const SkeletonData> data_;
    std::optional<Skeleton> skeleton_;
    std::optional<AnimationState> state_;
    Ref<MeshRenderer> renderer_;
    Transient<int, -1> slot_; // place in the list of running animations
};

} // namespace engine
