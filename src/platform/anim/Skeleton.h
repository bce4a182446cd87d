#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/anim/SkeletonData.h"

namespace engine {

struct Mesh;
struct AnimationData;
class AnimationState;

// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Compose(glm::vec2 position, float rotationDegrees, glm::vec2 scale);
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// One figure's current pose, over shared skeleton data: each bone's local
// values and its transform in the figure's space, each slot's colour and
// shown attachment.
//
// A pose may be left pending (AnimationState::ApplyLater): it is worked out
// on the first read or change of the bones or slots, so a figure that
// animates every frame but is seldom drawn or asked poses only when asked.
class Skeleton {
  public:
    struct Bone {
        glm::vec2 position{0};
        float rotation = 0;
        glm::vec2 scale{1};
        Affine2 world; // in the figure's space, after UpdateWorldTransform
    };
    struct Slot {
        Color color = Color::white();
        int attachment = -1; // index into the slot data's attachments, -1: nothing
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    std::vector<Bone>& bones() {
        Resolve();
        return bones_;
    }
    const std::vector<Bone>& bones() const {
        Resolve();
        return bones_;
    }
    std::vector<Slot>& slots() {
        Resolve();
        return slots_;
    }
    const std::vector<Slot>& slots() const {
        Resolve();
        return slots_;
    }
    // Whether a pending pose is still to be worked out.
    bool posePending() const { return posePending_; }

    void SetToSetupPose();
    // Shows the named attachment in a slot (empty: nothing); false when either is unknown.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    // The attachment a slot shows now, or null.
    const AttachmentData* AttachmentOf(int slot) const;
    // Recomputes every bone's transform from the local values, parents first.
    void UpdateWorldTransform();
    // Poses the figure as `animation` stands at `time` (clamped to the animation's length).
    void Apply(const AnimationData& animation, float time);

    // Tints every part.
    Color color = Color::white();

    // Writes the figure's pictures into `mesh` (cleared first), slots in order,
    // in the figure's space.
    void BuildMesh(Mesh& mesh) const;

  private:
    friend class AnimationState;
    // One animation of a pending pose, applied at `time` over what comes before.
    struct Layer {
        const AnimationData* animation;
        float time;
    };
    void Resolve() const {
        if (posePending_) PosePending();
    }
    void PosePending() const;

    std::shared_ptr<const SkeletonData> data_;
    // Mutable so that a read through a const skeleton can work out a pending pose.
    mutable std::vector<Bone> bones_;
    mutable std::vector<Slot> slots_;
    // The setup pose, then these in order, then the bone transforms.
    mutable std::vector<Layer> pending_;
    mutable bool posePending_ = false;
    // Each slot's setup attachment, found by name once: the setup pose is
    // restored on every frame of every figure.
    std::vector<int> setupAttachments_;
};

} // namespace engine
