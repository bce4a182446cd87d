/*
 * Runs the whole game to check that the player's options act at once and survive a restart, and
 * that the statistics follow play without wrapping a figure. A test seeds the store inside
 * WithStore, starts the game, steps it through timed taps and drags, and reads the result from the
 * screen, the options or the statistics. Seeding comes before Start because the game picks up its
 * records while starting, and Stop comes before the store is opened again. Runs within one test
 * share a data folder, so one reads what another saved unless the folder is emptied between them.
 */
#include <cmath>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "E2eFixture.h"
#include "board/effects/TransferEffect.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/UiKit.h"
#include "foundation/EventDispatcher.h"
#include "foundation/PlayerOptions.h"
#include "model/PlayerStatistics.h"
#include "model/RecordCheck.h"
#include "model/ThemeResource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/CoinView.h"
#include "screens/OptionControls.h"
#include "screens/SettingsPopup.h"
#include "screens/StatisticsPopup.h"
#include "screens/StatisticsTracker.h"
#include "ui/MonoFrame.h"

using namespace content::taps;

using namespace e2e;

namespace {

int LiveParticles() {
    int n = 0;
    for (engine::GameObject* root : engine::Scene::Active().roots())
        for (auto* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
            n += ps->particleCount();
    return n;
}

} // namespace

TEST_F(GameTest, TheSettingsControlsChangeTheStoredOptionsAndTheHudAtOnce) {
    WithStore([this] {
        PlayedBefore();
        GameData d = RecordWith({{0, 0}});
        // 1.5e16 ends differently in each notation: aa in letters, e16 with one digit before the
        // point, e15 when the exponent is a multiple of three (15e15).
        d.SetCoin(SecuredDouble(1.5e16));
        IPlayerPrefs::Set(firstTheme_, d);
    });
    Start(ParseScript("1 tap SettingsButton\n2 set MusicVolume 40\n2 set SoundVolume 0\n"));
    session_->StepSeconds(2.5);
    ASSERT_TRUE(Top<SettingsPopup>());
    // The fallback of -1 is no volume, so a key that was never written fails, also where the
    // expected value is 0.
    EXPECT_EQ(IPlayerPrefs::GetInt(PlayerOptions::MUSIC_VOLUME_KEY, -1), 40);
    EXPECT_EQ(IPlayerPrefs::GetInt(PlayerOptions::SFX_VOLUME_KEY, -1), 0);

    CoinView* coins = Find<CoinView>();
    ASSERT_TRUE(coins);
    const std::string before = TextOf(coins->text);
    EXPECT_THAT(before, testing::EndsWith("aa"));
    // Each tap steps the notation; the counter behind the popup follows in the same frame.
    const char* expected[] = {"e16", "e15", "aa"};
    // The third tap is back at letters, where the counter began, which is why the restart below
    // expects Letters.
    for (const char* ending : expected) {
        ASSERT_TRUE(Tap(kNotationButton, 0.0));
        session_->Step();
        session_->Step();
        EXPECT_THAT(TextOf(coins->text), testing::EndsWith(ending));
    }
    ASSERT_TRUE(Tap(kMotionButton));
    EXPECT_TRUE(PlayerOptions::ReducedMotion());
    Stop();

    // All of it stays after a restart.
    WithStore([] {
        EXPECT_EQ(PlayerOptions::MusicVolume(), 40);
        EXPECT_EQ(PlayerOptions::SfxVolume(), 0);
        EXPECT_TRUE(PlayerOptions::ReducedMotion());
        EXPECT_EQ(PlayerOptions::NumberNotation(), Notation::Letters);
    });
}

TEST_F(GameTest, ReducedMotionFadesPopupsInAndEmitsNoParticlesWithTheSameBoardTimings) {
    struct Run {
        // Stays -1 if the settings popup is not on top when looked for; the calm run's comparison
        // with 1 then fails.
        float panelScaleAtOpen = -1;
        float panelAlphaAtOpen = -1;
        int particles = 0;
        int pieces = 0;
        int level1 = 0;
    };
    // One complete run from a freshly seeded store to an emptied folder, so that the two calls
    // differ in nothing but the option.
    auto play = [this](bool reduced) -> Run {
        WithStore([this, reduced] {
            PlayedBefore();
            // A piece of level 2 already there: the merges bring no new-president popup.
            IPlayerPrefs::Set(firstTheme_, RecordWith({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 2}}));
            PlayerOptions::SetReducedMotion(reduced);
        });
        Run r;
        Start(ParseScript("0.5 drag 0 1\n1.5 drag 2 3\n"));
        for (int i = 0; i < 150; ++i) {
            session_->Step();
            // Keeps the highest count of the 150 frames, as a burst may be over by the last one.
            r.particles = std::max(r.particles, LiveParticles());
        }
        for (const auto& c : Live()->board->data) {
            if (c->IsActive()) ++r.pieces;
            // Cells 0 and 1 merge, then 2 and 3: four pieces of level 0 become two of level 1.
            if (c->IsActive() && c->Value() == 1) ++r.level1;
        }
        // A popup's first frame.
        EXPECT_TRUE(Tap(kSettingsButton, 0.0));
        session_->Step();
        session_->Step();
        if (auto* popup = Top<SettingsPopup>()) {
            r.panelScaleAtOpen = popup->mainC->localScale().x;
            r.panelAlphaAtOpen = engine::ui::CanvasGroup::AlphaOf(popup->mainC->gameObject());
        }
        Stop();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        return r;
    };
    const Run full = play(false);
    const Run calm = play(true);
    // Shows that these moves do emit particles at full motion; without it, the 0 of the calm run
    // would say nothing.
    EXPECT_GT(full.particles, 0);
    EXPECT_EQ(calm.particles, 0);
    // The board played the same: both merges done, the same pieces spawned.
    EXPECT_EQ(calm.level1, 2);
    EXPECT_EQ(calm.level1, full.level1);
    EXPECT_EQ(calm.pieces, full.pieces);
    // Full motion grows the panel from nothing; reduced shows it whole and fades it in.
    EXPECT_LT(full.panelScaleAtOpen, 0.9f);
    EXPECT_FLOAT_EQ(calm.panelScaleAtOpen, 1.0f);
    EXPECT_LT(calm.panelAlphaAtOpen, 0.9f);
}

