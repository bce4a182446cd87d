#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// An on/off switch: its image and label show the state ("ON" or "OFF") in
// the on or off colours. Subclasses say what the state is.
class Toggle : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;
    engine::Color imageOn = engine::Color::white();
    engine::Color imageOff = engine::Color(0.6f, 0.6f, 0.6f);
    engine::Color textOn = engine::Color::white();
    engine::Color textOff = engine::Color(0.85f, 0.85f, 0.85f);

    virtual bool IsOn() const = 0;
    virtual void SetIsOn(bool value) = 0;

    // Bound to the switch's button: flips the state and shows it.
    void OnClick();

  protected:
    Toggle() = default;
    Toggle(const Toggle& other) = default;
    void OnEnable() override { Refresh(); }
    void Refresh();
};
