#include "screens/AwayPopup.h"

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "foundation/SecuredDouble.h"
#include "model/AwayEarnings.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/HudNames.h"
#include "screens/RunningGame.h"
#include "screens/Transitions.h"

void AwayPopup::Start() {
    const auto pending = AwayEarnings::Waiting();
    if (!pending) return;
    if (away) away->SetText(AwayEarnings::FormatDuration(pending->seconds));
    if (amount) amount->SetText(SecuredDouble(pending->coin).FormattedString());
}

engine::Transform* AwayPopup::CoinTarget() {
    if (!targetCoin)
        if (engine::GameObject* hud = engine::GameObject::Find(hud_names::CoinTarget))
            targetCoin = hud->transform();
    return targetCoin.get();
}

void AwayPopup::Collect() {
    // A tap during the close animation must not pay again.
    if (closing() || dismissed()) return;
    const auto data = screens::RunningGameData();
    const auto themes = ThemeResource::Instance();
    if (data && themes && AwayEarnings::Collect(*data, themes->CurrentTheme()->dataName) > 0) {
        if (const auto resources = GameResource::Instance())
            if (const engine::GameObject* templ = BoardAssets::Template(resources->moneyEffect)) {
                engine::GameObject* effect = engine::Instantiate(templ);
                screens::SteerEffect(effect, CoinTarget());
                engine::Destroy(effect, MoneyEffectLifetime);
            }
        SoundManager::Instance()->PlayBigCollect();
    }
    OnCloseButtonClicked();
}
