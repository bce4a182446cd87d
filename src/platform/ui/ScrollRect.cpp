/*
 * Scrolls a content rectangle under a viewport by drag, wheel or normalized position, with
 * optional spring-back and glide. The input handlers move the content at once, while LateUpdate
 * applies spring and inertia, derives the velocity of a drag and reports changes through
 * onValueChanged. Both rely on viewBounds_ and contentBounds_, which are in the viewport's local
 * units and only as fresh as the last UpdateBounds, so that has to run before CalculateOffset. The
 * offset is the correction that brings the content back over the view: clamping adds it in full,
 * elastic movement approaches it gradually.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

// A critically damped spring towards `target` (the common engines' SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). From 0 towards 100 with no velocity, smoothTime 0.1 and dt 0.01, x is
    // 0.2, e about 0.819 and the result 100 - 120 × 0.819, about 1.7.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the target: it stops there, which makes the velocity 0. The
    // division needs dt above 0, which LateUpdate checks before calling.
    if ((originalTo - current > 0.0f) == (out > originalTo)) {
        out = originalTo;
        velocity = (out - originalTo) / dt;
    }
    return out;
}

glm::vec2 Vec2(const glm::vec3& v) {
    return {v.x, v.y};
}

} // namespace

RectTransform* ScrollRect::content() const {
    return content_.get();
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    // The element's own rectangle stands in for an unset viewport; the result is null if its
    // transform is not a RectTransform.
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    viewWorldFrame_ = -1;
}

glm::vec4 ScrollRect::ViewWorldRect() {
    // Measured again only in a new frame or after SetViewport, so a view that moves later in the
    // same frame still gets the earlier rectangle. The order is min x, min y, max x, max y.
    if (viewWorldFrame_ == Time::frameCount()) return viewWorld_;
    viewWorldFrame_ = Time::frameCount();
    viewWorld_ = {0.0f, 0.0f, 0.0f, 0.0f};
    if (RectTransform* view = viewport()) {
        glm::vec3 c[4];
        view->GetWorldCorners(c);
        viewWorld_ = {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                      std::max(c[0].y, c[2].y)};
    }
    return viewWorld_;
}

// Turns an overshoot into a smaller one of the same sign that tends to viewSize: 100 over a view
// of 200 gives (1 - 1 / 1.275) × 200, about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize == 0) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* c = content_.get();
    RectTransform* view = viewport();
    if (!c || !view) return {};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    const glm::mat4 toView = view->worldToLocalMatrix();
    // Reversed extremes let the first corner set both ends. All four corners are measured, so
    // rotated content is covered too.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& w : corners) {
        const glm::vec3 p(toView * glm::vec4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    if (!view) return;
    const Rect& vr = view->rect();
    viewBounds_ = Bounds({vr.centerX(), vr.centerY(), 0.0f}, {vr.width, vr.height, 0.0f});
    RectTransform* c = content_.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    contentBounds_ = ContentBoundsInView();
    // Content smaller than the view counts as the view's size, placed by its pivot.
    glm::vec3 size = contentBounds_.size(), centre = contentBounds_.center;
    const glm::vec2 pivot = c->pivot();
    const glm::vec3 excess = viewBounds_.size() - size;
    if (excess.x > 0) {
        // Content 0 to 60 with pivot 0 in a view 0 to 100: the excess is 40, the centre goes from
        // 30 to 50 and the bounds become 0 to 100, so CalculateOffset sees no gap.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = Bounds(centre, size);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType_ == MovementType::Unrestricted) return offset;
    glm::vec2 mn = Vec2(contentBounds_.min()), mx = Vec2(contentBounds_.max());
    const glm::vec2 vmn = Vec2(viewBounds_.min()), vmx = Vec2(viewBounds_.max());
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        const float maxOffset = vmx.x - mx.x, minOffset = vmn.x - mn.x;
        // View 0 to 100, content -50 to 150, delta 80: the content would start at 30, so the
        // offset is -30. UpdateBounds makes the content at least as large as the view, so apart
        // from rounding only one side can have a gap.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        const float maxOffset = vmx.y - mx.y, minOffset = vmn.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    const glm::vec2 now = c->anchoredPosition();
    // A locked axis keeps its current position, whatever the caller computed for it.
    if (!horizontal_) position.x = now.x;
    if (!vertical_) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : glm::vec2(0.0f);
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    if (cs <= vs || std::abs(cs - vs) < 1e-5f)
        return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    // Content 300 wide starting at -50, in a 100 wide view starting at 0, gives 50 / 200 = 0.25.
    // The branch above keeps this division away from zero.
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || std::abs(cs - vs) < 1e-5f)
        return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

glm::vec2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
    SetNormalizedPositionOnAxis(v.x, 0);
    SetNormalizedPositionOnAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    // Pending layout can still change the content's size, so it is settled before measuring.
    if (RectTransform* v = viewport()) LayoutRebuilder::RebuildAllUnder(v);
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // With 200 hidden, a value of 0.25 puts the content's start 50 before the view's. The value is
    // not clamped, so 1.5 goes past the end.
    const float contentMin = viewBounds_.min()[axis] - value * hidden;
    glm::vec3 local = c->localPosition();
    const float target = local[axis] + contentMin - contentBounds_.min()[axis];
    if (std::abs(local[axis] - target) > 0.01f) {
        local[axis] = target;
        c->SetLocalPosition(local);
        // Otherwise a glide in progress would carry the content away from the requested place.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocal_ = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, pointerStartLocal_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so content held at an edge
    // lines up with the pointer again on the way back.
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Past an end: clamped stops there, elastic gives way less and less.
    const glm::vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The offset has put the content at the edge; this gives part of the overshoot back.
        // Pulled 100 past the edge of a 200 wide view, the content ends up about 43 past it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // The velocity is kept, so LateUpdate can glide on at the speed of the drag.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // The wheel turned away from the user shows what is above: the content moves down.
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1;
    if (vertical_ && !horizontal_) {
        // With a single scroll axis the stronger wheel direction drives it: a delta of (3, 1)
        // scrolls a vertical list by 3.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (e.IsScrolling()) scrolling_ = true;
    glm::vec2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnEnable() {
    // Makes LateUpdate invoke onValueChanged once after enabling, even if nothing has moved.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // Left set, the flag would let a drag cut short by disabling resume with the next OnDrag after
    // enabling.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // A view squashed to nothing (a popup's first frame as it scales in) has no
    // inverse: measuring through it would put NaN into the content's position.
    if (const RectTransform* view = viewport()) {
        const glm::vec3 s = view->lossyScale();
        if (std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f) return;
    }
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    glm::vec2 offset = CalculateOffset({0, 0});
    if (dt > 0.0f) {
        if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
            glm::vec2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    const float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    position[axis] =
                        SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to dt makes the decay independent of the frame rate: a rate
                    // of 0.25 halves the speed in 0.5 seconds, in one step or many.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            const glm::vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
            // Evens out jerky pointer steps: at dt 0.02 the velocity moves 20% of the way to the
            // newest reading, and from 0.1 seconds up it takes the reading whole.
            velocity_ += (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        c->anchoredPosition() != prevPosition_) {
        // Stored before the listeners run, so a move made by one of them counts as a change in the
        // next LateUpdate.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
        Time::MarkBusy();
    }
    if (dragging_ || velocity_ != glm::vec2(0.0f)) Time::MarkBusy();
    // Cleared here so that the slower spring after a wheel turn applies only to the update that
    // follows the turn.
    scrolling_ = false;
}

} // namespace engine::ui
