/*
 * Applies an income upgrade to the running data and prices it from the same stored income level
 * that is displayed.
 */
#include "screens/IncomeUpgradeButton.h"

#include "model/GameData.h"
#include "model/Logic.h"

int IncomeUpgradeButton::StoredLevel(const ::GameData& data) const {
    return data.incomeLevel;
}

SecuredDouble IncomeUpgradeButton::Price(const ::GameData& data) const {
    return Logic::GetCostIncome(data.incomeLevel);
}

void IncomeUpgradeButton::Upgrade() {
    const auto data = GameData();
    // A refused upgrade ends here, so neither the shared upgrade step nor the report runs for it.
    if (!data || !data->UpgradeIncome()) return;
    UpgradeButton::Upgrade();
    Report("income_upgrade", data->incomeLevel);
}
