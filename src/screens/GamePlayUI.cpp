#include "screens/GamePlayUI.h"

#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/PlayerOptions.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/DailyRewardPopup.h"
#include "screens/LevelUpPopup.h"
#include "screens/PresidentsPopup.h"
#include "screens/RunningGame.h"
#include "screens/SettingsPopup.h"
#include "screens/WorldMapPopup.h"
#include "ui/StackUI.h"

namespace {

constexpr float ShakeTime = 10.0f;
constexpr float ShakeStrength = 0.2f;
constexpr int ShakeVibrato = 10;
constexpr float ShakeRandomness = 90.0f;

std::string LevelText(int storedLevel) {
    return "LEVEL " + std::to_string(static_cast<long long>(storedLevel) + 1);
}

// Opens a popup of type T with no data. Without a StackUI the request is only logged and nothing
// opens.
template <class T> void ShowPaused() {
    if (StackUI* stack = StackUI::Instance())
        stack->Show<T>(std::any{}, false, true);
    else
        engine::Log::Error("StackUI not found");
}

} // namespace

void GamePlayUI::Start() {
    StartRoutine(StartRoutineBody());
}

void GamePlayUI::OnEnable() {
    // Each pair registered here has its match in OnDisable; a new listener must be added in both
    // places.
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventKey::DO_MERGE, this, &GamePlayUI::OnMerge);
    bus.AddListener(EventKey::LEVEL_CHANGED, this, &GamePlayUI::OnLevelChanged);
    bus.AddListener(EventKey::NEW_PET, this, &GamePlayUI::OnNewPresident);
    bus.AddListener(EventKey::MANAGER_STARTGAME, this, &GamePlayUI::OnStartGame);
}

void GamePlayUI::OnDisable() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventKey::DO_MERGE, this, &GamePlayUI::OnMerge);
    bus.RemoveListener(EventKey::LEVEL_CHANGED, this, &GamePlayUI::OnLevelChanged);
    bus.RemoveListener(EventKey::NEW_PET, this, &GamePlayUI::OnNewPresident);
    bus.RemoveListener(EventKey::MANAGER_STARTGAME, this, &GamePlayUI::OnStartGame);
}

std::shared_ptr<GameData> GamePlayUI::GameData() const {
    // Nothing is cached, so a handler sees the board running at that moment. The result is null
    // when there is none, which callers check.
    return screens::RunningGameData();
}

float GamePlayUI::ExpRatio() const {
    const auto data = GameData();
    return data ? screens::ExpRatio(*data) : 0.0f;
}

engine::Routine GamePlayUI::StartRoutineBody() {
    // One frame, so the running board exists.
    co_await engine::NextFrame{};
    const auto data = GameData();
    // If there is still no record, the label and bar are left for OnStartGame to fill.
    if (!data) co_return;
    if (process) engine::Tween::FillAmount(process.get(), ExpRatio(), BarTime);
    if (level) level->SetText(LevelText(data->level));
    UpdateUI();
}

void GamePlayUI::OnMerge(const std::any& /*data*/) {
    if (!GameData() || !process) return;
    // The target ratio is read now, at the merge, and not when the delay ends. The bar starts
    // moving after 1 second and arrives 0.5 seconds later.
    engine::Tween::FillAmount(process.get(), ExpRatio(), BarTime).SetDelay(BarDelayAfterMerge);
}

void GamePlayUI::OnLevelChanged() {
    const auto data = GameData();
    if (!data) return;
    // Only the label changes here; the bar is moved by merges and board starts.
    if (level) level->SetText(LevelText(data->level));
    ShowPaused<LevelUpPopup>();
}

// A new board (another nation, the next one after a win) has its own level and
// experience: the display follows it at once, without a level-up.
void GamePlayUI::OnStartGame() {
    const auto data = GameData();
    if (!data) return;
    if (level) level->SetText(LevelText(data->level));
    if (process) engine::Tween::FillAmount(process.get(), ExpRatio(), BarTime);
}

void GamePlayUI::UpdateUI() {
    const bool flag = Settings::NewPresident();
    if (newPresident) newPresident->SetActive(flag);
    if (!flag) {
        // Back to rest once the album has been looked at.
        shake->Complete();
        return;
    }
    if (!presidentInfo) return;
    // A shake rests on the scale it found; the previous one is finished
    // first so that the new one does not start from (and settle on) a
    // scale in mid-shake.
    shake->Complete();
    if (PlayerOptions::ReducedMotion()) return; // the badge shows it without shaking
    shake = engine::Tween::ShakeScale(presidentInfo->transform(), ShakeTime, ShakeStrength, ShakeVibrato,
                                      ShakeRandomness, true);
}

void GamePlayUI::OnNewPresident() {
    // The flag must be set before UpdateUI, which reads it back from Settings to decide on the
    // badge.
    Settings::SetNewPresident(true);
    UpdateUI();
}

void GamePlayUI::OpenSettings() {
    ShowPaused<SettingsPopup>();
}

void GamePlayUI::OpenPresidentPopup() {
    // Clearing the flag first makes the UpdateUI call hide the badge and end the shake before the
    // album opens.
    Settings::SetNewPresident(false);
    UpdateUI();
    ShowPaused<PresidentsPopup>();
}

void GamePlayUI::OpenMap() {
    ShowPaused<WorldMapPopup>();
}

void GamePlayUI::OpenCalendar() {
    ShowPaused<DailyRewardPopup>();
}
