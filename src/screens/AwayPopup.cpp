/*
 * Fills the labels from the earnings that wait, and pays them on collecting. Start only reads the
 * waiting amount, so showing the popup pays nothing.
 */
#include "screens/AwayPopup.h"

#include "audio/SoundManager.h"
#include "foundation/SecuredDouble.h"
#include "model/AwayEarnings.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/ui/Text.h"
#include "screens/RunningGame.h"
#include "screens/Transitions.h"

void AwayPopup::Start() {
    const auto pending = AwayEarnings::Waiting();
    if (!pending) return;
    if (away) away->SetText(AwayEarnings::FormatDuration(pending->seconds));
    if (amount) amount->SetText(SecuredDouble(pending->coin).FormattedString());
}

void AwayPopup::Collect() {
    // A tap during the close animation must not pay again.
    if (closing() || dismissed()) return;
    const auto data = screens::RunningGameData();
    const auto themes = ThemeResource::Instance();
    // Coins and sound come only when a positive amount was paid; without a running game or themes
    // nothing is, and the popup still closes.
    if (data && themes && AwayEarnings::Collect(*data, themes->CurrentTheme()->dataName) > 0) {
        screens::ShowerCoins(targetCoin.get(), MoneyEffectLifetime);
        SoundManager::Instance()->PlayBigCollect();
    }
    OnCloseButtonClicked();
}
