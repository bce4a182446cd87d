#pragma once

namespace content::templates {

// Registers the daily reward calendar's frame ("DailyRewardPopup/DailyRewardPopup")
// and, as sprite assets under their ids, the rewards' pictures (from the
// picture catalog). Needs the content assets.
void RegisterDailyTemplates();

} // namespace content::templates
