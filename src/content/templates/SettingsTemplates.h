#pragma once

namespace content::templates {

// Registers the settings popup ("SettingsPopup/SettingsPopup": the music and
// sound switches) and the social settings frame ("SettingUI/SettingUI").
void RegisterSettingsTemplates();

} // namespace content::templates

// The settings' switches, buttons and link, by the names scripts and tests tap, and
// its sliders, which a script sets (`set MusicVolume 40`; listed in the README).
namespace content::taps {
inline constexpr const char* kSoundButton = "SoundButton";
inline constexpr const char* kMusicButton = "MusicButton";
inline constexpr const char* kNotationButton = "NotationButton";
inline constexpr const char* kMotionButton = "MotionButton";
inline constexpr const char* kStatisticsButton = "StatisticsButton";
inline constexpr const char* kPrivacyLink = "PrivacyLink";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kSoundVolume = "SoundVolume";
} // namespace content::taps
