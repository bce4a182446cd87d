#include "screens/RateMePopup.h"

#include "foundation/Settings.h"

void RateMePopup::Rate() {
    // A second tap while the prompt closes must not open the store again.
    if (closing() || dismissed()) return;
    Settings::Rate();
    Settings::SetRated(true);
    OnCloseButtonClicked();
}
