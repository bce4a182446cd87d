#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "model/DailyRewards.h"
#include "model/DateTime.h"
#include "model/ModelTestUtil.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"

namespace {

using namespace std::chrono;

// The local zone is fixed at +03:00; `now` is the clock the calendar reads.
class DailyRewardsTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC-3", 1);
        tzset();
        DailyRewards::SetClock([this] { return now; });
    }
    void TearDown() override {
        savedTz_.empty() ? unsetenv("TZ") : setenv("TZ", savedTz_.c_str(), 1);
        tzset();
        ModelTest::TearDown();
    }

    // A local (+03:00) wall time.
    static DateTime Local(int y, unsigned mo, unsigned d, int h, int mi = 0) {
        return time_point_cast<Ticks>(sys_days(year(y) / mo / d) + hours(h - 3) + minutes(mi));
    }
    std::shared_ptr<DailyRewards> Calendar() { return DailyRewards::Instance(); }
    // Drops the loaded calendar so that the next use loads (and initialises) it again.
    void Reload() { engine::Resources::UnloadAsset(DailyRewards::RESOURCE); }

    DateTime now = Local(2024, 3, 5, 10);

  private:
    std::string savedTz_;
};

TEST_F(DailyRewardsTest, RoundTripTextHasSevenFractionDigitsAndTheLocalOffset) {
    const DateTime t = Local(2024, 3, 5, 10) + Ticks(1234567);
    EXPECT_EQ(FormatRoundTrip(t), "2024-03-05T10:00:00.1234567+03:00");
    EXPECT_EQ(ParseRoundTrip("2024-03-05T10:00:00.1234567+03:00"), t);
    EXPECT_EQ(ParseRoundTrip("2024-03-05T07:00:00.1234567Z"), t);
    EXPECT_EQ(ParseRoundTrip("2024-03-05T10:00:00.1234567"), t);
    EXPECT_EQ(ParseRoundTrip("2024-03-05T02:30:00.1234567-04:30"), t);
    for (const char* bad :
         {"", "2024-03-05", "2024-03-05T10:00:00+03:00", "2024-02-30T10:00:00.0000000+03:00",
          "2024-03-05T24:00:00.0000000+03:00", "2024-03-05T10:00:00.0000000+0300",
          "2024-03-05T10:00:00.000000+03:00", "05/03/2024 10:00:00"})
        EXPECT_EQ(ParseRoundTrip(bad), std::nullopt) << bad;
}

TEST_F(DailyRewardsTest, FirstUseStartsTheCalendar) {
    auto calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->RewardCount(), 7);
    EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), "2024-03-05T10:00:00.0000000+03:00");
    EXPECT_EQ(calendar->DayOffset(), 0);
    EXPECT_TRUE(calendar->dailyRewards[0]->Active());
    EXPECT_FALSE(calendar->dailyRewards[1]->Active());
    EXPECT_EQ(calendar->dailyRewards[3]->Index(), 3);
    EXPECT_EQ(calendar->dailyRewards[3]->Description(), "Day 4");
}

TEST_F(DailyRewardsTest, DaysBeginEvery24HoursAfterTheFirstDay) {
    auto calendar = Calendar();
    struct Case {
        DateTime at;
        int day;
        Ticks left;
    };
    const Case cases[] = {
        {Local(2024, 3, 6, 9, 59), 0, duration_cast<Ticks>(minutes(1))},
        {Local(2024, 3, 6, 10), 1, duration_cast<Ticks>(hours(24))},
        {Local(2024, 3, 7, 9, 59), 1, duration_cast<Ticks>(minutes(1))},
        {Local(2024, 3, 7, 10), 2, duration_cast<Ticks>(hours(24))},
        {Local(2024, 3, 5, 10) - Ticks(1), 0,
         duration_cast<Ticks>(hours(24)) + Ticks(1)},                 // clock just behind the first day
        {Local(2024, 3, 4, 10), -1, duration_cast<Ticks>(hours(24))}, // a day back
    };
    for (const Case& c : cases) {
        now = c.at;
        EXPECT_EQ(calendar->DayOffset(), c.day) << FormatRoundTrip(c.at);
        EXPECT_EQ(calendar->TimeOffset(), c.left) << FormatRoundTrip(c.at);
    }
    now = Local(2024, 3, 4, 10);
    EXPECT_FALSE(calendar->dailyRewards[0]->Active());
}

