/*
 * Reads and writes the stored effects switch through SoundController, keeping no copy.
 */
#include "audio/MusicButton.h"

#include "audio/SoundController.h"

bool MusicButton::IsOn() const {
    return SoundController::SfxEnable();
}

void MusicButton::SetIsOn(bool value) {
    SoundController::SetSfxEnable(value);
}
