#pragma once
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

class Graphic;

// A control that reacts to pointers, with the look of its state (normal,
// highlighted under the mouse, pressed, disabled) as a tint faded over its
// target graphic. It is interactable when its own flag is set and every
// canvas group above it allows interaction.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
        Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
        Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // The graphic tinted by the state; the graphic on the same object when not set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // Follows interactability changes from canvas groups.
    void Update() override;

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

  private:
    void Refresh(bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    // The pointer over a copy is its own, and so is the look it shows.
    Transient<bool> pointerInside_;
    Transient<bool> pointerDown_;
    Transient<State, State::Normal> shown_;
    Transient<bool> shownValid_;
};

// A button: raises onClick when clicked while interactable.
class Button : public Copyable<Button, Selectable>, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine::ui
