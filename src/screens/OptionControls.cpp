/*
 * Connects the settings controls to the stored player options. A click writes the next choice and
 * draws nothing itself; the labels are redrawn when OPTIONS_CHANGED arrives. The sliders pass
 * their percentage straight to and from PlayerOptions and take their on/off state from
 * SoundController.
 */
#include "screens/OptionControls.h"

#include "audio/SoundController.h"
#include "foundation/EventDispatcher.h"
#include "foundation/PlayerOptions.h"

void NotationButton::OnClick() {
    // Steps by one and wraps to 0 after the last, so the notation values must run from 0 to
    // kNotationCount - 1 without gaps.
    const int next = (static_cast<int>(PlayerOptions::NumberNotation()) + 1) % kNotationCount;
    PlayerOptions::SetNumberNotation(static_cast<Notation>(next));
}

void NotationButton::OnEnable() {
    // Changes made while the button was disabled were not heard, so it draws once before
    // listening.
    Draw();
    EventDispatcher::Instance().AddListener(EventKey::OPTIONS_CHANGED, this, &NotationButton::Draw);
}

void NotationButton::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OPTIONS_CHANGED, this, &NotationButton::Draw);
}

void NotationButton::Draw() {
    const Notation n = PlayerOptions::NumberNotation();
    if (caption) caption->SetText(NotationName(n));
    if (sample) sample->SetText("e.g. " + FormatAmount(SampleAmount, n));
}

void MotionButton::OnClick() {
    PlayerOptions::SetReducedMotion(!PlayerOptions::ReducedMotion());
}

void MotionButton::OnEnable() {
    Draw();
    EventDispatcher::Instance().AddListener(EventKey::OPTIONS_CHANGED, this, &MotionButton::Draw);
}

void MotionButton::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OPTIONS_CHANGED, this, &MotionButton::Draw);
}

void MotionButton::Draw() {
    const bool reduced = PlayerOptions::ReducedMotion();
    if (caption) caption->SetText(reduced ? "Reduced" : "Full");
    if (hint) hint->SetText(reduced ? "Fades, no shakes" : "Every animation");
}

int MusicVolumeSlider::Value() const {
    return PlayerOptions::MusicVolume();
}
void MusicVolumeSlider::SetValue(int percent) {
    PlayerOptions::SetMusicVolume(percent);
}
// SoundEnable is the music switch here; the effects slider asks SfxEnable.
bool MusicVolumeSlider::Heard() const {
    return SoundController::SoundEnable();
}

int SoundVolumeSlider::Value() const {
    return PlayerOptions::SfxVolume();
}
void SoundVolumeSlider::SetValue(int percent) {
    PlayerOptions::SetSfxVolume(percent);
}
bool SoundVolumeSlider::Heard() const {
    return SoundController::SfxEnable();
}
