/*
 * Reads and writes the stored music switch through SoundController, keeping no copy.
 */
#include "audio/SoundButton.h"

#include "audio/SoundController.h"

bool SoundButton::IsOn() const {
    return SoundController::SoundEnable();
}

void SoundButton::SetIsOn(bool value) {
    SoundController::SetSoundEnable(value);
}
