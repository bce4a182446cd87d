/*
 * Draws one calendar entry and claims its reward. The view hands the reward over through the
 * public UpdateUI, which sets the parts that stay fixed and then calls the private one for those
 * that change with a claim. Get finds the record to credit before it claims, pays only if the
 * claim took effect, and redraws.
 */
#include "screens/DailyRewardItem.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "board/Game.h"
#include "board/SubGame.h"
#include "foundation/SecuredDouble.h"
#include "model/DailyReward.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Transitions.h"
#include "ui/View.h"

namespace {

// Where a claimed reward's coins go: the running board's record, else the
// current theme's saved one. Null when nothing has been played yet.
std::shared_ptr<GameData> RecordToCredit(bool& running) {
    // Tells the caller how to store the coins: a running board's record saves itself, a theme's
    // record has to be handed back to the theme.
    running = false;
    if (Game* game = Game::Instance())
        if (SubGame* board = game->SubGame())
            if (std::shared_ptr<GameData> data = board->GameData()) {
                running = true;
                return data;
            }
    return ThemeResource::Require().CurrentTheme()->GameData();
}

} // namespace

void DailyRewardItem::UpdateUI(View* v, const std::any& data) {
    Item::UpdateUI(v, data);
    // The cast needs exactly this pointer type. The entry then shares the reward with the
    // calendar, so a claim made here is seen there too.
    dailyReward = std::any_cast<std::shared_ptr<DailyReward>>(data);
    gameObject()->SetName(fmt::format("DailyRewardItem {0}", index));
    if (icon && !dailyReward->sprite.empty())
        if (auto sprite = engine::Resources::LoadAsset<engine::Sprite>(dailyReward->sprite))
            icon->SetSprite(sprite);
    if (amount) {
        const auto* coins = dynamic_cast<const CoinDailyReward*>(dailyReward.get());
        amount->SetText(coins ? SecuredDouble(coins->coin).FormattedString() : dailyReward->Description());
    }
    UpdateUI();
}

void DailyRewardItem::UpdateUI() {
    if (!dailyReward) return;
    // Days count from 1 on the card; the stored index stays as it is.
    if (text) text->SetText(std::to_string(dailyReward->Index() + 1));
    if (image) image->SetColor(dailyReward->Active() ? TodayColor() : normalColor);
    if (claimed) claimed->SetActive(dailyReward->GotReward());
}

engine::Color DailyRewardItem::TodayColor() const {
    const auto themes = ThemeResource::Instance();
    const auto theme = themes && themes->ThemeCount() > 0 ? themes->CurrentTheme() : nullptr;
    if (!theme || theme->art.empty()) return activeColor;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so falls back to activeColor.
    const nlohmann::json art = nlohmann::json::parse(theme->art, nullptr, false);
    if (!art.is_object()) return activeColor;
    const auto accent = art.find("accent");
    if (accent == art.end() || !accent->is_string()) return activeColor;
    const std::string hex = accent->get<std::string>();
    // Exactly '#' and six hex digits pass, so stoul below cannot throw: "#FFD45C" becomes
    // 0xFFD45C, while the short form "#FFF" has four characters and falls back.
    if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return activeColor;
    return engine::Color::Hex(static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16)));
}

void DailyRewardItem::Get() {
    if (!dailyReward) {
        engine::Log::Error(fmt::format("The daily entry {0} was tapped before it was given its reward",
                                       gameObject()->name()));
        return;
    }
    const auto* coins = dynamic_cast<const CoinDailyReward*>(dailyReward.get());
    bool running = false;
    std::shared_ptr<GameData> record;
    // Stays null for a reward without coins or one that is not active, which skips the payment
    // below.
    if (coins && dailyReward->Active()) {
        record = RecordToCredit(running);
        // Claiming now would spend the day's reward on nothing.
        if (!record) {
            engine::Log::Warning("No game to pay the daily reward into yet");
            return;
        }
    }
    // Payment hangs on the change from unclaimed to claimed: on a second tap this is already true,
    // and nothing is added again.
    const bool wasClaimed = dailyReward->GotReward();
    dailyReward->Get();
    if (record && !wasClaimed && dailyReward->GotReward()) {
        record->AddCoin(SecuredDouble(coins->coin));
        if (running)
            record->Save();
        else
            ThemeResource::Require().CurrentTheme()->SetGameData(*record);
        screens::ShowerCoins();
    }
    UpdateUI();
}