TEST_F(GameTest, StatisticsCountPlayFromTheGamesEventsAndLastAcrossARestart) {
    WithStore([this] {
        PlayedBefore();
        // The highest piece is level 3, and reaching a level counts the ones below it too, which
        // gives the 4 presidents expected below. The coins pay for the upgrade.
        GameData d = RecordWith({{0, 0}, {1, 0}, {2, 3}});
        d.SetCoin(SecuredDouble(100000.0));
        IPlayerPrefs::Set(firstTheme_, d);
    });
    Start(ParseScript("0.5 drag 0 1\n2 tap CharacterUpgradeButton\n"));
    session_->StepSeconds(4);
    PlayerStatistics s = StatisticsTracker::Current();
    EXPECT_EQ(s.merges, 1);
    EXPECT_EQ(s.upgradesBought, 1);
    EXPECT_EQ(s.daysPlayed, 1);
    EXPECT_EQ(s.PresidentsRevealed(), 4); // levels 0 to 3 of the first nation
    EXPECT_GT(s.coinsEarned.Value(), 0.0);
    EXPECT_NEAR(s.playSeconds, 4.0, 0.1);
    Stop();

    // Away earnings are counted from their event.
    Start(ParseScript("1 tap SettingsButton\n2 tap StatisticsButton\n"));
    // Dispatched by hand before the first step, while the popup opens only after second 2, so the
    // popup already shows the amount.
    EventDispatcher::Instance().Dispatch(EventKey::COINS_EARNED_AWAY, SecuredDouble(2500.0));
    session_->StepSeconds(3);
    auto* popup = Top<StatisticsPopup>();
    ASSERT_TRUE(popup);
    std::vector<std::string> shown;
    for (const auto& v : popup->values)
        shown.push_back(TextOf(v));
    ASSERT_EQ(shown.size(), StatisticsPopup::Captions().size());
    EXPECT_EQ(shown[1], "1");                   // merges, from the first run
    EXPECT_THAT(shown[2], testing::StartsWith("4 of "));
    EXPECT_EQ(shown[6], "2.5K");                // earned while away
    EXPECT_EQ(shown[7], "1");                   // upgrades
    EXPECT_EQ(shown[8], "1");                   // the same day
    Stop();
    WithStore([] {
        auto saved = IPlayerPrefs::Get<PlayerStatistics>(PlayerStatistics::STATISTICS_KEY);
        ASSERT_TRUE(saved);
        // Four seconds from the first run plus three from the second; the tolerance is doubled, as
        // each run can be off by 0.1.
        EXPECT_NEAR(saved->playSeconds, 7.0, 0.2);
    });
}

