/*
 * Turns shared figure data into a pose and the pose into textured quads. Apply samples each
 * timeline at one time and writes local bone values, slot colours and attachment indices;
 * UpdateWorldTransform then chains the locals down the hierarchy, and BuildMesh reads the result,
 * so that order matters. A pose can also wait as a list of layers: the methods that touch bones or
 * slots start with Resolve, which runs the waiting work through PosePending. Timeline values are
 * combined with the setup pose rather than the current one, so applying the same animation twice
 * does not add up.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace engine {
namespace {

// The index of the last key at or before `time` (0 when time is before the first).
template <class Key> size_t KeyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. The search finds the first key strictly later than `time`, so the
    // wanted key is the one before it: with keys at 0, 1 and 2, time 1 finds index 2 and returns
    // 1. Among keys of equal time the last one wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// How far between key i and key i + 1 `time` is, 0 when the key holds its value.
template <class Key> float Between(const std::vector<Key>& keys, size_t i, float time) {
    // The last key and times before the first key also count as holding. A result above 0
    // therefore guarantees that key i + 1 exists, which both Sample functions rely on.
    if (i + 1 >= keys.size() || keys[i].curve == KeyCurve::Stepped || time <= keys[i].time) return 0.0f;
    const float span = keys[i + 1].time - keys[i].time;
    // With keys at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25. The span test keeps two keys of equal
    // time from dividing by zero.
    return span > 0 ? std::clamp((time - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
}

// `keys` must not be empty, since keys[i] is read in every case; Apply skips empty timelines
// before calling.
glm::vec2 Sample(const std::vector<BoneTimeline::Key>& keys, float time) {
    const size_t i = KeyAt(keys, time);
    const float f = Between(keys, i, time);
    if (f <= 0) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Color Sample(const std::vector<ColorTimeline::Key>& keys, float time) {
    const size_t i = KeyAt(keys, time);
    const float f = Between(keys, i, time);
    if (f <= 0) return keys[i].color;
    return Color::Lerp(keys[i].color, keys[i + 1].color, f);
}

// Gives -1 both for an empty name and for an unknown one; SetAttachment has to tell the two apart
// itself.
int AttachmentIndex(const SlotData& slot, std::string_view name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < slot.attachments.size(); ++i)
        if (slot.attachments[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

// Scales first, then rotates, then moves. At 90 degrees with scale (2, 1), the point (1, 0) lands
// at (0, 2) plus `position`.
Affine2 Affine2::Compose(glm::vec2 position, float rotationDegrees, glm::vec2 scale) {
    const float r = glm::radians(rotationDegrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) throw std::invalid_argument("a skeleton needs skeleton data");
    // The pose vectors run parallel to the data's bones and slots, so one index serves both sides.
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    setupAttachments_.resize(data_->slots.size());
    for (size_t i = 0; i < setupAttachments_.size(); ++i)
        setupAttachments_[i] = AttachmentIndex(data_->slots[i], data_->slots[i].attachment);
    // Comes after the attachment lookup above, whose results it copies into the slots.
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    // A pending pose is worked out first, so that its bone transforms stay
    // until UpdateWorldTransform, as when the pose was taken at once.
    Resolve();
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        bones_[i].position = b.position;
        bones_[i].rotation = b.rotation;
        bones_[i].scale = b.scale;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& s = data_->slots[i];
        slots_[i].color = s.color;
        slots_[i].attachment =
            i < setupAttachments_.size() ? setupAttachments_[i] : AttachmentIndex(s, s.attachment);
    }
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Resolve();
    const int s = data_->FindSlot(slot);
    if (s < 0) return false;
    // An empty name also yields -1, but there it is a valid request to show nothing; only a
    // non-empty name that yields -1 is refused, leaving the slot as it was.
    const int a = AttachmentIndex(data_->slots[static_cast<size_t>(s)], attachment);
    if (a < 0 && !attachment.empty()) return false;
    slots_[static_cast<size_t>(s)].attachment = a;
    return true;
}

// The pointer leads into the shared skeleton data, not into this pose, so it must not be used
// after that data is gone.
const AttachmentData* Skeleton::AttachmentOf(int slot) const {
    Resolve();
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    const int a = slots_[static_cast<size_t>(slot)].attachment;
    if (a < 0) return nullptr;
    return &data_->slots[static_cast<size_t>(slot)].attachments[static_cast<size_t>(a)];
}

void Skeleton::UpdateWorldTransform() {
    Resolve();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const Affine2 local = Affine2::Compose(b.position, b.rotation, b.scale);
        const int p = data_->bones[i].parent;
        // Parents have lower indices than their children, so the parent's transform is already up
        // to date here. A parent at (10, 0) turned by 90 degrees puts a child with local position
        // (5, 0) at (10, 5).
        b.world = p >= 0 ? bones_[static_cast<size_t>(p)].world * local : local;
    }
}

void Skeleton::PosePending() const {
    // Cleared before any work: the three methods called below each begin with Resolve, which would
    // otherwise come back here without end.
    posePending_ = false;
    // Only the mutable pose members change.
    auto& self = const_cast<Skeleton&>(*this);
    self.SetToSetupPose();
    // Later layers overwrite what earlier ones set for the same bone property or slot; whatever a
    // layer has no timeline for keeps its value from before.
    for (const Layer& l : pending_)
        self.Apply(*l.animation, l.time);
    self.UpdateWorldTransform();
}

// Changes local values only, so bone transforms stay as they were until UpdateWorldTransform.
// Times past the end hold the end pose; wrapping a looped time is left to the caller.
void Skeleton::Apply(const AnimationData& animation, float time) {
    Resolve();
    time = std::clamp(time, 0.0f, animation.duration);
    const int boneCount = static_cast<int>(bones_.size());
    const int slotCount = static_cast<int>(slots_.size());
    for (const BoneTimeline& t : animation.bones) {
        if (t.keys.empty() || t.bone < 0 || t.bone >= boneCount) continue;
        const BoneData& setup = data_->bones[static_cast<size_t>(t.bone)];
        Bone& bone = bones_[static_cast<size_t>(t.bone)];
        const glm::vec2 v = Sample(t.keys, time);
        switch (t.property) {
        case BoneTimeline::Property::Translate:
            // A setup position of (10, 0) with a sampled offset of (3, 0) gives (13, 0), wherever
            // the bone stood before.
            bone.position = setup.position + v;
            break;
        case BoneTimeline::Property::Rotate:
            bone.rotation = setup.rotation + v.x;
            break;
        case BoneTimeline::Property::Scale:
            bone.scale = setup.scale * v;
            break;
        }
    }
    for (const ColorTimeline& t : animation.colors) {
        if (t.keys.empty() || t.slot < 0 || t.slot >= slotCount) continue;
        slots_[static_cast<size_t>(t.slot)].color = Sample(t.keys, time);
    }
    for (const AttachmentTimeline& t : animation.attachments) {
        if (t.keys.empty() || t.slot < 0 || t.slot >= slotCount) continue;
        // KeyAt returns 0 both at and before the first key, so the time test below is what
        // separates the two.
        const auto& key = t.keys[KeyAt(t.keys, time)];
        if (time < key.time) continue; // before the first key the slot keeps its attachment
        slots_[static_cast<size_t>(t.slot)].attachment =
            AttachmentIndex(data_->slots[static_cast<size_t>(t.slot)], key.attachment);
    }
}

void Skeleton::BuildMesh(Mesh& mesh) const {
    Resolve();
    mesh.Clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const AttachmentData* att = AttachmentOf(static_cast<int>(i));
        if (!att || !att->sprite || !att->sprite->texture()) continue;
        const Color tint = color * slots_[i].color;
        // A fully transparent part adds no vertices or indices at all.
        if (tint.a <= 0) continue;
        const Sprite& sprite = *att->sprite;
        // Read right to left: the attachment's placement maps sprite points into the bone's space,
        // and the bone's transform maps those into the figure's space.
        const Affine2 m = bones_[static_cast<size_t>(data_->slots[i].bone)].world *
                          Affine2::Compose(att->position, att->rotation, att->scale);
        const glm::vec2 size = sprite.size();
        // Puts the pivot at the origin: a 100 by 50 sprite with pivot (0.5, 0.5) spans (-50, -25)
        // to (50, 25).
        const glm::vec2 lo = -sprite.pivot() * size;
        const glm::vec2 hi = lo + size;
        const UvRect uv = sprite.uv();
        const Color32 c = Color32::From(tint);
        // Taken before the four vertices are added, so the indices below start from this quad's
        // first corner.
        const int base = static_cast<int>(mesh.vertices.size());
        // Bottom-left, bottom-right, top-right, top-left; v0 is the picture's top row.
        mesh.vertices.push_back({m.Apply({lo.x, lo.y}), {uv.u0, uv.v1}, c});
        mesh.vertices.push_back({m.Apply({hi.x, lo.y}), {uv.u1, uv.v1}, c});
        mesh.vertices.push_back({m.Apply({hi.x, hi.y}), {uv.u1, uv.v0}, c});
        mesh.vertices.push_back({m.Apply({lo.x, hi.y}), {uv.u0, uv.v0}, c});
        const int first = static_cast<int>(mesh.indices.size());
        // Two triangles sharing the diagonal from corner 0 to corner 2; a second quad, with base
        // 4, gets 4, 5, 6, 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(base + k);
        // Only the last section may grow, because joining an earlier one would break the
        // back-to-front slot order. Two neighbouring slots with one texture give a single section
        // of 12 indices; a different texture between them gives three sections.
        if (!mesh.sections.empty() && mesh.sections.back().texture == sprite.texture() &&
            mesh.sections.back().blend == BlendMode::Blend)
            mesh.sections.back().indexCount += 6;
        else
            mesh.sections.push_back({sprite.texture(), first, 6, BlendMode::Blend});
    }
}

} // namespace engine
