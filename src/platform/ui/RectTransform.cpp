/*
 * Computes a UI element's rectangle and local position from its parent's rectangle and its own
 * anchors, pivot and offsets, and keeps both current on demand. Reading a derived value runs Sync,
 * which updates the ancestors first, turns a direct move into an anchored position and calls Apply
 * only on the first run or after a change. Apply writes the position and, if the rectangle
 * changed, raises its version and syncs the child rectangles. Setters sync before storing, so that
 * a pending direct move is measured against the old values and not lost.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiKinds.h"

namespace engine::ui {
namespace {

const RectTransform* AsRect(const Transform* t) {
    return detail::Is(t, detail::kRectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
}

} // namespace

// Where the pivot lands, in the parent's units, when the anchored position is zero. Parent from x
// -100, 200 wide, anchors 0 to 1, pivot 0.25: -100 + 200 × 0.25 = -50.
glm::vec2 RectTransform::AnchorReference(const Rect& p) const {
    const glm::vec2 pmin{p.x, p.y}, psize{p.width, p.height};
    const glm::vec2 amin = pmin + psize * anchorMin_;
    const glm::vec2 amax = pmin + psize * anchorMax_;
    return amin + (amax - amin) * pivot_;
}

void RectTransform::Sync() {
    const Transform* p = parent();
    const RectTransform* prt = synced_ && p == parentSeen_ ? parentRect_ptr_ : AsRect(p);
    // Reading the parent's rect brings the parent (and, through it, this
    // element) up to date first.
    const Rect pr = prt ? prt->rect() : Rect{};
    // Versions start at 1, so 0 cannot match a real parent rectangle. The field is read directly
    // because rect() has just synced it.
    const uint64_t pv = prt ? prt->rectVersion_ : 0;
    const glm::vec2 local{localPosition().x, localPosition().y};
    const bool parentChanged = p != parentSeen_;
    const bool moved = local != appliedLocal_;
    if (synced_ && !parentChanged && pv == parentVersionSeen_ && !moved) return;
    if (moved) {
        // Moved directly: keep it where it was put. After a new parent the
        // position was already expressed against the new parent's rect.
        anchoredPosition_ = local - AnchorReference(parentChanged ? pr : parentRect_);
    }
    // Recorded before Apply because syncing the children there reads this element's rect() again;
    // that nested Sync must find nothing changed and return.
    parentSeen_ = p;
    parentRect_ptr_ = prt;
    parentVersionSeen_ = pv;
    Apply(pr);
}

void RectTransform::Apply(const Rect& pr) {
    parentRect_ = pr;
    synced_ = true;
    const glm::vec2 pmin{pr.x, pr.y}, psize{pr.width, pr.height};
    const glm::vec2 amin = pmin + psize * anchorMin_;
    const glm::vec2 amax = pmin + psize * anchorMax_;
    // A 200 wide parent, anchors 0 to 1 and a sizeDelta of -20 give 180; with pivot 0.5 the rect
    // then starts at x -90.
    const glm::vec2 size = amax - amin + sizeDelta_;
    const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const glm::vec2 local = amin + (amax - amin) * pivot_ + anchoredPosition_;
    // Remembered so that the next Sync can tell this placement from a direct move.
    appliedLocal_ = local;
    const glm::vec3& lp = localPosition();
    if (lp.x != local.x || lp.y != local.y) SetLocalPosition({local.x, local.y, lp.z});
    // Children are placed relative to this pivot, so a change of position alone needs no work on
    // them.
    if (r == rect_) return;
    rect_ = r;
    ++rectVersion_;
    MarkLayoutDirty();
    // Children are placed against this rect: move them now, so that world
    // positions read through the plain Transform API are right at once.
    for (Transform* c : children())
        if (detail::Is(c, detail::kRectTransform)) static_cast<RectTransform*>(c)->Sync();
}

void RectTransform::Changed() {
    MarkLayoutDirty();
    Apply(parentRect_);
}

void RectTransform::OnParentChanged() {
    Sync();
}

const Rect& RectTransform::rect() const {
    // Const readers refresh the cached state too, so a read can move this element and its
    // ancestors.
    const_cast<RectTransform*>(this)->Sync();
    return rect_;
}

uint64_t RectTransform::rectVersion() const {
    const_cast<RectTransform*>(this)->Sync();
    return rectVersion_;
}

glm::vec2 RectTransform::anchoredPosition() const {
    const_cast<RectTransform*>(this)->Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Sync();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

glm::vec2 RectTransform::offsetMin() const {
    const glm::vec2 ap = anchoredPosition();
    return ap - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
    const glm::vec2 ap = anchoredPosition();
    return ap + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    if (offset == glm::vec2(0.0f)) return;
    sizeDelta_ -= offset;
    // Keeps offsetMax in place. With pivot 0.5 and offsets -40 and 60, setting -60 makes sizeDelta
    // 120 and the anchored position 0, and 0 + 120 × 0.5 is still 60.
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    if (offset == glm::vec2(0.0f)) return;
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::GetLocalCorners(glm::vec3 (&c)[4]) const {
    const Rect& r = rect();
    c[0] = {r.xMin(), r.yMin(), 0.0f};
    c[1] = {r.xMin(), r.yMax(), 0.0f};
    c[2] = {r.xMax(), r.yMax(), 0.0f};
    c[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(glm::vec3 (&c)[4]) const {
    // Comes first: reading the rectangle syncs the position that the world matrix depends on.
    GetLocalCorners(c);
    const glm::mat4& m = localToWorldMatrix();
    for (auto& p : c)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int i = static_cast<int>(axis);
    const float parentSize = i == 0 ? parentRect_.width : parentRect_.height;
    glm::vec2 sd = sizeDelta_;
    // Takes off the length the anchors already span: a width of 150 in a 200 wide parent with
    // anchors 0 to 1 needs a sizeDelta of -50.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    glm::vec2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // Inset 10, size 50 and pivot 0.5 put the pivot at -35 from a right edge, or 35 from a left
    // one.
    ap[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    if (amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_) return;
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Changed();
}

} // namespace engine::ui