TEST_F(DailyRewardsTest, ClaimingOnceAndTheCycleReset) {
    auto calendar = Calendar();
    engine::LogCapture log;
    calendar->dailyRewards[0]->Get();
    calendar->dailyRewards[0]->Get();
    calendar->dailyRewards[1]->Get(); // not its day
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("Got ok", engine::LogLevel::Info));
    EXPECT_EQ(IPlayerPrefs::GetInt("DAILY_REWARD0"), 1);
    EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD1"));
    EXPECT_FALSE(calendar->dailyRewards[0]->Active());

    // Five days on: no reset yet at the next load.
    now = Local(2024, 3, 10, 10);
    Reload();
    calendar = Calendar();
    EXPECT_EQ(calendar->DayOffset(), 5);
    EXPECT_TRUE(calendar->dailyRewards[0]->GotReward());

    // Six days on (the day of the last reward): the load starts a new cycle.
    now = Local(2024, 3, 11, 10);
    Reload();
    calendar = Calendar();
    EXPECT_FALSE(IPlayerPrefs::HasKey(DailyRewards::FIRST_DAY));
    EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD0"));
    EXPECT_EQ(calendar->DayOffset(), 0);
    EXPECT_TRUE(calendar->dailyRewards[0]->Active());
    // Until the next load the first day reads as now: always a full day left.
    now += hours(30);
    EXPECT_EQ(calendar->TimeOffset(), duration_cast<Ticks>(hours(24)));
    EXPECT_EQ(calendar->DayOffset(), 0);
    Reload();
    Calendar();
    EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), FormatRoundTrip(now));
}

TEST_F(DailyRewardsTest, UnreadableFirstDayStartsANewCycleFromNow) {
    IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, "5 March, ten o'clock");
    IPlayerPrefs::SetInt("DAILY_REWARD2", 1);
    engine::LogCapture log;
    auto calendar = Calendar();
    EXPECT_TRUE(log.Contains("The daily reward start \"5 March, ten o'clock\" cannot be read; a new calendar "
                             "cycle starts now",
                             engine::LogLevel::Error));
    EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), "2024-03-05T10:00:00.0000000+03:00");
    EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD2"));
    now += hours(25);
    EXPECT_EQ(calendar->DayOffset(), 1);
}

// The reader takes only what the writer can give back: years 0001 to 9999 once in local (+03:00) time.
TEST_F(DailyRewardsTest, RoundTripTextOutsideTheWritersYearsIsRefused) {
    struct Case {
        const char* text;
        const char* written; // null: refused
    };
    const Case cases[] = {
        {"0000-06-01T00:00:00.0000000Z", nullptr},
        {"0000-12-31T23:00:00.0000000-14:00",
         nullptr}, // year 0001 in local time, but not a year the writer writes
        {"0001-01-01T02:00:00.0000000+14:00", nullptr}, // 0000-12-31 in local time
        {"0001-01-01T00:00:00.0000000Z", "0001-01-01T03:00:00.0000000+03:00"},
        {"0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00.0000000+03:00"},
        {"9999-12-31T23:59:59.9999999Z", nullptr}, // 10000-01-01 in local time
        {"9999-12-31T20:59:59.9999999Z", "9999-12-31T23:59:59.9999999+03:00"},
        {"9999-12-31T23:59:59.9999999-14:00", nullptr},
        {"9999-12-31T23:59:59.9999999+03:00", "9999-12-31T23:59:59.9999999+03:00"},
    };
    for (const auto& c : cases) {
        const auto moment = ParseRoundTrip(c.text);
        if (!c.written) {
            EXPECT_EQ(moment, std::nullopt) << c.text << " read as " << FormatRoundTrip(*moment);
            continue;
        }
        ASSERT_TRUE(moment) << c.text;
        EXPECT_EQ(FormatRoundTrip(*moment), c.written);
        EXPECT_EQ(ParseRoundTrip(FormatRoundTrip(*moment)), moment) << c.text;
    }
}

