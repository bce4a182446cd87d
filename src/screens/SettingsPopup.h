#pragma once
#include "ui/MonoFrame.h"

// The settings: the music and sound switches (SoundButton, MusicButton) and
// the close button. All of it lives in its template.
class SettingsPopup : public engine::Copyable<SettingsPopup, MonoFrame> {};
