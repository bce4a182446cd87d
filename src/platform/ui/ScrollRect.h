#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Bounds.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

class RectTransform;

// A content rectangle scrolled inside a viewport by dragging (and by the
// mouse wheel), with the movement rules of the common engines' scroll views:
// Unrestricted lets the content go anywhere; Elastic lets it be pulled past
// its ends against a growing resistance and springs it back (over about
// `elasticity` seconds) when let go; Clamped stops it at its ends. With
// inertia the content keeps its release speed, slowing by decelerationRate
// per second. onValueChanged is raised (with the normalized position) in
// every frame in which the content, the viewport or the content's size moved.
class ScrollRect : public Copyable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    // The clipping rectangle the content scrolls in; this object's rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    // The viewport's rectangle in world space (x, y: lower left; z, w: upper right),
    // worked out at the first call of a frame and kept for the rest of it, so the
    // items of a long list test their visibility against one rectangle.
    glm::vec4 ViewWorldRect();
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    // Canvas units per wheel notch.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }

    // Canvas units per second.
    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    // 0 at the left / bottom end, 1 at the right / top end.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 v);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }
    void StopMovement() { velocity_ = {0, 0}; }

    Event<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void SetNormalizedPositionOnAxis(float value, int axis);
    void SetContentAnchoredPosition(glm::vec2 position);
    void UpdateBounds();
    Bounds ContentBoundsInView() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 60.0f;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
    glm::vec4 viewWorld_{0.0f};
    int64_t viewWorldFrame_ = -1;
};

} // namespace engine::ui
