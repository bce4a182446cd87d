/*
 * Arranges child rectangles in rows, columns or grids, and fits a rectangle to its own content. A
 * layout rebuild drives it in four steps: compute widths, set widths, compute heights, set
 * heights. The horizontal computation also gathers the children into a shared list that the three
 * later steps reuse, so it has to come first. Each computation step leaves min, preferred and
 * flexible totals, which a parent group or a fitter can read and which the row and column groups
 * use again when they divide their space. Heights come after widths are set, so they may depend on
 * the final width, as the flexible grid's row count does.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/UiKinds.h"

namespace engine::ui {
namespace {

// A disabled ignorer has no say. Checking enabled() is enough here because the caller has already
// dropped children that are inactive in the hierarchy. One ignorer answering true settles it.
bool IgnoresLayout(const RectTransform* rect) {
    for (const auto& c : rect->gameObject()->components()) {
        const uint32_t kind = detail::KindOf(c.get());
        if (!(kind & detail::kLayoutIgnorer)) continue;
        if ((kind & detail::kBehaviour) && !static_cast<const Behaviour*>(c.get())->enabled()) continue;
        if (detail::At<ILayoutIgnorer>(c.get(), detail::InfoOf(c.get()).ignorer)->ignoreLayout()) return true;
    }
    return false;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}

} // namespace

// Null when the object has a plain Transform. The layout passes start from RectTransforms, so the
// placement code below uses the result without a test.
RectTransform* LayoutGroup::rectTransform() const {
    Transform* t = transform();
    return detail::Is(t, detail::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

// Rebuilds the child list from scratch, in child order. Inactive and ignoring children are left
// out, so they take up neither a slot nor spacing.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_->clear();
    for (Transform* c : transform()->children()) {
        if (!detail::Is(c, detail::kRectTransform)) continue;
        auto* r = static_cast<RectTransform*>(c);
        if (!r->gameObject()->activeInHierarchy() || IgnoresLayout(r)) continue;
        rectChildren_->push_back(r);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the alignment as a 3 by 3 table stored row by row, giving 0, 0.5 or 1 per axis. Value
    // 5 gives 5 % 3 = 2, so 1.0 horizontally, and 5 / 3 = 1, so 0.5 vertically.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect& r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    // Width 200 with padding 10 + 10 and content 100 leaves a surplus of 80; centred, the content
    // starts at 10 + 40 = 50. When the content is too big the surplus is negative, and centre or
    // far alignment moves the start back past the padding.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child but keeps its own size. The position is an inset from the left edge or, on axis
// 1, from the top edge, so larger values go down.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        rect->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

// ---------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts as rigid: its current size is both its min and
    // its preferred size.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // Applies to uncontrolled children too. Their slot grows, while the child keeps its size and
    // is aligned inside the slot by SetChildrenAlongAxis.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    const bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
    const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the stacking direction: the width of a vertical group or the
    // height of a horizontal one. Across, the largest child decides the totals; along, the
    // children add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    std::vector<glm::vec3>& sizes = childSizes_[axis];
    sizes.clear();
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Kept in child list order, even for a reversed group, so that SetChildrenAlongAxis need
        // not measure the children again.
        sizes.emplace_back(min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, but there is none after the last. Children of 50
    // and 30 with spacing 10 and padding 20 give 20 + 60 + 40 - 10 = 110. An empty group added no
    // spacing, so it has none to take back.
    if (!alongOtherAxis && !rectChildren_->empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect& r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
    const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const size_t n = rectChildren_->size();
    const std::vector<glm::vec3>& sizes = childSizes_[axis];
    // Reversal changes the order of placement, not the list; the cached sizes go through the same
    // mapping, so each size stays with its child.
    auto index = [&](size_t i) { return reverse_ ? n - 1 - i : i; };
    auto sizesOf = [&](size_t i, float& min, float& preferred, float& flexible) {
        // The cache is used when its length matches the child list; otherwise the children are
        // measured now.
        if (sizes.size() == n) {
            const glm::vec3& s = sizes[index(i)];
            min = s.x;
            preferred = s.y;
            flexible = s.z;
        } else {
            GetChildSizes(rectChildren_[index(i)], axis, controlSize, forceExpand, min, preferred, flexible);
        }
    };

    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform* child = rectChildren_[index(i)];
            float min, preferred, flexible;
            sizesOf(i, min, preferred, flexible);
            // The child fills the inner size, but not below its min nor, unless it is flexible,
            // above its preferred size. With inner size 180, min 50 and preferred 100 it gets 100,
            // or 180 if flexible. The inner max keeps the upper bound from falling below the lower
            // one, which std::clamp requires.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // Aligns the unresized child within its slot: a child of 100 in a slot of 180,
                // centred, shifts by 40.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding().left : padding().top;
    float itemFlexibleMultiplier = 0;
    // Space beyond the preferred total goes to one of two uses: with no flexible child the whole
    // run is shifted by the alignment, otherwise the children grow by their flexible weights. The
    // totals include padding, and GetStartOffset adds it again, hence the subtraction in the first
    // case.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           (axis == 0 ? padding().horizontal() : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Says how far the children get from min towards preferred: size 150 between totals 100 and
    // 200 gives 0.5. Below the min total it stays 0 and the children overflow. Equal totals skip
    // the division, which would be by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = rectChildren_[index(i)];
        float min, preferred, flexible;
        sizesOf(i, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        // A surplus of 60 over weights 1 and 2 gives a multiplier of 20, so the children gain 20
        // and 40.
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children don't pull
        // their neighbours in.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Has to precede CalcAlongAxis, which walks the list gathered here. The vertical step doesn't
    // gather again.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // With a fixed row count, 7 children in 3 rows need 3 columns; the small subtraction keeps
    // rounding noise in an exact quotient from adding a column. Without a constraint the grid can
    // go down to one column and prefers a roughly square shape: 10 children ask for 4.
    const int count = static_cast<int>(rectChildren_->size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    const float h = padding().horizontal();
    // Three columns of 100 with spacing 10 and padding 20 need 20 + 330 - 10 = 340. The flexible
    // size of -1 means "not set".
    SetLayoutInputForAxis(h + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          h + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_->size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // The width is already final here, as the horizontal pass has run. Adding one spacing to
        // the inner width accounts for the last column having none after it: (340 - 20 + 10) / 110
        // gives 3 columns. At least one column is assumed, however narrow the grid.
        const float width = rectTransform()->rect().width;
        const int cellCountX = std::max(1, FloorToInt((width - padding().horizontal() + spacing_.x + 0.001f) /
                                                      (cellSize_.x + spacing_.x)));
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX));
    }
    const float minSpace =
        padding().vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_->size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; both coordinates are placed in the vertical pass.
        for (RectTransform* child : rectChildren_) {
            // Children are laid out after their parent within a pass, so a child's own layout
            // already finds its cell size here.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    // Besides saving work, this keeps the clamps to [1, count] below valid.
    if (count == 0) return;
    const Rect& r = rectTransform()->rect();
    const float width = r.width, height = r.height;
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Division rounded up: 7 children in 3 columns make 2 full rows and a partial one, so 3.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less would make the division meaningless, so the capacity counts as
        // unlimited; the clamp to the child count below brings it back to a usable number.
        cellCountX = cellSize_.x + spacing_.x <= 0
                         ? INT_MAX
                         : std::max(1, FloorToInt((width - padding().horizontal() + spacing_.x + 0.001f) /
                                                  (cellSize_.x + spacing_.x)));
        cellCountY = cellSize_.y + spacing_.y <= 0
                         ? INT_MAX
                         : std::max(1, FloorToInt((height - padding().vertical() + spacing_.y + 0.001f) /
                                                  (cellSize_.y + spacing_.y)));
    }
    // Splits the corner into two flags: 1 in cornerX starts from the right, 1 in cornerY from the
    // bottom. Value 2 gives 0 and 1, the bottom left.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells in use rather than those that would fit, so alignment acts on the
        // visible block. With room for 4 by 3 and 5 children filling rows, the block is 4 by 2.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1,
                             CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1,
                             CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    const glm::vec2 required{
        static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per line, child 5 lands in column 2, row 1 when filling rows, and in
            // column 1, row 2 when filling columns.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors within the used block: of 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(rectChildren_[static_cast<size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px), cellSize_.x);
        SetChildAlongAxis(rectChildren_[static_cast<size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py), cellSize_.y);
    }
}

// ---------------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontal_ : vertical_;
    if (mode == FitMode::Unconstrained) return;
    Transform* t = transform();
    if (!detail::Is(t, detail::kRectTransform)) return;
    auto* rect = static_cast<RectTransform*>(t);
    // The sizes come from the layout elements on this same object, such as a group, so their
    // computation for this axis must have run already. The preferred size is never less than the
    // min size.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine::ui
