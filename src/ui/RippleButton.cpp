/*
 * Animates a button's press and raises its click. The scale recorded in Start is where each press
 * grows from and where release snaps back to, while clicks run independently of the animation.
 */
#include "ui/RippleButton.h"

#include <algorithm>

#include <glm/common.hpp>

#include "audio/SoundManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void RippleButton::Start() {
    baseScale = transform()->localScale();
}

void RippleButton::OnPointerDown(engine::ui::PointerEventData&) {
    if (!interactable) return;
    // A second finger restarts the press rather than running two at once.
    if (press_) StopRoutine(press_);
    press_ = StartRoutine(Press());
}

void RippleButton::OnPointerUp(engine::ui::PointerEventData&) {
    // Not gated by `interactable`, so a button disabled during a press still returns to its size.
    if (press_) StopRoutine(press_);
    press_.Reset();
    transform()->SetLocalScale(baseScale);
}

void RippleButton::OnPointerClick(engine::ui::PointerEventData&) {
    if (!interactable || (invokeOnce && invoked)) return;
    if (playSoundClick) SoundManager::Instance()->PlaySoundButtonClick();
    onClick.Invoke();
    invoked = true;
}

engine::Routine RippleButton::Press() {
    const glm::vec3 from = baseScale;
    const glm::vec3 to = baseScale * activeScale;
    float t = 0.0f;
    do {
        t += engine::Time::deltaTime();
        // The clamp stops a long last frame from overshooting: 0.12 s counts as 1.
        transform()->SetLocalScale(glm::mix(from, to, std::clamp(t / ZoomOutTime, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    } while (t < ZoomOutTime);
}
