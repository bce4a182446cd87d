/*
 * Holds the settings and cached sizes of the components that place and size UI rectangles: rows,
 * columns, grids, per-element size overrides and rectangles that fit their own content. A setter
 * stores its value and marks the owner's layout dirty, so nothing moves until a later layout pass
 * reads the value. In that pass a group gathers its children and totals, which the size getters
 * then report, and afterwards it arranges the children. The horizontal calculation fills the child
 * list, so it has to come before any step that uses the list, and a row or column must have an
 * axis calculated before setting it, because the child sizes are reused. Axis 0 is width and x,
 * axis 1 is height and y.
 */
#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

// Layout properties changed: the next layout pass lays out this element's hierarchy again.
inline void MarkLayoutDirtyOn(const Component* c) {
    // A component without a transform is skipped, so the setters below can call this without a
    // check of their own.
    if (Transform* t = c->transform()) t->MarkLayoutDirty();
}

// Padding is kept per side because placing content needs the near side while measuring needs the
// sum: with left 10 and right 5, horizontal() is 15.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Arranges the active children of its rectangle (those not ignoring layout),
// with the rules of the common engines' layout groups. Children are placed by
// anchoring them to the top-left corner of the group's rectangle.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
  public:
    const RectOffset& padding() const { return padding_; }
    // There is no comparison with the old value, here or in the other setters of these classes, so
    // setting the same value again still marks the layout dirty. Code that sets values every frame
    // should compare first.
    void SetPadding(const RectOffset& p) {
        padding_ = p;
        MarkLayoutDirtyOn(this);
    }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) {
        childAlignment_ = a;
        MarkLayoutDirtyOn(this);
    }

    // A derived group that overrides this still needs the children gathered before it can measure
    // them.
    void CalculateLayoutInputHorizontal() override;
    // These six getters measure nothing. They return stored totals, so they are only as fresh as
    // the last calculation of their axis.
    float minWidth() const override { return totalMin_->x; }
    float preferredWidth() const override { return totalPreferred_->x; }
    float flexibleWidth() const override { return totalFlexible_->x; }
    float minHeight() const override { return totalMin_->y; }
    float preferredHeight() const override { return totalPreferred_->y; }
    float flexibleHeight() const override { return totalFlexible_->y; }

    RectTransform* rectTransform() const;
    // The children arranged, in order (filled by CalculateLayoutInputHorizontal).
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  protected:
    // The constructors are protected because this class is only a base; the copy constructor is
    // there for copies of the derived groups.
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // The same totals as the getters above, picked by axis index: GetTotalMinSize(1) equals
    // minHeight().
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Where content `requiredSpaceWithoutPadding` long starts along `axis`, given the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);

    // Gathered by each layout pass.
    Transient<std::vector<RectTransform*>> rectChildren_;

  private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    // One vector for each kind of size, with width in x and height in y, so that an axis index
    // selects the right part without a branch.
    Transient<glm::vec2, 0> totalMin_, totalPreferred_, totalFlexible_;
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) {
        spacing_ = s;
        MarkLayoutDirtyOn(this);
    }
    // Children take the size their layout elements ask for (min, preferred, flexible).
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) {
        controlWidth_ = v;
        MarkLayoutDirtyOn(this);
    }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) {
        controlHeight_ = v;
        MarkLayoutDirtyOn(this);
    }
    // Children share the space left over (as if each were at least 1 flexible).
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) {
        forceExpandWidth_ = v;
        MarkLayoutDirtyOn(this);
    }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) {
        forceExpandHeight_ = v;
        MarkLayoutDirtyOn(this);
    }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) {
        reverse_ = v;
        MarkLayoutDirtyOn(this);
    }

  protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    // Each axis is handled in a call of its own, with isVertical telling a column from a row, so
    // one pair of methods can serve both derived classes.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    // Being const, this cannot fill childSizes_ itself. It hands the three sizes back through the
    // reference parameters, and keeping them is up to the caller.
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    // Child sizes found while calculating an axis, used again when setting it.
    std::vector<glm::vec3> childSizes_[2];

    float spacing_ = 0.0f;
    // The four control and expand flags start on, so a new group sizes its children on both axes
    // and shares leftover space among them. Turn them off for children that should keep their own
    // size.
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    bool reverse_ = false;
};

// The shared base cannot be created by itself, as its constructors are protected; this class and
// VerticalLayoutGroup each supply their own versions of the four pass steps.
class HorizontalLayoutGroup : public Copyable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public Copyable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in cells of one size, row by row (or column by column).
class GridLayoutGroup : public Copyable<GridLayoutGroup, LayoutGroup> {
  public:
    // The numbers split into two parts: value % 2 is 1 for the right side, value / 2 is 1 for the
    // lower side. LowerRight, 3, gives 1 and 1. Renumbering would break that relation.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    // The values equal the axis indices used elsewhere, 0 for x and 1 for y.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s) {
        cellSize_ = s;
        MarkLayoutDirtyOn(this);
    }
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s) {
        spacing_ = s;
        MarkLayoutDirtyOn(this);
    }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) {
        startCorner_ = c;
        MarkLayoutDirtyOn(this);
    }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) {
        startAxis_ = a;
        MarkLayoutDirtyOn(this);
    }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        MarkLayoutDirtyOn(this);
    }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        // Counts below 1 become 1, so the stored count can be used as a divisor: 0 and -3 both
        // store 1, while 4 stays 4.
        constraintCount_ = n < 1 ? 1 : n;
        MarkLayoutDirtyOn(this);
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void SetCellsAlongAxis(int axis);

    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Overrides the sizes a rectangle reports to layout (values below 0: not set), or takes it out of layout.
class LayoutElement : public Copyable<LayoutElement>, public ILayoutElement, public ILayoutIgnorer {
  public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) {
        // Changing this adds the element to its group's child list or takes it out, so the
        // siblings have to be arranged again too.
        ignoreLayout_ = v;
        MarkLayoutDirtyOn(this);
    }
    // The size getters return the stored number as it is, so a caller has to read a negative
    // result as no answer and not as a length.
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) {
        minWidth_ = v;
        MarkLayoutDirtyOn(this);
    }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) {
        minHeight_ = v;
        MarkLayoutDirtyOn(this);
    }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) {
        preferredWidth_ = v;
        MarkLayoutDirtyOn(this);
    }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) {
        preferredHeight_ = v;
        MarkLayoutDirtyOn(this);
    }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) {
        flexibleWidth_ = v;
        MarkLayoutDirtyOn(this);
    }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) {
        flexibleHeight_ = v;
        MarkLayoutDirtyOn(this);
    }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int p) {
        layoutPriority_ = p;
        MarkLayoutDirtyOn(this);
    }

  private:
    bool ignoreLayout_ = false;
    // Starting at -1 means that adding this component overrides no size until a setter is called.
    // Zero would not do as the unset value, because it is a real length to ask for.
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1,
          flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

// Sizes its own rectangle to what its layout elements ask for (a label to its
// text, a list to its children), along the axes set to do so.
class ContentSizeFitter : public Copyable<ContentSizeFitter>, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) {
        horizontal_ = m;
        MarkLayoutDirtyOn(this);
    }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) {
        vertical_ = m;
        MarkLayoutDirtyOn(this);
    }

    // The axes are fitted in separate steps, so a height that depends on the width, as with
    // wrapped text, can be found once the width is set.
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  private:
    void Fit(int axis);

    // With both axes unconstrained, a new fitter leaves the size alone until a mode is chosen.
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

} // namespace engine::ui
