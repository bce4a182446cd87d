/*
 * Turns the player's statistics into the texts of the popup's rows. Start takes the current
 * figures, Values formats them, and each text goes to the label at the same index, so captions,
 * texts and labels must keep one order.
 */
#include "screens/StatisticsPopup.h"

#include <fmt/format.h>

#include "foundation/NumberFormat.h"
#include "model/PlayerStatistics.h"
#include "model/ThemeResource.h"
#include "screens/StatisticsTracker.h"

namespace {

std::string Count(double n) {
    return number_format::Format(n, "N0", NumberFormatInfo::Current());
}

} // namespace

const std::vector<std::string>& StatisticsPopup::Captions() {
    static const std::vector<std::string> captions = {
        "Play time",    "Merges",       "Presidents revealed", "Nations completed",       "Highest level",
        "Coins earned", "Earned while away", "Upgrades bought", "Days played",
    };
    return captions;
}

std::vector<std::string> StatisticsPopup::Values(const PlayerStatistics& s, const ThemeResource* themes) {
    // Without themes the totals are 0, so a player with 12 presidents revealed reads "12 of 0".
    const int all = themes ? PlayerStatistics::PresidentsInAll(*themes) : 0;
    const int nations = themes ? themes->ThemeCount() : 0;
    // A new figure needs its entry here and in Captions() at the same position.
    return {
        PlayTimeText(s.playSeconds),
        Count(static_cast<double>(s.merges)),
        fmt::format("{} of {}", s.PresidentsRevealed(), all),
        fmt::format("{} of {}", themes ? s.NationsCompleted(*themes) : 0, nations),
        fmt::format("Level {}", s.highestLevel + 1),
        s.coinsEarned.FormattedString(),
        s.coinsEarnedAway.FormattedString(),
        Count(static_cast<double>(s.upgradesBought)),
        Count(static_cast<double>(s.daysPlayed)),
    };
}

void StatisticsPopup::Start() {
    const auto themes = ThemeResource::Instance();
    const std::vector<std::string> texts = Values(StatisticsTracker::Current(), themes.get());
    // Stops at the shorter list, so a template with fewer or more labels than texts stays within
    // bounds; unset labels are skipped.
    for (std::size_t i = 0; i < values.size() && i < texts.size(); ++i)
        if (values[i]) values[i]->SetText(texts[i]);
}
