/*
 * Builds and checks the description of a figure that poses are made from. Parts refer to each
 * other by index (bone to parent, slot to bone, timeline to bone or slot), while attachments are
 * referred to by name. The Add methods of SkeletonData check their indices and reject duplicate
 * names on entry, so bones come before the slots on them and slots before their attachments. The
 * timeline builders sort their keys and stretch the duration but check no references; Validate
 * covers those once everything is in place.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// Scans every key, so it needs no sorted input, and gives 0 for an empty list.
template <class Key> float LastTime(const std::vector<Key>& keys) {
    float t = 0;
    for (const auto& k : keys)
        t = std::max(t, k.time);
    return t;
}

// The sort is stable, so keys of equal time keep the order they were given in. That allows a jump:
// with A and then B both at time 1, the value runs towards A before 1 and is B from 1 on.
template <class Key> void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

// The pointer leads into `attachments` and may dangle once another attachment is added to the
// slot.
const AttachmentData* SlotData::FindAttachment(std::string_view attachmentName) const {
    for (const auto& a : attachments)
        if (a.name == attachmentName) return &a;
    return nullptr;
}

AnimationData& AnimationData::Translate(int bone, std::vector<BoneTimeline::Key> keys) {
    SortKeys(keys);
    // Has to read the keys before they are moved away below. The duration only grows: a length of
    // 2 stays 2 with a last key at 1.5 and becomes 3 with one at 3.
    duration = std::max(duration, LastTime(keys));
    bones.push_back({bone, BoneTimeline::Property::Translate, std::move(keys)});
    return *this;
}

// Only the x part of each key's value is used when the animation is applied.
AnimationData& AnimationData::Rotate(int bone, std::vector<BoneTimeline::Key> keys) {
    SortKeys(keys);
    duration = std::max(duration, LastTime(keys));
    bones.push_back({bone, BoneTimeline::Property::Rotate, std::move(keys)});
    return *this;
}

// A factor of (1, 1) keeps the setup scale. A key's value defaults to (0, 0), which would shrink
// the bone to nothing, so scale keys need their value set.
AnimationData& AnimationData::Scale(int bone, std::vector<BoneTimeline::Key> keys) {
    SortKeys(keys);
    duration = std::max(duration, LastTime(keys));
    bones.push_back({bone, BoneTimeline::Property::Scale, std::move(keys)});
    return *this;
}

// Sampled colours take the place of the slot's setup colour instead of multiplying it.
AnimationData& AnimationData::SlotColor(int slot, std::vector<ColorTimeline::Key> keys) {
    SortKeys(keys);
    duration = std::max(duration, LastTime(keys));
    colors.push_back({slot, std::move(keys)});
    return *this;
}

// The names in the keys are not looked up here, so the slot's attachments may still be added
// afterwards.
AnimationData& AnimationData::Attachment(int slot, std::vector<AttachmentTimeline::Key> keys) {
    SortKeys(keys);
    duration = std::max(duration, LastTime(keys));
    attachments.push_back({slot, std::move(keys)});
    return *this;
}

int SkeletonData::AddBone(std::string boneName, int parent, glm::vec2 position, float rotation,
                          glm::vec2 scale) {
    // Checked against the bones added so far, so a parent always precedes its child and no cycle
    // can form. With three bones present, -1 (no parent) to 2 are accepted.
    if (parent < -1 || parent >= static_cast<int>(bones.size()))
        throw std::invalid_argument(
            fmt::format("bone '{}': parent {} is not an earlier bone", boneName, parent));
    if (FindBone(boneName) >= 0)
        throw std::invalid_argument(fmt::format("bone '{}' is defined twice", boneName));
    bones.push_back({std::move(boneName), parent, position, rotation, scale});
    return static_cast<int>(bones.size()) - 1;
}

// The setup attachment's name is stored unchecked, because a slot must exist before attachments
// can be added to it. Validate checks the name later.
int SkeletonData::AddSlot(std::string slotName, int bone, std::string setupAttachment, Color color) {
    if (bone < 0 || bone >= static_cast<int>(bones.size()))
        throw std::invalid_argument(fmt::format("slot '{}': bone {} does not exist", slotName, bone));
    if (FindSlot(slotName) >= 0)
        throw std::invalid_argument(fmt::format("slot '{}' is defined twice", slotName));
    SlotData slot;
    slot.name = std::move(slotName);
    slot.bone = bone;
    slot.color = color;
    slot.attachment = std::move(setupAttachment);
    slots.push_back(std::move(slot));
    return static_cast<int>(slots.size()) - 1;
}

void SkeletonData::AddAttachment(int slot, AttachmentData attachment) {
    if (slot < 0 || slot >= static_cast<int>(slots.size()))
        throw std::invalid_argument(
            fmt::format("attachment '{}': slot {} does not exist", attachment.name, slot));
    SlotData& s = slots[static_cast<size_t>(slot)];
    // Lookups by name stop at the first match, so a second attachment of the same name could never
    // be shown.
    if (s.FindAttachment(attachment.name))
        throw std::invalid_argument(
            fmt::format("slot '{}': attachment '{}' is defined twice", s.name, attachment.name));
    s.attachments.push_back(std::move(attachment));
}

AnimationData& SkeletonData::AddAnimation(std::string animationName, float duration) {
    if (FindAnimation(animationName))
        throw std::invalid_argument(fmt::format("animation '{}' is defined twice", animationName));
    AnimationData a;
    a.name = std::move(animationName);
    // A negative length becomes 0, which keeps the range [0, duration] valid for the clamp in
    // Skeleton::Apply.
    a.duration = std::max(0.0f, duration);
    animations.push_back(std::move(a));
    return animations.back();
}

// Walks the list from the front and returns -1 when no name matches; AddBone uses that result to
// detect duplicates.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// The lists are public and can be filled without the builders, so the index rules are tested again
// here along with the attachment names. It stops at the first fault and changes nothing.
void SkeletonData::Validate() const {
    const int boneCount = static_cast<int>(bones.size());
    const int slotCount = static_cast<int>(slots.size());
    for (int i = 0; i < boneCount; ++i) {
        const int p = bones[static_cast<size_t>(i)].parent;
        // Also refuses a bone as its own parent: bone 2 may have parent -1, 0 or 1.
        // UpdateWorldTransform depends on this order to compute every bone in one pass.
        if (p < -1 || p >= i)
            throw std::invalid_argument(fmt::format("bone '{}': its parent must be an earlier bone",
                                                    bones[static_cast<size_t>(i)].name));
    }
    for (const auto& s : slots) {
        if (s.bone < 0 || s.bone >= boneCount)
            throw std::invalid_argument(fmt::format("slot '{}': bone {} does not exist", s.name, s.bone));
        // An empty name is valid and means the slot starts out showing nothing.
        if (!s.attachment.empty() && !s.FindAttachment(s.attachment))
            throw std::invalid_argument(
                fmt::format("slot '{}': setup attachment '{}' does not exist", s.name, s.attachment));
    }
    for (const auto& a : animations) {
        for (const auto& t : a.bones)
            if (t.bone < 0 || t.bone >= boneCount)
                throw std::invalid_argument(
                    fmt::format("animation '{}': bone {} does not exist", a.name, t.bone));
        for (const auto& t : a.colors)
            if (t.slot < 0 || t.slot >= slotCount)
                throw std::invalid_argument(
                    fmt::format("animation '{}': slot {} does not exist", a.name, t.slot));
        for (const auto& t : a.attachments) {
            // Must come before the slot is fetched below, as the index is used there without a
            // further test.
            if (t.slot < 0 || t.slot >= slotCount)
                throw std::invalid_argument(
                    fmt::format("animation '{}': slot {} does not exist", a.name, t.slot));
            const SlotData& s = slots[static_cast<size_t>(t.slot)];
            // Each name has to belong to the timeline's own slot; the same name on another slot
            // does not count. Empty names pass, since they hide the slot.
            for (const auto& k : t.keys)
                if (!k.attachment.empty() && !s.FindAttachment(k.attachment))
                    throw std::invalid_argument(fmt::format(
                        "animation '{}': slot '{}' has no attachment '{}'", a.name, s.name, k.attachment));
        }
    }
}

} // namespace engine
