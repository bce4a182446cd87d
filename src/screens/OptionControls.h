#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "ui/Slider.h"

// The settings' controls of the player's options (see PlayerOptions). Each
// shows the stored choice whenever it becomes active and whenever an option
// changes, so two controls of one option never disagree.

// Steps the number notation: Letters, Scientific, Engineering, Letters ...;
// its caption names the notation and `sample` shows an amount written in it.
class NotationButton : public engine::Copyable<NotationButton> {
  public:
    engine::Ref<engine::ui::Text> caption;
    engine::Ref<engine::ui::Text> sample;
    // The amount the sample shows.
    static constexpr double SampleAmount = 12345678.0;

    void OnClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();
};

// Switches between full and reduced motion; the caption says which is on.
class MotionButton : public engine::Copyable<MotionButton> {
  public:
    engine::Ref<engine::ui::Text> caption;
    engine::Ref<engine::ui::Text> hint;

    void OnClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();
};

// The music volume, dimmed while the music switch is off.
class MusicVolumeSlider : public engine::Copyable<MusicVolumeSlider, Slider> {
  public:
    int Value() const override;
    void SetValue(int percent) override;
    bool Heard() const override;
};

// The sound-effects volume, dimmed while the effects switch is off.
class SoundVolumeSlider : public engine::Copyable<SoundVolumeSlider, Slider> {
  public:
    int Value() const override;
    void SetValue(int percent) override;
    bool Heard() const override;
};
