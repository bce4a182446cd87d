#pragma once

namespace content::templates {

// Registers the daily reward calendar's frame ("DailyRewardPopup/DailyRewardPopup")
// and, as sprite assets under their ids, the rewards' pictures (from the
// picture catalog). Needs the content assets.
void RegisterDailyTemplates();

} // namespace content::templates

// The calendar's days, by the name scripts and tests tap with an index
// ("DailyRewardItem 0"; listed in the README).
namespace content::taps {
inline constexpr const char* kDailyRewardItem = "DailyRewardItem";
} // namespace content::taps
