/*
 * Counts, bounds and totals the player's lifetime figures. Counting stops at the same ceilings
 * Sanitize applies to a record read back, and coin sums pass through the same Amount filter in
 * both places. Revealed counts are matched to nations by position in the theme list, so null
 * nations keep their index.
 */
#include "model/PlayerStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "model/GameData.h"
#include "model/RecordCheck.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"

namespace {

// Coins as counted: not a number or negative reads as 0, more than the largest
// finite amount (counting held there) as that amount.
double Amount(double v) {
    // NaN needs its own test: it compares false with 0 and would pass through std::min unchanged.
    if (std::isnan(v) || v <= 0) return 0.0;
    return std::min(v, std::numeric_limits<double>::max());
}

template <class N> N Held(N v, N most) {
    return std::clamp<N>(v, 0, most);
}

} // namespace

void PlayerStatistics::Sanitize(const ThemeResource* themes) {
    if (std::isnan(playSeconds) || playSeconds < 0) playSeconds = 0;
    playSeconds = std::min(playSeconds, kMostSeconds);
    merges = Held(merges, kMostCounted);
    for (std::size_t i = 0; i < revealed.size(); ++i) {
        // Without a nation to measure against, only negative counts are corrected; entries beyond
        // the theme list are kept.
        int most = std::numeric_limits<int>::max();
        if (themes && i < themes->Themes().size() && themes->Themes()[i])
            most = static_cast<int>(themes->Themes()[i]->sprites.size());
        revealed[i] = Held(revealed[i], most);
    }
    highestLevel = Held(highestLevel, MaxPlayerLevel());
    coinsEarned = SecuredDouble(Amount(coinsEarned.Value()));
    coinsEarnedAway = SecuredDouble(Amount(coinsEarnedAway.Value()));
    upgradesBought = Held(upgradesBought, kMostCounted);
    // kMostCounted does not fit a 32-bit int, so the bound is lowered to the int maximum before
    // the cast.
    daysPlayed = Held(daysPlayed, static_cast<int>(std::min<std::int64_t>(kMostCounted, std::numeric_limits<int>::max())));
}

void PlayerStatistics::CountOne(std::int64_t& count) {
    if (count < kMostCounted) ++count;
}

void PlayerStatistics::CountOne(int& count) {
    if (count < std::numeric_limits<int>::max() && count < kMostCounted) ++count;
}

SecuredDouble PlayerStatistics::Added(const SecuredDouble& sum, double amount) {
    return SecuredDouble(Amount(sum.Value() + amount));
}

PlayerStatistics PlayerStatistics::FromSavedProgress(const ThemeResource& themes) {
    PlayerStatistics s;
    const auto& list = themes.Themes();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (!list[static_cast<std::size_t>(i)]) continue;
        const auto saved = list[static_cast<std::size_t>(i)]->GameData();
        if (!saved) continue;
        // Turns a 0-based maximum into a count: a ValueMax() of 4 records 5 revealed.
        s.Reveal(i, saved->ValueMax() + 1);
        s.highestLevel = std::max(s.highestLevel, saved->level);
    }
    return s;
}

void PlayerStatistics::Reveal(int theme, int count) {
    // Keeps the resize below to at most 4097 entries. Theme 3 on an empty list makes four, the
    // first three at 0.
    if (theme < 0 || theme > 4096) return;
    if (static_cast<int>(revealed.size()) <= theme) revealed.resize(static_cast<std::size_t>(theme) + 1, 0);
    int& r = revealed[static_cast<std::size_t>(theme)];
    r = std::max(r, count);
}

void PlayerStatistics::PlayOn(const std::string& day) {
    if (day.empty() || day == lastDay) return;
    lastDay = day;
    CountOne(daysPlayed);
}

int PlayerStatistics::PresidentsRevealed() const {
    // Summed in a wider type because the int counts could overflow together.
    long long sum = 0;
    for (int r : revealed)
        sum += r;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int PlayerStatistics::NationsCompleted(const ThemeResource& themes) const {
    int done = 0;
    const auto& list = themes.Themes();
    // A nation without sprites is never complete, and one past the end of revealed counts as
    // unfinished.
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
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    // Both bounds must come before the cast: converting NaN or a value beyond long long is
    // undefined.
    const auto total = static_cast<long long>(std::min(seconds, PlayerStatistics::kMostSeconds));
    // 3900 gives h = 1 and m = 5, so "1 h 05 min"; 725 gives "12 min", its 5 seconds dropped.
    const long long h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    if (h > 0) return fmt::format("{} h {:02} min", h, m);
    if (m > 0) return fmt::format("{} min", m);
    return fmt::format("{} s", s);
}
