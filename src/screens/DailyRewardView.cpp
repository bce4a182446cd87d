/*
 * Feeds the calendar's rewards to the list and keeps the countdown text current. Update cuts the
 * remaining time to whole seconds before formatting it.
 */
#include "screens/DailyRewardView.h"

#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "model/DailyRewards.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

std::optional<std::vector<std::any>> DailyRewardView::GetData() {
    std::shared_ptr<DailyRewards> calendar = DailyRewards::Instance();
    // No calendar gives nullopt, which differs from a calendar with an empty list.
    if (!calendar) return std::nullopt;
    std::vector<std::any> data;
    for (const std::shared_ptr<DailyReward>& reward : calendar->dailyRewards)
        data.emplace_back(reward);
    return data;
}

// Days appear only from one day up and the seven-digit fraction only when it is not zero: 93,784
// seconds give "1.02:03:04", and half a second more adds ".5000000".
std::string DailyRewardView::FormatTimeSpan(Ticks span) {
    const bool negative = span.count() < 0;
    // Ticks are 64-bit: the magnitude of the most negative span still fits unsigned.
    std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(span.count()) : static_cast<std::uint64_t>(span.count());
    constexpr std::uint64_t perSecond = 10'000'000;
    const std::uint64_t fraction = ticks % perSecond;
    std::uint64_t seconds = ticks / perSecond;
    const std::uint64_t days = seconds / 86'400;
    seconds %= 86'400;

    std::string out = negative ? "-" : "";
    if (days > 0) out += fmt::format("{0}.", days);
    out += fmt::format("{0:02}:{1:02}:{2:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction != 0) out += fmt::format(".{0:07}", fraction);
    return out;
}

Ticks DailyRewardView::WholeSeconds(Ticks span) {
    constexpr Ticks::rep perSecond = 10'000'000;
    // Integer division cuts toward zero: -15,000,000 ticks become -10,000,000, shown as
    // "-00:00:01", and anything under a second either way becomes zero without a sign.
    return Ticks(span.count() / perSecond * perSecond);
}

void DailyRewardView::Update() {
    if (!text) {
        // Keyed by instance, since this branch is reached on every update while the text is unset.
        engine::Log::ErrorOnce(GetInstanceID(),
                               fmt::format("The daily reward view on {0} has no countdown text: "
                                           "the time to the next reward is not shown",
                                           gameObject()->name()));
        return;
    }
    if (std::shared_ptr<DailyRewards> calendar = DailyRewards::Instance())
        text->SetText(FormatTimeSpan(WholeSeconds(calendar->TimeOffset())));
}