// No statistics are stored, so the tracker has to build them from the game's record: a piece of
// level 5 means levels 0 to 5, six presidents, and player level 8 becomes the highest level.
TEST_F(GameTest, AStatisticsRecordOfAnOlderGameStartsFromItsSavedProgress) {
    WithStore([this] {
        PlayedBefore();
        GameData d = RecordWith({{0, 5}});
        d.level = 8;
        IPlayerPrefs::Set(firstTheme_, d);
    });
    Start();
    session_->StepSeconds(0.5);
    const PlayerStatistics s = StatisticsTracker::Current();
    EXPECT_EQ(s.PresidentsRevealed(), 6);
    EXPECT_EQ(s.highestLevel, 8);
    Stop();
    // A damaged record is set aside and counting starts again from the saved progress.
    WithStore([] { IPlayerPrefs::SetString(PlayerStatistics::STATISTICS_KEY, "{\"merges\":"); });
    Start();
    session_->StepSeconds(0.5);
    EXPECT_EQ(StatisticsTracker::Current().PresidentsRevealed(), 6);
}

// The merge, the upgrade and the new day each meet a counter that is already full. One more than
// 9223372036854775807 does not fit in 64 signed bits and would typically turn negative, so a plain
// increment will not do.
TEST_F(GameTest, AStatisticsRecordAtTheEndsOfItsNumbersShowsAndCountsOnWithoutWrapping) {
    WithStore([this] {
        PlayedBefore();
        GameData d = RecordWith({{0, 0}, {1, 0}, {2, 3}});
        d.SetCoin(SecuredDouble(100000.0));
        IPlayerPrefs::Set(firstTheme_, d);
        // Each figure at the end of what its number holds, and a day played long ago.
        IPlayerPrefs::SetString(PlayerStatistics::STATISTICS_KEY,
                                R"({"playSeconds":1e308,"merges":9223372036854775807,"revealed":[99999,2147483647],)"
                                R"("highestLevel":2147483647,"coinsEarned":{"key":0,"masked":1.7e308},)"
                                R"("upgradesBought":9223372036854775807,"daysPlayed":2147483647,"lastDay":"2001-01-01"})");
    });
    Start(ParseScript("0.5 drag 0 1\n1 tap CharacterUpgradeButton\n2 tap SettingsButton\n3 tap StatisticsButton\n"));
    session_->StepSeconds(4);
    const PlayerStatistics s = StatisticsTracker::Current();
    const auto themes = ThemeResource::Instance();
    ASSERT_TRUE(themes);
    EXPECT_GT(s.merges, 0);
    EXPECT_GT(s.upgradesBought, 0);
    EXPECT_GT(s.daysPlayed, 0);
    EXPECT_TRUE(std::isfinite(s.playSeconds) && s.playSeconds > 0);
    EXPECT_TRUE(std::isfinite(s.coinsEarned.Value()) && s.coinsEarned.Value() > 0);
    // The stored entries 99999 and 2147483647 claim more presidents than there are, so the figure
    // has to be limited to those that exist.
    EXPECT_LE(s.PresidentsRevealed(), PlayerStatistics::PresidentsInAll(*themes));
    auto* popup = Top<StatisticsPopup>();
    ASSERT_TRUE(popup);
    std::vector<std::string> shown;
    for (const auto& v : popup->values)
        shown.push_back(TextOf(v));
    ASSERT_EQ(shown.size(), StatisticsPopup::Captions().size());
    for (const std::string& text : shown)
        EXPECT_EQ(text.find('-'), std::string::npos) << text;
    const int all = PlayerStatistics::PresidentsInAll(*themes);
    EXPECT_EQ(shown[2], fmt::format("{} of {}", s.PresidentsRevealed(), all));
    // Levels count from 0 and are shown from 1. With the stored 2147483647, adding 1 would
    // overflow an int, so the level has to be brought down to MaxPlayerLevel first.
    EXPECT_EQ(shown[4], fmt::format("Level {}", s.highestLevel + 1));
    EXPECT_LE(s.highestLevel, MaxPlayerLevel());
    Stop();
}

