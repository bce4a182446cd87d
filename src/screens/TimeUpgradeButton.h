/*
 * Supplies the time upgrade's level, price and event key through the hooks that UpgradeButton
 * declares for them.
 */
#pragma once
#include "screens/UpgradeButton.h"

// Shortens the spawn interval.
class TimeUpgradeButton : public engine::Copyable<TimeUpgradeButton, UpgradeButton> {
  public:
    void Upgrade() override;
    int StoredLevel(const ::GameData& data) const override;
    SecuredDouble Price(const ::GameData& data) const override;
    EventKey LevelEvent() const override { return EventKey::TIME_UPGRADE; }
};
