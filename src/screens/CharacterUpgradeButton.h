#pragma once
#include "screens/UpgradeButton.h"

// Raises the level new pieces spawn at. It also shows the piece that spawns
// now, filled up by the spawn timer.
class CharacterUpgradeButton : public engine::Copyable<CharacterUpgradeButton, UpgradeButton> {
  public:
    CharacterUpgradeButton() = default;
    CharacterUpgradeButton(const CharacterUpgradeButton&) = default;

    // The spawning piece's icon; its fill follows the spawn timer.
    engine::Ref<engine::ui::Image> process;
    // The same icon behind it, never filled.
    engine::Ref<engine::ui::Image> processBg;

    // At the last spawn level it says "President Max!" and buys nothing.
    void Upgrade() override;
    int StoredLevel(const ::GameData& data) const override;
    SecuredDouble Price(const ::GameData& data) const override;
    EventKey LevelEvent() const override { return EventKey::CHARACTER_UPGRADE; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FirstDraw() override;

  private:
    // Shows the icon of the piece at the spawn level.
    void SetAvatar();
};
