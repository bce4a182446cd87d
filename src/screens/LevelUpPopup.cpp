/*
 * Shows the new level with its coin bonus, reports the level to analytics, and pays the bonus on
 * collecting. Start and Collect each fetch the running game's data anew, and the bonus is worked
 * out from the level at every call instead of being stored.
 */
#include "screens/LevelUpPopup.h"

#include <string>

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "model/Logic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/HudNames.h"
#include "screens/RunningGame.h"
#include "screens/Transitions.h"
#include "services/Analytics.h"

namespace {
void Report(const char* event, int value) {
    ir::Analytics::LogEvent(event, ir::Analytics::EventData{{"level", static_cast<int64_t>(value)}});
    ir::Analytics::SendNow();
}
} // namespace

std::shared_ptr<GameData> LevelUpPopup::GameData() const {
    return screens::RunningGameData();
}

SecuredDouble LevelUpPopup::Bonus() const {
    const auto data = GameData();
    // The popup follows a level rise, so the level is at least 1 here.
    return data ? Logic::GetLevelUpBonus(data->level - 1) : SecuredDouble(0);
}

void LevelUpPopup::Start() {
    const auto data = GameData();
    if (!data) {
        engine::Log::Error("The level-up popup opened without a running game: it shows no level");
        return;
    }
    // With a stored level of 3 the title reads "LEVEL 4", the bonus is GetLevelUpBonus(2), and the
    // two reports carry 4 for the start and 3 for the finish.
    if (level) level->SetText("LEVEL " + std::to_string(data->level + 1));
    if (bonus) bonus->SetText(Bonus().FormattedString());
    Report("level_start", data->level + 1);
    Report("level_finish", data->level);
}

// A target that is already set wins; otherwise the HUD object found by name is kept for later
// calls. The result is null when neither exists.
engine::Transform* LevelUpPopup::CoinTarget() {
    if (!targetCoin)
        if (engine::GameObject* hud = engine::GameObject::Find(hud_names::CoinTarget))
            targetCoin = hud->transform();
    return targetCoin.get();
}

void LevelUpPopup::Collect() {
    // A tap during the close animation must not pay the bonus again.
    if (closing() || dismissed()) return;
    if (const auto data = GameData()) {
        data->AddCoin(Bonus());
        screens::ShowerCoins(CoinTarget(), MoneyEffectLifetime);
        SoundManager::Instance()->PlayBigCollect();
    }
    // Outside the check, so the popup still closes when no game is running and nothing was paid.
    OnCloseButtonClicked();
}