// A stored start of the wrong kind, or one the writer could not have written,
// is reported once and replaced by a new cycle from now in the proper form;
// left as it was, a number would hold the calendar at day 0 for good.
// A clock a little ahead (within a day) keeps its start: the first day is still to come.
TEST_F(DailyRewardsTest, AFirstDayUpToADayAheadIsKept) {
    now = Local(2024, 3, 5, 10);
    IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, "2024-03-05T22:00:00.0000000+03:00");
    engine::LogCapture log;
    Reload();
    auto calendar = Calendar();
    EXPECT_EQ(calendar->DayOffset(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), "2024-03-05T22:00:00.0000000+03:00");
}

TEST_F(DailyRewardsTest, FirstDayOfTheWrongKindOrOutOfRangeStartsANewCycleOnce) {
    struct Case {
        engine::PrefValue stored;
        const char* message;
    };
    const Case cases[] = {
        {std::int64_t{0}, "The daily reward start is stored as a number (0), not as a date"},
        {std::int64_t{5}, "The daily reward start is stored as a number (5), not as a date"},
        {2.5, "The daily reward start is stored as a number (2.5), not as a date"},
        {std::string("0000-03-05T10:00:00.0000000+03:00"),
         "The daily reward start \"0000-03-05T10:00:00.0000000+03:00\" cannot be read"},
        {std::string("9999-12-31T23:59:59.9999999Z"),
         "The daily reward start \"9999-12-31T23:59:59.9999999Z\" cannot be read"},
        {std::string(""), "The daily reward start is empty"},
        {std::string("9999-12-31T23:59:59.9999999+03:00"),
         "The daily reward start \"9999-12-31T23:59:59.9999999+03:00\" lies more than a day in the future"},
        {std::string("2024-03-06T10:00:00.0000001+03:00"),
         "The daily reward start \"2024-03-06T10:00:00.0000001+03:00\" lies more than a day in the future"},
    };
    for (const auto& c : cases) {
        now = Local(2024, 3, 5, 10);
        IPlayerPrefs::DeleteAll();
        IPlayerPrefs::Store().Set(DailyRewards::FIRST_DAY, c.stored);
        IPlayerPrefs::SetInt("DAILY_REWARD2", 1);
        Reload();
        engine::LogCapture log;
        auto calendar = Calendar();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.message;
        EXPECT_TRUE(log.Contains(std::string(c.message) + "; a new calendar cycle starts now",
                                 engine::LogLevel::Error));
        EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), "2024-03-05T10:00:00.0000000+03:00");
        EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD2"));
        // The calendar moves on from there, at this load and the next, with nothing more to report.
        now += hours(25);
        EXPECT_EQ(calendar->DayOffset(), 1);
        Reload();
        EXPECT_EQ(Calendar()->DayOffset(), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}

TEST_F(DailyRewardsTest, MissingAssetIsNullAndTriedAgain) {
    engine::Resources::Clear();
    int loads = 0;
    engine::Resources::RegisterAssetLoader<DailyRewards>(DailyRewards::RESOURCE,
                                                         [&]() -> std::shared_ptr<DailyRewards> {
                                                             ++loads;
                                                             return nullptr;
                                                         });
    EXPECT_EQ(DailyRewards::Instance(), nullptr);
    EXPECT_EQ(DailyRewards::Instance(), nullptr);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(IPlayerPrefs::HasKey(DailyRewards::FIRST_DAY));
}

} // namespace
