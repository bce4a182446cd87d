/*
 * Plays a sound on opening, then hands the change of theme to a transition and closes.
 */
#include "screens/WinPopup.h"

#include "audio/SoundManager.h"
#include "foundation/GameManager.h"
#include "model/ThemeResource.h"
#include "screens/Transitions.h"

void WinPopup::Start() {
    SoundManager::Instance()->PlayNewCharacter();
}

void WinPopup::Go() {
    // A second tap while closing would skip a theme.
    if (closing() || dismissed()) return;
    // NextTheme must run before StartGame, or the board would start on the theme just finished.
    screens::RunTransition([] {
        if (const auto themes = ThemeResource::Instance()) themes->NextTheme();
        if (GameManager* manager = GameManager::Instance()) manager->StartGame();
    });
    OnCloseButtonClicked();
}
