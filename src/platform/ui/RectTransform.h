#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Transform.h"
#include "platform/core/Transient.h"

namespace engine::ui {

// The transform of a UI element: a rectangle placed relative to its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta, with
// the layout rules of the common engines:
//
//   anchor box   = parent rect min + parent rect size × [anchorMin, anchorMax]
//   size         = anchor box size + sizeDelta
//   rect         = (−pivot × size, size), in local units around the pivot
//   local x, y   = anchor box min + anchor box size × pivot + anchoredPosition
//
// A parent that is not a RectTransform counts as a rectangle of size zero at
// its origin. The anchored position is the stored value: when the parent's
// rectangle changes, the element keeps its anchored position and moves. Moving
// the transform directly (SetLocalPosition, SetPosition, a tween) is read back
// into the anchored position.
class RectTransform : public Transform {
  public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;
    // Folds any direct move of the original into its anchored position first;
    // the copy's parent is set afterwards, and its first Sync places it against that parent.
    std::unique_ptr<Component> CloneComponent() const override {
        const_cast<RectTransform*>(this)->Sync();
        return std::make_unique<RectTransform>(*this);
    }

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    // Both anchors at once (one layout update instead of two).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    // The lower-left corner relative to the lower-left anchor, and the
    // upper-right corner relative to the upper-right anchor.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in local units, relative to the pivot.
    const Rect& rect() const;
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(glm::vec3 (&corners)[4]) const;
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Grows whenever rect() changes.
    uint64_t rectVersion() const;
    // Brings the cached rectangle and position in line with the parent now.
    void ForceUpdateRectTransforms() { Sync(); }

  protected:
    void OnParentChanged() override;

  private:
    void Sync();
    void Apply(const Rect& parentRect);
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    void Changed();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};

    // Derived state, refreshed by Sync().
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Transient<uint64_t, 1> rectVersion_;
    // The parent last placed against: a copy has not been placed yet.
    Transient<const Transform*> parentSeen_;
    Transient<const RectTransform*> parentRect_ptr_;
    Transient<uint64_t> parentVersionSeen_;
    Rect parentRect_{};
    glm::vec2 appliedLocal_{0.0f};
    Transient<bool> synced_;
};

} // namespace engine::ui
