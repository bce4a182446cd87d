#pragma once
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// Something that tells layout groups and size fitters how big it wants to be.
// A value below 0 means "not set" (ignored when sizes are combined).
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among several elements on one object, the highest priority wins.
    virtual int layoutPriority() const { return 0; }
};

// Something that sets sizes and positions of rectangles; called parents first.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that arranges its children (layout groups).
class ILayoutGroup : public ILayoutController {};
// A controller that sizes its own rectangle (content size fitters); runs before the groups on its object.
class ILayoutSelfController : public ILayoutController {};

// An element that layout groups leave alone.
class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Reads the combined layout sizes of a rectangle from its enabled layout elements.
class LayoutUtility {
  public:
    // axis 0: width, 1: height.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // The three at once (one pass over the components).
    static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
};

// Runs layout. The frame lays out every canvas before input and before
// drawing; code that needs the sizes at once (a list just filled) calls this.
class LayoutRebuilder {
  public:
    // Lays out the layout hierarchy `rect` belongs to, now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Lays out the layout hierarchies under `root` (the frame's pass): those
    // in which something changed since the last pass, or every one with `all`.
    static void RebuildAllUnder(RectTransform* root, bool all = false);
};

} // namespace engine::ui
