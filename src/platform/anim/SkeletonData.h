#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

namespace engine {

class Sprite;

// How a key frame's value goes on to the next key: straight, or held until the next key.
enum class KeyCurve : uint8_t { Linear, Stepped };

// A bone of the setup pose, relative to its parent bone (rotation in degrees,
// counter-clockwise). Parents come before their children.
struct BoneData {
    std::string name;
    int parent = -1;
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
};

// A picture a slot can show, placed relative to the slot's bone: the sprite's
// pivot sits at `position`.
struct AttachmentData {
    std::string name;
    std::shared_ptr<Sprite> sprite;
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
};

// A place where one attachment (or none) is drawn. Slots are drawn in their
// order, the first one at the back.
struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::string attachment; // shown in the setup pose; empty: nothing
    std::vector<AttachmentData> attachments;

    const AttachmentData* FindAttachment(std::string_view name) const;
};

// Key frames of one property. A key's curve leads from it to the next key;
// before the first key the first value holds, after the last the last.
//   Translate: offset added to the setup position.
//   Rotate:    degrees added to the setup rotation (value.x).
//   Scale:     factors multiplying the setup scale.
struct BoneTimeline {
    enum class Property : uint8_t { Translate, Rotate, Scale };
    struct Key {
        float time = 0;
        glm::vec2 value{0.0f};
        KeyCurve curve = KeyCurve::Linear;
    };
    int bone = 0;
    Property property = Property::Translate;
    std::vector<Key> keys;
};

// The slot's colour (replaces the setup colour).
struct ColorTimeline {
    struct Key {
        float time = 0;
        Color color = Color::white();
        KeyCurve curve = KeyCurve::Linear;
    };
    int slot = 0;
    std::vector<Key> keys;
};

// Which attachment the slot shows from each key on (empty: nothing); always stepped.
struct AttachmentTimeline {
    struct Key {
        float time = 0;
        std::string attachment;
    };
    int slot = 0;
    std::vector<Key> keys;
};

// A named animation: every timeline runs over [0, duration].
struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;

    // Builders; each adds a timeline and stretches the duration to its last key.
    AnimationData& Translate(int bone, std::vector<BoneTimeline::Key> keys);
    AnimationData& Rotate(int bone, std::vector<BoneTimeline::Key> keys);
    AnimationData& Scale(int bone, std::vector<BoneTimeline::Key> keys);
    AnimationData& SlotColor(int slot, std::vector<ColorTimeline::Key> keys);
    AnimationData& Attachment(int slot, std::vector<AttachmentTimeline::Key> keys);
};

// The shared description of a figure: bones, slots with their pictures, and
// animations. Built by code or read from JSON; shared (by shared_ptr) by every
// figure showing it, never changed once in use.
class SkeletonData {
  public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // A deque: the reference AddAnimation returns stays good while more are added.
    std::deque<AnimationData> animations;

    // Builders. Names must be unique in their list; a bad parent, bone or slot
    // index throws std::invalid_argument.
    int AddBone(std::string boneName, int parent = -1, glm::vec2 position = glm::vec2(0), float rotation = 0,
                glm::vec2 scale = glm::vec2(1));
    int AddSlot(std::string slotName, int bone, std::string setupAttachment = {},
                Color color = Color::white());
    void AddAttachment(int slot, AttachmentData attachment);
    AnimationData& AddAnimation(std::string animationName, float duration = 0);

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const AnimationData* FindAnimation(std::string_view animationName) const;

    // Checks the references between the parts (parents before children,
    // bones, slots and attachments that exist); throws std::invalid_argument
    // naming the first fault.
    void Validate() const;

    // Reads the JSON form:
    //   { "name": "...",
    //     "bones": [ { "name", "parent"?, "x"?, "y"?, "rotation"?, "scaleX"?, "scaleY"? } ],
    //     "slots": [ { "name", "bone", "color"? ("rrggbbaa"), "attachment"?,
    //                  "attachments": [ { "name", "sprite", "x"?, "y"?, "rotation"?, "scaleX"?, "scaleY"? } ]
    //                  } ],
    //     "animations": { "<name>": { "duration"?,
    //         "bones": { "<bone>": { "translate"|"rotate"|"scale": [ { "time", "x"?, "y"? | "angle"?,
    //                                                                  "curve"? ("linear"|"stepped") } ] } },
    //         "slots": { "<slot>": { "color": [ { "time", "color", "curve"? } ],
    //                                "attachment": [ { "time", "name" (null: nothing) } ] } } } } }
    // Pictures are looked up by their "sprite" name through `sprites` (a null
    // result leaves the attachment without a picture). Throws std::runtime_error
    // whose message names the fault.
    using SpriteLookup = std::function<std::shared_ptr<Sprite>(const std::string&)>;
    static std::shared_ptr<SkeletonData> FromJson(std::string_view text, const SpriteLookup& sprites);
    static std::shared_ptr<SkeletonData> FromJsonFile(const std::string& path, const SpriteLookup& sprites);
};

} // namespace engine
