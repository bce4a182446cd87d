#pragma once
#include "ui/MonoFrame.h"

// The settings: the music and sound switches (SoundButton, MusicButton) with
// their volume sliders (MusicVolume, SoundVolume), the number notation
// (NotationButton), the motion (MotionButton), the statistics
// (StatisticsButton), the privacy policy's link (PrivacyLink) and the close
// button. The controls live in its template.
class SettingsPopup : public engine::Copyable<SettingsPopup, MonoFrame> {
  public:
    // Bound to StatisticsButton: the statistics over the settings.
    void OpenStatistics();
    // Bound to PrivacyLink: the privacy policy the consent links to, in the browser.
    void OpenPrivacyPolicy();
};
