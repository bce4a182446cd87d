/*
 * Connects the upgrade button to the record's time level and its cost. The purchase comes first;
 * the shared upgrade behaviour and the report follow only if it succeeds.
 */
#include "screens/TimeUpgradeButton.h"

#include "model/GameData.h"

int TimeUpgradeButton::StoredLevel(const ::GameData& data) const {
    return data.timeLevel;
}

SecuredDouble TimeUpgradeButton::Price(const ::GameData& data) const {
    return data.CostTime();
}

void TimeUpgradeButton::Upgrade() {
    const auto data = GameData();
    // Not enough coins: no sound, no effect, no event.
    if (!data || !data->UpgradeTime()) return;
    UpgradeButton::Upgrade();
    Report("time_upgrade", data->timeLevel);
}
