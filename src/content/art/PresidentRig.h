#pragma once
#include <string>
#include <vector>

namespace content::art {

// The skeleton of one president figure. Coordinates are pixels of the part
// images (reference pixels when the library's scale is 1), relative to the
// figure's origin: the middle of its feet (the bottom centre of the bust), x to
// the right, y up.
//
// Bones, parent first:
//   "root"  at the origin
//   "body"  at the origin, child of root: breathing scales it a little in y
//   "head"  at the neck, child of body: bobs and tilts; eyes, mouth, hair,
//           beard, glasses and hat ride on it
struct RigBone {
    std::string name;
    std::string parent; // empty for "root"
    float x = 0, y = 0;
};

// One picture of the figure. Place its image with the top-left corner at
// (left, top); relative to its bone that is (left - bone.x, top - bone.y).
// pivotX/pivotY give the bone's pivot inside the image, as fractions from the
// image's bottom-left corner, for renderers that pivot sprites themselves.
struct RigPart {
    std::string
        name; // shadow, cape, hair_back, body, head, beard, mouth, eyes_open, eyes_closed, glasses, hair, hat
    std::string image; // library id of the picture: president/<theme>/<level>/part/<name>
    std::string bone;
    int order = 0; // draw order, back (0) to front
    float left = 0, top = 0;
    int width = 0, height = 0;
    float pivotX = 0, pivotY = 0;
    bool visible = true; // "eyes_closed" starts hidden: the blink shows it and hides "eyes_open"
};

// "idle" is a gentle breathing bob of body and head; "idle_blink" is the same
// with the eyes closed briefly (eyes_closed shown, eyes_open hidden, for about
// 0.12 s). Parts the figure does not have are simply absent from the list.
struct PresidentRig {
    std::vector<RigBone> bones;
    std::vector<RigPart> parts; // in draw order
    float height = 0;           // from the feet to the top of the highest part
    const RigPart* Find(const std::string& name) const {
        for (const auto& p : parts)
            if (p.name == name) return &p;
        return nullptr;
    }
    const RigBone* Bone(const std::string& name) const {
        for (const auto& b : bones)
            if (b.name == name) return &b;
        return nullptr;
    }
};

} // namespace content::art
