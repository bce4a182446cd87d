#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventData.h"

// A button that grows while pressed, plays the click sound and raises its
// click event, optionally only once per activation.
class RippleButton : public engine::Copyable<RippleButton>,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IPointerClickHandler {
  public:
    static constexpr float ZoomOutTime = 0.1f;
    static constexpr float ZoomInTime = 0.1f;

    RippleButton() = default;
    RippleButton(const RippleButton&) = default;

    // Raise onClick at most once until the object is activated again or ResetInvokeState().
    bool invokeOnce = false;
    // Scale factor reached while pressed.
    float activeScale = 1.2f;
    bool interactable = true;
    bool playSoundClick = true;
    engine::Event<> onClick;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // Lets a once-only button fire again.
    void ResetInvokeState() { invoked = false; }
    bool Invoked() const { return invoked; }
    const glm::vec3& BaseScale() const { return baseScale; }

  protected:
    void OnEnable() override { invoked = false; }
    void Start() override;

  private:
    engine::Routine Press();

    engine::Transient<bool> invoked;
    glm::vec3 baseScale{1.0f};
    engine::Transient<engine::RoutineHandle> press_;
};
