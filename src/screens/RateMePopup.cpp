/*
 * Carries out the rate button's steps without checking any result.
 */
#include "screens/RateMePopup.h"

#include "foundation/Settings.h"

void RateMePopup::Rate() {
    Settings::Rate();
    Settings::SetRated(true);
    OnCloseButtonClicked();
}
