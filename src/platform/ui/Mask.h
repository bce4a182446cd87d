#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"

namespace engine::ui {

class RectTransform;

// Clips what is drawn under it, and the pointer hits on it, to its rectangle
// on screen (the axis-aligned box around its corners). Masks nest: each one
// clips to the part of its rectangle inside the masks above it.
class Mask : public Copyable<Mask> {
  public:
    RectTransform* rectTransform() const;
    // The clip rectangle in screen pixels (bottom-left origin).
    IntRect screenRect() const;
};

} // namespace engine::ui
