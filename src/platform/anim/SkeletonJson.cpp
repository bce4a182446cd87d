/*
 * Builds a SkeletonData from JSON text in one pass: bones first, then slots, then animations,
 * because each stage resolves names against what the earlier ones added. Small typed readers fetch
 * optional values with a default and report a wrong type through Fail, whose message carries the
 * path to the bad element, such as an animation, bone and property. The stages write straight into
 * the shared SkeletonData, which is returned only after Validate has run; an exception on the way
 * discards the half-filled object. The file variant loads the bytes, delegates to the text variant
 * and adds the file path to its errors.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/anim/SkeletonData.h"

namespace engine {
namespace {

using nlohmann::json;

// Being noreturn matters to callers: ParseColor and ParseCurve end a branch with this call and
// have no value to carry on with.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(fmt::format("skeleton data: {}: {}", where, what));
}

// A missing key and an explicit null both give the fallback; a value of another type is an error,
// so a quoted "5" is rejected rather than converted.
float Number(const json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(where, fmt::format("\"{}\" must be a number", key));
    const double v = it->get<double>();
    // Checked as a double before narrowing, so 1e39 is reported instead of being cast to a float
    // that cannot hold it. The negated comparison also rejects NaN, for which every ordered
    // comparison is false.
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        Fail(where, fmt::format("\"{}\" is out of range", key));
    return static_cast<float>(v);
}

// Here required refuses only a missing or null value; an empty string passes. When not required,
// absent and empty look the same to the caller, and both mean "not given".
std::string Text(const json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) Fail(where, fmt::format("\"{}\" is missing", key));
        return {};
    }
    if (!it->is_string()) Fail(where, fmt::format("\"{}\" must be a text", key));
    return it->get<std::string>();
}

// Returns a reference, either into obj or to one of two static empty values, so callers can loop
// over an optional section without testing for it. The result is valid only as long as obj lives
// and is unchanged.
const json& Member(const json& obj, const char* key, json::value_t type, const std::string& where) {
    static const json empty_object = json::object();
    static const json empty_array = json::array();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return type == json::value_t::array ? empty_array : empty_object;
    if (it->type() != type)
        Fail(where,
             fmt::format("\"{}\" must be {}", key, type == json::value_t::array ? "a list" : "an object"));
    return *it;
}

// Digits are shifted in from the left, so the first pair ends up in the highest byte. "ff8000"
// gives 0xff8000, then 0xff8000ff once the opaque alpha is appended, and is split into 255, 128,
// 0, 255. The length check comes first because eight digits are the most that fit in 32 bits.
Color ParseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 6 && hex.size() != 8)
        Fail(where, fmt::format("colour \"{}\" is not rrggbb or rrggbbaa", hex));
    uint32_t v = 0;
    for (char c : hex) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            Fail(where, fmt::format("colour \"{}\" is not hexadecimal", hex));
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    return Color::RGBA8(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// An absent curve means linear. A curve that is not a string is refused by Text before the names
// are compared.
KeyCurve ParseCurve(const json& key, const std::string& where) {
    const std::string c = Text(key, "curve", where, false);
    if (c.empty() || c == "linear") return KeyCurve::Linear;
    if (c == "stepped") return KeyCurve::Stepped;
    Fail(where, fmt::format("curve \"{}\" is neither \"linear\" nor \"stepped\"", c));
}

float KeyTime(const json& key, const std::string& where) {
    // Looking up a key in a JSON value that is not an object finds nothing, so without this test a
    // bare 5 in the list would pass as a key at time 0 with default values.
    if (!key.is_object()) Fail(where, "a key frame must be an object");
    const float t = Number(key, "time", 0, where);
    if (!(t >= 0)) Fail(where, "\"time\" must not be negative");
    return t;
}

// Parents must come before their children in the list. The parent is looked up before the bone
// itself is added, so a bone that names itself or a later bone fails, and no cycle can be formed.
void ReadBones(const json& root, SkeletonData& data) {
    for (const json& b : Member(root, "bones", json::value_t::array, "bones")) {
        if (!b.is_object()) Fail("bones", "each bone must be an object");
        const std::string name = Text(b, "name", "bones", true);
        const std::string where = fmt::format("bone '{}'", name);
        const std::string parentName = Text(b, "parent", where, false);
        // Stays -1 for a bone without a parent. FindBone also answers with a negative number for
        // an unknown name, so the error test belongs inside the branch where a name was given.
        int parent = -1;
        if (!parentName.empty()) {
            parent = data.FindBone(parentName);
            if (parent < 0) Fail(where, fmt::format("parent '{}' is not an earlier bone", parentName));
        }
        if (data.FindBone(name) >= 0) Fail(where, "defined twice");
        // Absent values give the neutral pose: no offset, no rotation and a scale of 1, since a
        // default scale of 0 would collapse the bone.
        data.AddBone(name, parent, {Number(b, "x", 0, where), Number(b, "y", 0, where)},
                     Number(b, "rotation", 0, where),
                     {Number(b, "scaleX", 1, where), Number(b, "scaleY", 1, where)});
    }
}

// Needs the bones to be in data already, because each slot stores the index of its bone.
// Attachments are added one by one to the slot just created.
void ReadSlots(const json& root, SkeletonData& data, const SkeletonData::SpriteLookup& sprites) {
    for (const json& s : Member(root, "slots", json::value_t::array, "slots")) {
        if (!s.is_object()) Fail("slots", "each slot must be an object");
        const std::string name = Text(s, "name", "slots", true);
        const std::string where = fmt::format("slot '{}'", name);
        const std::string boneName = Text(s, "bone", where, true);
        const int bone = data.FindBone(boneName);
        if (bone < 0) Fail(where, fmt::format("bone '{}' does not exist", boneName));
        if (data.FindSlot(name) >= 0) Fail(where, "defined twice");
        const std::string color = Text(s, "color", where, false);
        // The initial attachment name is passed on before the slot's attachment list has been
        // read, so it cannot be checked against that list at this point. An empty colour means
        // white here, whereas a colour key in an animation must supply one.
        const int slot = data.AddSlot(name, bone, Text(s, "attachment", where, false),
                                      color.empty() ? Color::white() : ParseColor(color, where));
        for (const json& a : Member(s, "attachments", json::value_t::array, where)) {
            if (!a.is_object()) Fail(where, "each attachment must be an object");
            AttachmentData att;
            att.name = Text(a, "name", where, true);
            const std::string awhere = fmt::format("{}, attachment '{}'", where, att.name);
            // Names need to be unique only within one slot; two slots may each have an attachment
            // of the same name. The slot is reached by index each time, so no reference to it is
            // held while data is being changed.
            if (data.slots[static_cast<size_t>(slot)].FindAttachment(att.name)) Fail(awhere, "defined twice");
            const std::string spriteName = Text(a, "sprite", awhere, false);
            // The sprite keeps its default when no name is given or no lookup function was passed.
            // The lookup's result is stored without a check.
            if (!spriteName.empty() && sprites) att.sprite = sprites(spriteName);
            att.position = {Number(a, "x", 0, awhere), Number(a, "y", 0, awhere)};
            att.rotation = Number(a, "rotation", 0, awhere);
            att.scale = {Number(a, "scaleX", 1, awhere), Number(a, "scaleY", 1, awhere)};
            data.AddAttachment(slot, std::move(att));
        }
    }
}

std::vector<BoneTimeline::Key> ReadBoneKeys(const json& list, BoneTimeline::Property property,
                                            const std::string& where) {
    if (!list.is_array()) Fail(where, "key frames must be a list");
    std::vector<BoneTimeline::Key> keys;
    // An omitted component takes the value that changes nothing. A key with only "x": 2 becomes
    // (2, 1) for scale but (2, 0) for translate.
    const float rest = property == BoneTimeline::Property::Scale ? 1.0f : 0.0f;
    for (const json& k : list) {
        BoneTimeline::Key key;
        key.time = KeyTime(k, where);
        // Rotation needs one number, so it is kept in the first component and the second stays 0.
        if (property == BoneTimeline::Property::Rotate)
            key.value = {Number(k, "angle", 0, where), 0};
        else
            key.value = {Number(k, "x", rest, where), Number(k, "y", rest, where)};
        key.curve = ParseCurve(k, where);
        keys.push_back(key);
    }
    return keys;
}

// Turns bone and slot names into indices, so bones and slots must be complete before this runs. A
// JSON object holds one value per name, which is why there is no "defined twice" check here as
// there is for the lists.
void ReadAnimation(const std::string& name, const json& a, SkeletonData& data) {
    const std::string where = fmt::format("animation '{}'", name);
    if (!a.is_object()) Fail(where, "must be an object");
    // This reference is used until the end of the function, and no further animation is added
    // while it is held.
    AnimationData& anim = data.AddAnimation(name, Number(a, "duration", 0, where));
    for (const auto& [boneName, props] : Member(a, "bones", json::value_t::object, where).items()) {
        const std::string bwhere = fmt::format("{}, bone '{}'", where, boneName);
        const int bone = data.FindBone(boneName);
        if (bone < 0) Fail(bwhere, "no such bone");
        if (!props.is_object()) Fail(bwhere, "must be an object");
        for (const auto& [prop, list] : props.items()) {
            const std::string pwhere = fmt::format("{}, {}", bwhere, prop);
            if (prop == "translate")
                anim.Translate(bone, ReadBoneKeys(list, BoneTimeline::Property::Translate, pwhere));
            else if (prop == "rotate")
                anim.Rotate(bone, ReadBoneKeys(list, BoneTimeline::Property::Rotate, pwhere));
            else if (prop == "scale")
                anim.Scale(bone, ReadBoneKeys(list, BoneTimeline::Property::Scale, pwhere));
            else
                Fail(bwhere, fmt::format("unknown timeline \"{}\"", prop));
        }
    }
    for (const auto& [slotName, props] : Member(a, "slots", json::value_t::object, where).items()) {
        const std::string swhere = fmt::format("{}, slot '{}'", where, slotName);
        const int slot = data.FindSlot(slotName);
        if (slot < 0) Fail(swhere, "no such slot");
        if (!props.is_object()) Fail(swhere, "must be an object");
        for (const auto& [prop, list] : props.items()) {
            const std::string pwhere = fmt::format("{}, {}", swhere, prop);
            if (!list.is_array()) Fail(pwhere, "key frames must be a list");
            if (prop == "color") {
                std::vector<ColorTimeline::Key> keys;
                // Elements of a braced list are evaluated left to right, so KeyTime confirms that
                // the key is an object before the colour and curve are read from it.
                for (const json& k : list)
                    keys.push_back({KeyTime(k, pwhere), ParseColor(Text(k, "color", pwhere, true), pwhere),
                                    ParseCurve(k, pwhere)});
                anim.SlotColor(slot, std::move(keys));
            } else if (prop == "attachment") {
                std::vector<AttachmentTimeline::Key> keys;
                const SlotData& s = data.slots[static_cast<size_t>(slot)];
                for (const json& k : list) {
                    AttachmentTimeline::Key key{KeyTime(k, pwhere), Text(k, "name", pwhere, false)};
                    // An empty or absent name is accepted as a key without an attachment; any
                    // other name must belong to this slot.
                    if (!key.attachment.empty() && !s.FindAttachment(key.attachment))
                        Fail(pwhere, fmt::format("no attachment '{}'", key.attachment));
                    keys.push_back(std::move(key));
                }
                anim.Attachment(slot, std::move(keys));
            } else {
                Fail(swhere, fmt::format("unknown timeline \"{}\"", prop));
            }
        }
    }
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromJson(std::string_view text, const SpriteLookup& sprites) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        Fail("not valid JSON", e.what());
    }
    if (!root.is_object()) Fail("top level", "must be an object");
    auto data = std::make_shared<SkeletonData>();
    // Errors raised by Fail are runtime_error and pass both handlers untouched, so they are not
    // wrapped twice. The two types caught here do not derive from runtime_error; converting them
    // lets FromJsonFile add the path to them too.
    try {
        data->name = Text(root, "name", "top level", false);
        // This order is fixed by the name lookups and does not depend on the order of the sections
        // in the text.
        ReadBones(root, *data);
        ReadSlots(root, *data, sprites);
        for (const auto& [name, a] : Member(root, "animations", json::value_t::object, "animations").items())
            ReadAnimation(name, a, *data);
        data->Validate();
    } catch (const std::invalid_argument& e) {
        Fail("inconsistent", e.what());
    } catch (const json::exception& e) {
        // A number out of range for a float and the like.
        Fail("bad value", e.what());
    }
    return data;
}

// An empty file yields an empty buffer, which is then reported as invalid JSON together with the
// path.
std::shared_ptr<SkeletonData> SkeletonData::FromJsonFile(const std::string& path,
                                                         const SpriteLookup& sprites) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("skeleton data: cannot open '{}'", path));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    try {
        return FromJson(buffer.str(), sprites);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("{} (in '{}')", e.what(), path));
    }
}

} // namespace engine
