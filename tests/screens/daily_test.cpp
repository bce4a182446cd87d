/*
 * Takes the daily reward popup through claiming, waiting and counting down, on a clock that the
 * tests move by hand. The fixture's clock reads the member now, so a test adds time to it and
 * steps a frame or reopens the popup to see the new state. Claims are checked from several sides:
 * the item's colour, the reward's flag, the log, the coins on the board and in the store, and the
 * coin effect. The last test needs no screen and checks how time spans are written.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "board/effects/EffectController.h"
#include "content/templates/DailyTemplates.h"
#include "content/templates/UiKit.h"
#include "map_fixture.h"
#include "model/DailyReward.h"
#include "model/DateTime.h"
#include "model/GameResource.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "screens/DailyRewardItem.h"
#include "screens/DailyRewardPopup.h"
#include "screens/DailyRewardView.h"

using namespace content::taps;

namespace maptest {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

class DailyTest : public ScreenFlowTest {
  protected:
    DailyTest() {
        // A fixed start of exactly 20000 whole days keeps the tests independent of the machine's
        // clock and of the time of day.
        now = DateTime(std::chrono::duration_cast<Ticks>(hours(24 * 20000)));
        DailyRewards::SetClock([this] { return now; });
        // The coin shower a claim sends to the counter.
        engine::Resources::RegisterTemplateBuilder(GameResource::Instance()->moneyEffect, [] {
            engine::GameObject* root = engine::GameObject::CreateTemplate("MoneyEffect");
            root->AddComponent<EffectController>();
            return root;
        });
    }
    // Counts the effects present in the active scene at this moment, not all that were ever
    // started.
    static int Showers() {
        return static_cast<int>(engine::Scene::Active().FindObjectsOfType<EffectController>().size());
    }
    // Days are indexed from 0 here, while their labels count from 1.
    DailyRewardItem* Day(int i) { return Get<DailyRewardItem>("DailyRewardItem " + std::to_string(i)); }
    static bool Today(DailyRewardItem* item) { return item->image->color() == item->TodayColor(); }
    static bool White(DailyRewardItem* item) { return item->image->color() == engine::Color(1, 1, 1, 1); }

    DateTime now;
};

TEST_F(DailyTest, TodaysRewardTakesTheAccentColourAndItsClaimPaysTheCoinsOnceWithAShower) {
    Settings::SetFirstPlay(true);
    Seed(0, {}, 100); // an empty board earns nothing meanwhile
    Launch();
    Open<DailyRewardPopup>();
    const int count = DailyRewards::Instance()->RewardCount();
    // Day 1 is tapped and checked further down, so the calendar needs at least two days.
    ASSERT_GE(count, 2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Day(i), nullptr);
        EXPECT_EQ(Day(i)->text->text(), std::to_string(i + 1)) << "days count from 1";
        EXPECT_TRUE(i == 0 ? Today(Day(i)) : White(Day(i)));
    }
    // The cast to a reference throws if day 0 does not pay coins, which ends the test at this
    // point.
    const int coins = dynamic_cast<const CoinDailyReward&>(*Day(0)->Reward()).coin;

    Tap(Nth(kDailyRewardItem, 0));
    EXPECT_EQ(Showers(), 1);
    EXPECT_TRUE(White(Day(0)));
    EXPECT_TRUE(Day(0)->Reward()->GotReward());
    EXPECT_EQ(LogCount("Got ok"), 1);
    // The seed put 100 coins on the board. The running board and the stored record are compared
    // separately, so a payment that was never saved would show.
    EXPECT_DOUBLE_EQ(Running()->Coin().Value(), 100.0 + coins);
    EXPECT_DOUBLE_EQ(Stored(0)->Coin().Value(), 100.0 + coins);

    Tap(Nth(kDailyRewardItem, 0)); // already claimed
    Tap(Nth(kDailyRewardItem, 1)); // not its day
    EXPECT_EQ(LogCount("Got ok"), 1);
    EXPECT_EQ(Showers(), 1);
    EXPECT_DOUBLE_EQ(Running()->Coin().Value(), 100.0 + coins);
    EXPECT_TRUE(White(Day(1)));
    EXPECT_FALSE(Day(1)->Reward()->GotReward());

    // The next day, the next reward.
    now += hours(24);
    // The old popup is dismissed and given a frame to go before a new one is opened for the new
    // day.
    stack->DismissAllFrames();
    Frames(1);
    Open<DailyRewardPopup>();
    EXPECT_TRUE(White(Day(0)));
    EXPECT_TRUE(Today(Day(1)));
}

TEST_F(DailyTest, WithNothingPlayedYetTheRewardWaits) {
    Launch(); // a first start: no board, no saved progress
    ASSERT_EQ(Board(), nullptr);
    Open<DailyRewardPopup>();
    Tap(Nth(kDailyRewardItem, 0));
    // There is no board to receive coins, so the tap must leave the reward unclaimed and its day
    // still marked.
    EXPECT_TRUE(Today(Day(0)));
    EXPECT_FALSE(Day(0)->Reward()->GotReward());
    EXPECT_EQ(LogCount("Got ok"), 0);
}

TEST_F(DailyTest, TheCountdownRunsToTheNextDay) {
    Settings::SetFirstPlay(true);
    Launch();
    Open<DailyRewardPopup>(); // the calendar's first use: day 0 starts now
    now += milliseconds(1500);
    Frames(1);
    // After 1.5 seconds 23:59:58.5 remain, and the half second is dropped, not rounded up.
    EXPECT_EQ(TextOf("Time"), "23:59:58"); // whole seconds
    // Together with the earlier 1.5 seconds this makes exactly 24 hours, the first moment of day
    // 1.
    now += hours(23) + minutes(59) + seconds(58) + milliseconds(500);
    Frames(1);
    EXPECT_EQ(TextOf("Time"), "1.00:00:00"); // day 1 has begun: a whole day to the next
}

TEST(DailyRewardViewFormat, SpansReadInTheConstantForm) {
    // Days come first with a dot, and a fraction appears as seven digits only when it is not zero:
    // 26 hours, 3 minutes and 4.5 seconds split into 1 day, 02:03:04 and .5000000. A negative span
    // has one sign in front of the whole, so minus 49 hours reads -2.01:00:00.
    const struct {
        Ticks span;
        const char* text;
    } cases[] = {
        {Ticks(0), "00:00:00"},
        {std::chrono::duration_cast<Ticks>(minutes(1)), "00:01:00"},
        {std::chrono::duration_cast<Ticks>(hours(23) + minutes(59) + seconds(59)), "23:59:59"},
        {Ticks(1), "00:00:00.0000001"},
        {std::chrono::duration_cast<Ticks>(hours(26) + minutes(3) + milliseconds(4500)),
         "1.02:03:04.5000000"},
        {std::chrono::duration_cast<Ticks>(-seconds(90)), "-00:01:30"},
        {std::chrono::duration_cast<Ticks>(-hours(49)), "-2.01:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyRewardView::FormatTimeSpan(c.span), c.text) << c.text;
}

} // namespace
} // namespace maptest