TEST_F(GameTest, AFingerSlidesTheVolumeToWhereItIsAndPastTheEndsHoldsAtThem) {
    WithStore([] { PlayedBefore(); });
    Start(ParseScript("0.5 tap SettingsButton\n"));
    session_->StepSeconds(1.5);
    engine::GameObject* band = ScriptPlayer::FindUiObject(kMusicVolume);
    ASSERT_TRUE(band);
    glm::vec3 c[4];
    band->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    const float y = (c[0].y + c[2].y) * 0.5f;
    // Maps 0 to the left edge of the band and 1 to the right edge; values outside that range give
    // points beyond the band.
    auto at = [&](float t) { return glm::vec2(c[0].x + (c[2].x - c[0].x) * t, y); };
    struct Slide {
        float from, to;
        int percent;
    };
    // Pressing sets the value under the finger; moving follows it; beyond an end holds there.
    for (const Slide& s : {Slide{0.5f, 0.25f, 25}, Slide{0.1f, -0.5f, 0}, Slide{0.9f, 1.6f, 100}, Slide{0.6f, 0.6f, 60}}) {
        // One press, four moves in equal steps, one release. From 0.1 to -0.5 the moves are at
        // -0.05, -0.2, -0.35 and -0.5, so the finger is past the left end from the first move on
        // and the volume stays 0.
        engine::Input::ScheduleTouch(0, kFinger, engine::TouchPhase::Began, at(s.from));
        for (int i = 1; i <= 4; ++i)
            engine::Input::ScheduleTouch(i, kFinger, engine::TouchPhase::Moved, at(s.from + (s.to - s.from) * i / 4.0f));
        engine::Input::ScheduleTouch(5, kFinger, engine::TouchPhase::Ended, at(s.to));
        session_->StepSeconds(0.2);
        EXPECT_EQ(PlayerOptions::MusicVolume(), s.percent) << s.from << " -> " << s.to;
    }
    EXPECT_EQ(TextOf(band->GetComponent<MusicVolumeSlider>()->label), "60%");
}

TEST_F(GameTest, WithReducedMotionATravelFadesTheScreenInsteadOfTheCurtain) {
    const auto& away = Themes().Themes()[1];
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, RecordWith({{0, 3}}));
        IPlayerPrefs::Set(away->dataName, RecordWith({{4, 4}}));
        PlayerOptions::SetReducedMotion(true);
    });
    Start();
    session_->StepSeconds(0.3);
    ASSERT_TRUE(Tap(kMapButton));
    ASSERT_TRUE(Tap(Nth(kMapItem, 1), 0.1));
    TransferEffect* effect = TransferEffect::Instance();
    ASSERT_NE(effect, nullptr);
    bool curtain = false, faded = false;
    // Ends once the second nation is current; the limit of 600 frames lets a travel that never
    // arrives fail below instead of looping for ever.
    for (int i = 0; i < 600 && ThemeResource::Instance()->CurrentThemeIndex() != 1; ++i) {
        session_->Step();
        // Remembered over the frames, because either cover may be gone again when the nation
        // changes.
        curtain = curtain || effect->left->gameObject()->activeInHierarchy();
        faded = faded || (effect->miniTransfer && effect->miniTransfer->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(ThemeResource::Instance()->CurrentThemeIndex(), 1);
    EXPECT_FALSE(curtain);
    EXPECT_TRUE(faded);
}
