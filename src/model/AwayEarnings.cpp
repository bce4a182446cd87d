/*
 * Turns time away into coins that wait in the preference store until collected.
 * CreditSinceLastMoment and CreditGap both go through Credit, which adds to the stored pending
 * amount and then moves the stored moment forward, so the same seconds are not credited twice.
 * Waiting filters what is read back, and both Credit and Collect rely on it. The functions keep no
 * state of their own beyond the two preference keys.
 */
#include "model/AwayEarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "foundation/IPlayerPrefs.h"
#include "foundation/SecuredDouble.h"
#include "model/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Json.h"

namespace AwayEarnings {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Adds `whole` seconds at the board's income to what waits, and stores now with it.
double Credit(const GameData& board, double away) {
    // Written as a negated test so that NaN is refused too. The stored moment stays untouched
    // here.
    if (!(away >= kMinimumSeconds)) return 0;
    // 90.9 seconds count as 90, and 30000 are cut to 28800.
    const double whole = std::floor(std::min(away, kCapSeconds));
    const double amount = board.BonusAll().Value() * whole;
    if (!std::isfinite(amount) || amount < 0) {
        engine::Log::Warning(fmt::format("Earnings while away not credited: the income reads {}", amount));
        StoreMoment();
        return 0;
    }
    // Earlier uncollected credits are kept and added to, so the pending seconds can exceed the cap
    // for one absence.
    Pending pending = Waiting().value_or(Pending{});
    pending.coin += amount;
    pending.seconds += whole;
    // If the sum overflows, only the newest credit is kept.
    if (!std::isfinite(pending.coin)) pending.coin = amount;
    IPlayerPrefs::Set(PendingKey, pending);
    StoreMoment();
    return whole;
}

} // namespace

std::string FormatMoment(system_clock::time_point moment) {
    const std::time_t t = system_clock::to_time_t(moment);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::optional<Moment> ParseMoment(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    // %n is not counted among the six conversions; n reaches 20 only if the final Z matched as
    // well.
    if (text.size() != 20 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 || n != 20)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y),
                                           std::chrono::month(static_cast<unsigned>(mo)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    // %2d also accepts a sign, so "-1" must be refused here; date.ok() refuses days such as 30
    // February.
    if (y < 1 || y > 9999 || !date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(h) + std::chrono::minutes(mi) + seconds(s);
}

std::string FormatDuration(double secondsAway) {
    if (!std::isfinite(secondsAway)) secondsAway = 0;
    // Clamping comes before the cast, which is undefined for values out of range. 8040 seconds
    // give 134 minutes, shown as "2 h 14 min".
    const long long minutes = static_cast<long long>(std::clamp(secondsAway, 0.0, 1e9)) / 60;
    if (minutes < 60) return fmt::format("{} min", std::max(1LL, minutes));
    return fmt::format("{} h {} min", minutes / 60, minutes % 60);
}

void StoreMoment() {
    IPlayerPrefs::SetString(MomentKey, FormatMoment(engine::Time::WallNow()));
}

double CreditSinceLastMoment(const GameData& board) {
    if (!IPlayerPrefs::HasKey(MomentKey)) {
        StoreMoment();
        return 0;
    }
    const std::string text = IPlayerPrefs::GetString(MomentKey, "");
    const std::optional<Moment> last = ParseMoment(text);
    const Moment now = std::chrono::time_point_cast<seconds>(engine::Time::WallNow());
    if (!last) {
        engine::Log::Warning(fmt::format("The time of the last save \"{}\" does not read; nothing is "
                                         "credited for the time away",
                                         text));
        StoreMoment();
        return 0;
    }
    // A moment up to one second ahead passes, and then earns nothing because it is under the
    // minimum.
    if (*last > now + seconds(1)) {
        engine::Log::Warning(
            fmt::format("The last save ({}) is later than the clock ({}); nothing is credited "
                        "for the time away",
                        text, FormatMoment(now)));
        StoreMoment();
        return 0;
    }
    const double away = std::chrono::duration<double>(now - *last).count();
    if (Credit(board, away) > 0) return std::floor(std::min(away, kCapSeconds));
    // Credit returns 0 for a short absence without storing, so the moment is renewed here.
    StoreMoment();
    return 0;
}

double CreditGap(const GameData& board, double gapSeconds) {
    return Credit(board, gapSeconds);
}

std::optional<Pending> Waiting() {
    try {
        auto pending = IPlayerPrefs::Get<Pending>(PendingKey);
        if (!pending) return std::nullopt;
        if (!std::isfinite(pending->coin) || pending->coin <= 0) return std::nullopt;
        // Bad seconds are zeroed while the coins stay collectable.
        if (!std::isfinite(pending->seconds) || pending->seconds < 0) pending->seconds = 0;
        return *pending;
    } catch (const engine::JsonError& e) {
        engine::Log::Warning(
            fmt::format("The earnings while away do not read ({}); they are dropped", e.what()));
        // Deleting the entry keeps later calls from failing on it again.
        IPlayerPrefs::DeleteKey(PendingKey);
        return std::nullopt;
    }
}

double Collect(GameData& running, const std::string& dataName) {
    // Must be read before the key is deleted.
    const std::optional<Pending> pending = Waiting();
    IPlayerPrefs::DeleteKey(PendingKey);
    if (!pending) return 0;
    running.AddCoin(SecuredDouble(pending->coin));
    IPlayerPrefs::Set(dataName, running);
    StoreMoment();
    // Comes last, so the paid record, the cleared key and the new moment are committed together.
    IPlayerPrefs::CommitPending();
    return pending->coin;
}

} // namespace AwayEarnings
