#pragma once
#include "ui/Toggle.h"

// The settings switch of the sound effects (despite its name).
class MusicButton : public engine::Copyable<MusicButton, Toggle> {
  public:
    bool IsOn() const override;
    void SetIsOn(bool value) override;
};
