/*
 * Combines the pointer flags and interactability into a single state and tints the target graphic
 * when that state changes. The pointer handlers record a flag and call Refresh, which compares
 * currentState with the state last shown. Update takes the same path, because a canvas group above
 * can change without telling the control. OnDisable drops the flags and the shown state, so a
 * control enabled again starts unpressed.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    if (isActiveAndEnabled()) Refresh(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

// The order of the tests is the priority: Disabled hides a held press, and a press still shows as
// Pressed after the pointer slides off.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Refresh(bool instant) {
    const State s = currentState();
    // Update comes through here repeatedly; without this return each call would ask for a new
    // fade.
    if (shownValid_ && s == shown_ && !instant) return;
    shown_ = s;
    shownValid_ = true;
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = colors_.normalColor;
    switch (s) {
    case State::Normal:
        c = colors_.normalColor;
        break;
    case State::Highlighted:
        c = colors_.highlightedColor;
        break;
    case State::Pressed:
        c = colors_.pressedColor;
        break;
    case State::Disabled:
        c = colors_.disabledColor;
        break;
    }
    // The multiplier applies to alpha as well: a disabled alpha of 0.5 with a multiplier of 1.5 is
    // passed on as 0.75.
    const float m = colors_.colorMultiplier;
    g->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), instant ? 0.0f : colors_.fadeDuration);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = true;
    Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
    Refresh(false);
}

void Selectable::OnEnable() {
    Refresh(true);
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    shownValid_ = false;
    if (transition_ == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::white(), 0.0f);
}

void Selectable::Update() {
    Refresh(false);
}

void Button::OnPointerClick(PointerEventData& e) {
    // ExecuteEvents checks that the component is enabled but knows nothing of interactability, so
    // a disabled-looking button has to refuse the click itself.
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine::ui
