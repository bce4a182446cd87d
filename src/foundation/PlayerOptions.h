#pragma once
#include <string>

#include "foundation/AmountFormat.h"

// The player's own choices beyond the sound switches, each kept in the
// preference store under its own key and read back on every start:
// how amounts are written, whether the screen moves less, and the volume of
// the music and of the sound effects. A change is stored at once and raised
// as EventKey::OPTIONS_CHANGED, so that what shows it redraws.
//
// Without an open store (tools, tests) every option reads its default.
class PlayerOptions {
  public:
    PlayerOptions() = delete;

    static inline const std::string NOTATION_KEY = "NUMBER_NOTATION";
    static inline const std::string MOTION_KEY = "REDUCED_MOTION";
    static inline const std::string MUSIC_VOLUME_KEY = "MUSIC_VOLUME";
    static inline const std::string SFX_VOLUME_KEY = "SFX_VOLUME";

    // Letters unless another notation is stored; a stored value out of range reads as Letters.
    static Notation NumberNotation();
    static void SetNumberNotation(Notation notation);

    // Reduced motion: popups fade in instead of growing, screen changes fade
    // instead of wiping, rewards fade at their target instead of flying, no
    // particles or shakes, the figures' idle motion at half. Off by default.
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);

    // Percent, 0..100 (default 100); a stored value outside is held to the range.
    static int MusicVolume();
    static void SetMusicVolume(int percent);
    static int SfxVolume();
    static void SetSfxVolume(int percent);

    // The label text of an amount in the player's notation.
    static std::string Amount(double value);
};
