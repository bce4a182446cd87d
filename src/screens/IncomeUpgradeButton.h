/*
 * Plugs the income level, its price and its event key into the shared upgrade button, and puts an
 * acceptance check before the shared upgrade step.
 */
#pragma once
#include "screens/UpgradeButton.h"

// Raises the income multiplier.
class IncomeUpgradeButton : public engine::Copyable<IncomeUpgradeButton, UpgradeButton> {
  public:
    void Upgrade() override;
    int StoredLevel(const ::GameData& data) const override;
    SecuredDouble Price(const ::GameData& data) const override;
    EventKey LevelEvent() const override { return EventKey::INCOME_UPGRADE; }
};
