#include "model/PlayerStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"

namespace {

double Amount(double v) {
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

} // namespace

void PlayerStatistics::Sanitize() {
    if (!std::isfinite(playSeconds) || playSeconds < 0) playSeconds = 0;
    merges = std::max<std::int64_t>(merges, 0);
    for (int& r : revealed)
        r = std::max(r, 0);
    highestLevel = std::max(highestLevel, 0);
    coinsEarned = SecuredDouble(Amount(coinsEarned.Value()));
    coinsEarnedAway = SecuredDouble(Amount(coinsEarnedAway.Value()));
    upgradesBought = std::max<std::int64_t>(upgradesBought, 0);
    daysPlayed = std::max(daysPlayed, 0);
}

PlayerStatistics PlayerStatistics::FromSavedProgress(const ThemeResource& themes) {
    PlayerStatistics s;
    const auto& list = themes.Themes();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (!list[static_cast<std::size_t>(i)]) continue;
        const auto saved = list[static_cast<std::size_t>(i)]->GameData();
        if (!saved) continue;
        s.Reveal(i, saved->ValueMax() + 1);
        s.highestLevel = std::max(s.highestLevel, saved->level);
    }
    return s;
}

void PlayerStatistics::Reveal(int theme, int count) {
    if (theme < 0 || theme > 4096) return;
    if (static_cast<int>(revealed.size()) <= theme) revealed.resize(static_cast<std::size_t>(theme) + 1, 0);
    int& r = revealed[static_cast<std::size_t>(theme)];
    r = std::max(r, count);
}

void PlayerStatistics::PlayOn(const std::string& day) {
    if (day.empty() || day == lastDay) return;
    lastDay = day;
    ++daysPlayed;
}

int PlayerStatistics::PresidentsRevealed() const {
    long long sum = 0;
    for (int r : revealed)
        sum += r;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int PlayerStatistics::NationsCompleted(const ThemeResource& themes) const {
    int done = 0;
    const auto& list = themes.Themes();
    for (std::size_t i = 0; i < list.size() && i < revealed.size(); ++i)
        if (list[i] && !list[i]->sprites.empty() && revealed[i] >= static_cast<int>(list[i]->sprites.size())) ++done;
    return done;
}

int PlayerStatistics::PresidentsInAll(const ThemeResource& themes) {
    int all = 0;
    for (const auto& t : themes.Themes())
        if (t) all += static_cast<int>(t->sprites.size());
    return all;
}

std::string PlayTimeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto total = static_cast<long long>(seconds);
    const long long h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    if (h > 0) return fmt::format("{} h {:02} min", h, m);
    if (m > 0) return fmt::format("{} min", m);
    return fmt::format("{} s", s);
}
