#include "model/DailyRewards.h"

#include <fmt/format.h>

#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "model/ModelAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/storage/PrefsStore.h"

namespace {

constexpr Ticks kHour = std::chrono::duration_cast<Ticks>(std::chrono::hours(1));
constexpr Ticks kDay = std::chrono::duration_cast<Ticks>(std::chrono::hours(24));

// The calendar's own clock of this run, when one is set.
struct CalendarClock {
    std::function<DateTime()> now;
};
std::function<DateTime()>& Clock() {
    return GameServices::Current().Get<CalendarClock>().now;
}

} // namespace

// ---- DailyReward

bool DailyReward::GotReward() const {
    return IPlayerPrefs::GetInt(Key(), 0) == 1;
}

void DailyReward::SetGotReward(bool value) {
    IPlayerPrefs::SetInt(Key(), value ? 1 : 0);
}

bool DailyReward::Active() const {
    if (GotReward()) return false;
    return dailyRewards_ && dailyRewards_->DayOffset() == index_;
}

void DailyReward::Initialize(DailyRewards* dailyRewards, int index) {
    dailyRewards_ = dailyRewards;
    index_ = index;
}

void DailyReward::Get() {
    if (!Active()) return;
    // The flag is stored before the reward is granted, so a nested or repeated Get finds it
    // inactive and grants nothing more.
    SetGotReward(true);
    GetReward();
}

void DailyReward::Reset() {
    IPlayerPrefs::DeleteKey(Key());
}

void CoinDailyReward::GetReward() {
    engine::Log::Info("Got ok");
}

// ---- DailyRewards

std::shared_ptr<DailyRewards> DailyRewards::Instance() {
    ModelAssets::EnsureRegistered();
    auto calendar = engine::Resources::LoadAsset<DailyRewards>(RESOURCE);
    if (calendar && !calendar->initialized_) {
        // Set before the call, so a nested Instance that gets this same object does not initialise
        // it again.
        calendar->initialized_ = true;
        calendar->Initialize();
    }
    return calendar;
}

void DailyRewards::SetClock(std::function<DateTime()> clock) {
    Clock() = std::move(clock);
}

DateTime DailyRewards::Now() {
    if (Clock()) return Clock()();
    // The engine's wall clock, so that a clock injected there moves the calendar too.
    return std::chrono::time_point_cast<Ticks>(engine::Time::WallNow());
}

DateTime DailyRewards::FirstDay() const {
    const engine::PrefValue* stored = IPlayerPrefs::Store().Find(FIRST_DAY);
    const auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
    if (!stored) return Now();
    if (text && text->empty()) {
        // Left as it is, it would read as now for good: the calendar would never leave day 0.
        engine::Log::Error("The daily reward start is empty; a new calendar cycle starts now");
    } else if (text) {
        const auto moment = ParseRoundTrip(*text);
        // A start set by a clock far ahead would withhold every reward until that day.
        if (moment && *moment <= Now() + kDay) return *moment;
        engine::Log::Error("The daily reward start \"" + *text +
                           (moment ? "\" lies more than a day in the future" : "\" cannot be read") +
                           "; a new calendar cycle starts now");
    } else {
        // A number where the text belongs: never rewritten, it would hold the calendar at day 0 for good.
        engine::Log::Error(
            fmt::format("The daily reward start is stored as a number ({}), not as a date; a new calendar "
                        "cycle starts now",
                        std::visit([](const auto& value) { return fmt::format("{}", value); }, *stored)));
    }
    Reset();
    const DateTime now = Now();
    SetFirstDay(now);
    return now;
}

void DailyRewards::SetFirstDay(DateTime moment) const {
    IPlayerPrefs::SetString(FIRST_DAY, FormatRoundTrip(moment));
}

int DailyRewards::DayOffset() const {
    const Ticks span = Now() - FirstDay();
    // 49.5 hours give 49, then day 2. A clock 5 hours before the start gives -5, and -5 / 24 is
    // still day 0.
    const auto hours = span / kHour; // truncates toward zero
    return static_cast<int>(hours / 24);
}

Ticks DailyRewards::TimeOffset() const {
    const DateTime first = FirstDay();
    const Ticks span = Now() - first;
    const auto dayIndex = span / kHour / 24;
    // At 49.5 hours dayIndex is 2, so 1.5 hours of the day are used and 22.5 remain.
    return kDay - (span - dayIndex * kDay);
}

void DailyRewards::Initialize() {
    // A start already stored is kept; writing it at each launch would hold the calendar at day 0.
    if (!IPlayerPrefs::HasKey(FIRST_DAY)) SetFirstDay(Now());
    // A reward's index is its place in the list and also names its stored flag, so reordering the
    // list changes which flag a reward reads.
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        dailyRewards[i]->Initialize(this, static_cast<int>(i));
    if (DayOffset() >= RewardCount() - 1) Reset();
}

void DailyRewards::Reset() const {
    IPlayerPrefs::DeleteKey(FIRST_DAY);
    for (const auto& reward : dailyRewards)
        reward->Reset();
}
