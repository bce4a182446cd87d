/*
 * Sells spawn levels and shows the current level's icon with the board's spawn timer as its fill.
 * Level and price are read from the game record, while the timer is read from the running board on
 * every update. The icon is looked up again when a game starts and after each purchase.
 */
#include "screens/CharacterUpgradeButton.h"

#include <optional>

#include "board/BoardAssets.h"
#include "board/SubGame.h"
#include "foundation/EventDispatcher.h"
#include "model/GameData.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/ui/Image.h"
#include "screens/RunningGame.h"
#include "screens/YesNoPopup.h"
#include "ui/StackUI.h"

int CharacterUpgradeButton::StoredLevel(const ::GameData& data) const {
    return data.characterLevel;
}

SecuredDouble CharacterUpgradeButton::Price(const ::GameData& data) const {
    return data.CostCharacter();
}

void CharacterUpgradeButton::OnEnable() {
    UpgradeButton::OnEnable();
    // OnDisable removes this with the same key, object and method; the two must stay matched.
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this,
                                            &CharacterUpgradeButton::SetAvatar);
}

void CharacterUpgradeButton::OnDisable() {
    UpgradeButton::OnDisable();
    EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this,
                                               &CharacterUpgradeButton::SetAvatar);
}

void CharacterUpgradeButton::FirstDraw() {
    OnLevelChanged();
    SetAvatar();
    // SetAvatar returns early without a record, themes or an entry for the level, and then never
    // reaches its own OnCoinChanged call, so it is made here as well.
    OnCoinChanged();
}

void CharacterUpgradeButton::Update() {
    SubGame* board = screens::RunningBoard();
    // Without a board the fill stays where it was.
    if (!board || !process) return;
    process->SetFillAmount(board->TimeRatio());
}

void CharacterUpgradeButton::SetAvatar() {
    const auto data = GameData();
    if (!data) return;
    const auto themes = ThemeResource::Instance();
    if (!themes || themes->ThemeCount() == 0) return;
    const auto record = themes->CurrentTheme()->SquareExpression(data->characterLevel);
    if (!record) return;
    const auto icon = BoardAssets::Sprite(record->icon);
    // Either image may be unset, and a missing sprite leaves both as they were.
    for (engine::ui::Image* image : {process.get(), processBg.get()})
        if (image && icon) image->SetSprite(icon);
    OnCoinChanged();
    for (engine::ui::Image* image : {process.get(), processBg.get()})
        if (image && icon) image->SetNativeSize();
}

void CharacterUpgradeButton::Upgrade() {
    const auto data = GameData();
    if (!data) return;
    if (data->CharacterMax()) {
        if (StackUI* stack = StackUI::Instance()) {
            YesNoPopup* popup = nullptr;
            stack->Show<YesNoPopup>(popup, std::any{}, false, true);
            if (popup) popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr);
        }
    }
    // At the last level this always fails; otherwise the coins were short.
    if (!data->UpgradeCharacter()) return;
    // Reached only after a successful purchase, so the icon and the reported level are read from
    // the record after the upgrade.
    UpgradeButton::Upgrade();
    SetAvatar();
    Report("character_upgrade", data->characterLevel);
}
