/*
 * Keeps an upgrade button's labels and face in step with the running board, and plays the feedback
 * shared by its variants. While enabled, it listens on the event bus with two redraws, one for the
 * level and price texts and one for the face. Without a running board both leave the button as it
 * is. The variants supply the level, the price and the event that announces a level change.
 */
#include "screens/UpgradeButton.h"

#include <string>

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "foundation/EventDispatcher.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/RunningGame.h"
#include "services/Analytics.h"

namespace {
// How long the upgrade effect stays.
constexpr float EffectLifetime = 2.0f;
} // namespace

std::shared_ptr<GameData> UpgradeButton::GameData() const {
    return screens::RunningGameData();
}

void UpgradeButton::Start() {
    StartRoutine(StartRoutineBody());
}

engine::Routine UpgradeButton::StartRoutineBody() {
    co_await engine::NextFrame{};
    // Drawn directly, so the button does not depend on an event arriving after it was enabled.
    FirstDraw();
}

void UpgradeButton::FirstDraw() {
    OnLevelChanged();
    OnCoinChanged();
}

void UpgradeButton::OnEnable() {
    auto& bus = EventDispatcher::Instance();
    // Each pair added here must also be removed in OnDisable. LevelEvent() is asked again there,
    // so a variant must return the same key both times.
    bus.AddListener(LevelEvent(), this, &UpgradeButton::OnLevelChanged);
    bus.AddListener(EventKey::OnCoinChanged, this, &UpgradeButton::OnCoinChanged);
    // A new game can change the level, the price and the coins together, so it triggers both
    // redraws.
    bus.AddListener(EventKey::MANAGER_STARTGAME, this, &UpgradeButton::OnCoinChanged);
    bus.AddListener(EventKey::MANAGER_STARTGAME, this, &UpgradeButton::OnLevelChanged);
    bus.AddListener(EventKey::OPTIONS_CHANGED, this, &UpgradeButton::OnLevelChanged);
}

void UpgradeButton::OnDisable() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(LevelEvent(), this, &UpgradeButton::OnLevelChanged);
    bus.RemoveListener(EventKey::OnCoinChanged, this, &UpgradeButton::OnCoinChanged);
    bus.RemoveListener(EventKey::MANAGER_STARTGAME, this, &UpgradeButton::OnCoinChanged);
    bus.RemoveListener(EventKey::MANAGER_STARTGAME, this, &UpgradeButton::OnLevelChanged);
    bus.RemoveListener(EventKey::OPTIONS_CHANGED, this, &UpgradeButton::OnLevelChanged);
}

void UpgradeButton::OnLevelChanged() {
    const auto data = GameData();
    if (!data) return;
    // Stored levels count from zero, so 0 shows as "LEVEL 1". Widening before adding 1 keeps the
    // largest int from overflowing.
    if (level) level->SetText("LEVEL " + std::to_string(static_cast<long long>(StoredLevel(*data)) + 1));
    if (cost) cost->SetText(Price(*data).FormattedString());
}

void UpgradeButton::OnCoinChanged() {
    const auto data = GameData();
    if (!data || !iconButton) return;
    const bool affordable = data->Coin() >= Price(*data);
    const auto& face = affordable ? active : disable;
    // With no sprite set for this state, the previous face stays.
    if (face) iconButton->SetSprite(face);
}

void UpgradeButton::Upgrade() {
    // Played before the lookups below, so the sound is heard even when there is no effect to show.
    SoundManager::Instance()->PlayUpgrade();
    const auto resources = GameResource::Instance();
    if (!resources) return;
    const engine::GameObject* templ = BoardAssets::Template(resources->upgradeEffect);
    if (!templ) return;
    engine::GameObject* effect = engine::Instantiate(templ);
    // The button is laid out in canvas space, so its place is converted to a world point for the
    // effect.
    effect->transform()->SetPosition(screens::WorldPointOf(transform()));
    engine::Destroy(effect, EffectLifetime);
}

void UpgradeButton::Report(const char* event, int storedLevel) {
    // This is the level as passed in, without the 1 that the label adds.
    ir::Analytics::LogEvent(event, ir::Analytics::EventData{{"level", static_cast<int64_t>(storedLevel)}});
    ir::Analytics::SendNow();
}
