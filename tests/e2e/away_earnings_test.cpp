// Earnings while away, with the wall clock injected: what a full board of
// sixteen first-level presidents (112 coins a second) is paid after an hour,
// eight hours, a day, a clock set back, and a kill between the popup and COLLECT.
#include <chrono>
#include <filesystem>
#include <functional>

#include "E2eFixture.h"
#include "content/templates/ConsentTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "model/AwayEarnings.h"
#include "platform/core/Time.h"
#include "screens/AwayPopup.h"

using namespace content::taps;

using namespace e2e;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kIncome = 112; // sixteen level-0 pieces, 7 coins each

class AwayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        now_ = std::chrono::sys_days{std::chrono::year{2027} / 1 / 2} + 9h;
        engine::Time::SetWallClock([this] { return now_; });
        GameData full;
        for (int cell = 0; cell < 16; ++cell)
            full.board->data[static_cast<size_t>(cell)]->Set(0, Square::Type::Active);
        WithStore([&] {
            PlayedBefore();
            IPlayerPrefs::Set(firstTheme_, full);
        });
        // A first run that leaves its moment behind.
        Start();
        session_->StepSeconds(0.6);
        Stop();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Time::SetWallClock(nullptr);
    }

    // Starts after `away` and plays until the popup is up (at most two seconds).
    AwayPopup* StartAfter(std::chrono::seconds away) {
        now_ += away;
        Start();
        AwayPopup* popup = nullptr;
        for (int i = 0; i < 120 && !(popup = Top<AwayPopup>()); ++i)
            session_->Step();
        return popup;
    }

    // COLLECT, right after an income tick so that none falls in between; the coins it added.
    double Collect() {
        UntilIncomeTick();
        const double before = Live()->Coin().Value();
        EXPECT_TRUE(Tap(kCollectButton, 0.1));
        return Live()->Coin().Value() - before;
    }

    std::chrono::system_clock::time_point now_;
};

TEST_F(AwayTest, TimeAwayPaysTheBoardsIncomePerSecondUpToEightHours) {
    const struct {
        std::chrono::seconds away;
        double paidSeconds;
        const char* shown;
    } cases[] = {{1h, 3600, "1 h 0 min"},
                 {2h + 14min + 5s, 8045, "2 h 14 min"},
                 {8h, 28800, "8 h 0 min"},
                 {24h, 28800, "8 h 0 min"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        AwayPopup* popup = StartAfter(c.away);
        ASSERT_NE(popup, nullptr) << "no popup";
        EXPECT_EQ(TextOf(popup->away), c.shown);
        EXPECT_EQ(TextOf(popup->amount), SecuredDouble(c.paidSeconds * kIncome).FormattedString());
        EXPECT_EQ(Collect(), c.paidSeconds * kIncome);
        session_->StepSeconds(0.5);
        EXPECT_EQ(Top<AwayPopup>(), nullptr);
        Stop();
    }
    // Under a minute away: nothing shown, nothing paid.
    EXPECT_EQ(StartAfter(59s), nullptr);
    EXPECT_FALSE(AwayEarnings::Waiting());
    Stop();
}

TEST_F(AwayTest, AClockSetBackPaysNothingAndTheNextHourAwayPaysAnHour) {
    const double coinsBefore = StoredRecord()->Coin().Value();
    EXPECT_EQ(StartAfter(-24h), nullptr);
    EXPECT_FALSE(AwayEarnings::Waiting());
    EXPECT_LT(Live()->Coin().Value(), coinsBefore + 10 * kIncome);
    Stop();
    ASSERT_NE(StartAfter(1h), nullptr);
    EXPECT_EQ(Collect(), 3600 * kIncome);
    Stop();
}

// The process stopped (or the machine slept) in the middle of a run: the frame
// after it pays the gap; the game time that ran is not paid again.
TEST_F(AwayTest, AStoppedRunIsPaidForTheGapOnly) {
    Start();
    session_->StepSeconds(0.5);
    // The frame after it steps 1/60 s of game time: 30 min are left over.
    now_ += 30min + 1s;
    session_->Step();
    session_->StepSeconds(0.5);
    auto* popup = Top<AwayPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->away), "30 min");
    EXPECT_EQ(Collect(), 1800 * kIncome);
    Stop();
    // Started again a moment later: nothing more.
    EXPECT_EQ(StartAfter(5s), nullptr);
    Stop();
}

TEST_F(AwayTest, AKillBetweenThePopupAndCollectPaysOnceOnTheNextStart) {
    ASSERT_NE(StartAfter(1h), nullptr);
    // The files as a kill would leave them now (every commit is whole in them).
    const fs::path image = dir_ / "killed";
    fs::create_directories(image);
    for (const char* suffix : {"", "-wal"})
        if (const fs::path f = dir_ / (std::string("prefs.sqlite3") + suffix); fs::exists(f))
            fs::copy_file(f, image / f.filename());
    session_.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(dir_ / (std::string("prefs.sqlite3") + suffix));
    for (const auto& f : fs::directory_iterator(image))
        fs::copy_file(f.path(), dir_ / f.path().filename());

    auto* popup = StartAfter(1min);
    ASSERT_NE(popup, nullptr) << "the amount waiting was lost";
    EXPECT_EQ(TextOf(popup->away), "1 h 1 min");
    EXPECT_EQ(Collect(), 3660 * kIncome);
    Stop();
    EXPECT_EQ(StartAfter(10s), nullptr) << "paid twice";
    Stop();
}

} // namespace

namespace {

TEST_F(AwayTest, ThePopupWaitsBehindTheConsentPanel) {
    WithStore([] { IPlayerPrefs::SetInt("PrivacyStatement", 0); });
    EXPECT_EQ(StartAfter(1h), nullptr);
    EXPECT_TRUE(AwayEarnings::Waiting());
    ASSERT_TRUE(Tap(kAcceptButton, 1.0));
    ASSERT_NE(Top<AwayPopup>(), nullptr);
    EXPECT_EQ(Collect(), 3600 * kIncome);
    Stop();
}

} // namespace

namespace {

// A moment that does not read, or lies in the future, pays nothing and is
// replaced by now, so that the next absence counts from here.
TEST_F(AwayTest, AnUnreadableOrFutureMomentPaysNothingAndIsReplaced) {
    const struct {
        const char* what;
        std::function<void()> store;
    } cases[] = {
        {"garbage", [] { IPlayerPrefs::SetString(AwayEarnings::MomentKey, "yesterday-ish"); }},
        {"an integer", [] { IPlayerPrefs::SetInt(AwayEarnings::MomentKey, 5); }},
        {"a date that does not exist",
         [] { IPlayerPrefs::SetString(AwayEarnings::MomentKey, "2026-02-30T10:00:00Z"); }},
        {"year 9999", [] { IPlayerPrefs::SetString(AwayEarnings::MomentKey, "9999-12-31T23:59:59Z"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WithStore(c.store);
        EXPECT_EQ(StartAfter(2h), nullptr);
        EXPECT_FALSE(AwayEarnings::Waiting());
        EXPECT_EQ(IPlayerPrefs::GetString(AwayEarnings::MomentKey), AwayEarnings::FormatMoment(now_));
        Stop();
    }
    ASSERT_NE(StartAfter(1h), nullptr);
    EXPECT_EQ(Collect(), 3600 * kIncome);
    Stop();
}

} // namespace
