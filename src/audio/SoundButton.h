#pragma once
#include "ui/Toggle.h"

// The settings switch of the background music (despite its name).
class SoundButton : public engine::Copyable<SoundButton, Toggle> {
  public:
    bool IsOn() const override;
    void SetIsOn(bool value) override;
};
