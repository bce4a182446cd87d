/*
 * Drives the settings popup, the rating popup and the consent panel by tapping through a launched
 * game, and checks what is shown, what is opened outside and what a restart keeps. Each test puts
 * its starting state in the store before the launch. Addresses the game opens land in the
 * fixture's list, which is not emptied during a test, so an exact match also shows that nothing
 * else was opened.
 */
#include <gmock/gmock.h>

#include <string>

#include "content/templates/ConsentTemplates.h"
#include "content/templates/RateTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/UiKit.h"
#include "map_fixture.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "screens/SettingsPopup.h"

using namespace content::taps;

namespace maptest {
namespace {

class SettingsTest : public ScreenFlowTest {
  protected:
    // Looked up on each call, since a restart builds a new scene with new sources and a kept
    // pointer would be stale.
    static engine::AudioSource* Music() { return SoundController::Instance()->music.get(); }
    static engine::AudioSource* Sfx() { return SoundController::Instance()->sfx.get(); }
    static std::string StateOf(const std::string& switchName) {
        // The switch must be on screen, as Find passes over inactive objects; the popup has to be
        // opened again after a restart.
        return Under<engine::ui::Text>(Find(switchName), "State")->text();
    }
};

TEST_F(SettingsTest, TheSwitchesMuteAndStayAsSetAfterARestart) {
    // Without this a fresh store starts with the map over the tutorial instead of the board.
    Settings::SetFirstPlay(true);
    Launch();
    Open<SettingsPopup>();
    EXPECT_EQ(StateOf(kSoundButton), "ON");
    EXPECT_EQ(StateOf(kMusicButton), "ON");
    EXPECT_FALSE(Music()->mute());
    EXPECT_FALSE(Sfx()->mute());

    Tap(kSoundButton); // the music
    EXPECT_FALSE(SoundController::SoundEnable());
    EXPECT_TRUE(Music()->mute());
    EXPECT_FALSE(Sfx()->mute());
    EXPECT_EQ(StateOf(kSoundButton), "OFF");
    Tap(kMusicButton); // the effects
    EXPECT_FALSE(SoundController::SfxEnable());
    EXPECT_TRUE(Sfx()->mute());
    EXPECT_EQ(StateOf(kMusicButton), "OFF");

    Restart();
    // Checked before the settings are opened: the launch itself has to apply the stored switches.
    EXPECT_TRUE(Music()->mute());
    EXPECT_TRUE(Sfx()->mute());
    Open<SettingsPopup>();
    EXPECT_EQ(StateOf(kSoundButton), "OFF");
    EXPECT_EQ(StateOf(kMusicButton), "OFF");
    Tap(kSoundButton);
    EXPECT_FALSE(Music()->mute());
    EXPECT_EQ(StateOf(kSoundButton), "ON");
}

TEST_F(SettingsTest, EverySixthLevelFromTheSixthAsksForARatingUntilTheGameIsRated) {
    Settings::SetFirstPlay(true);
    const struct {
        int level;
        bool asks;
    } cases[] = {{0, false}, {5, false}, {7, false}, {12, true}, {6, true}};
    // Level 0 divides by six too, yet must not ask. The asking levels come last, so the loop ends
    // with level 6 stored and its popup on top, where the steps below begin.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Seed(0, {{0, 1}}, 0, c.level);
        Restart(true);
        EXPECT_EQ(Top<RateMePopup>() != nullptr, c.asks);
    }
    // Closed without rating: asked again at the next start.
    Tap(kCloseButton);
    Run(0.3f);
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_FALSE(Settings::Rated());
    Restart(true);
    ASSERT_NE(Top<RateMePopup>(), nullptr);

    // Rating opens the store page once, however quick the second tap,
    // remembers it and closes with the animation.
    Tap(kRateButton);
    // The popup is still closing here, so the button can be found and tapped a second time.
    Tap(kRateButton);
    EXPECT_THAT(opened, ::testing::ElementsAre(Settings::RateAddress()));
    EXPECT_EQ(Settings::RateAddress(), AppSettings::storeHost + "details?id=" + AppSettings::applicationId);
    EXPECT_TRUE(Settings::Rated());
    ASSERT_NE(Top<RateMePopup>(), nullptr);
    EXPECT_TRUE(Top<RateMePopup>()->closing());
    Run(0.3f);
    EXPECT_EQ(StackSize(), 0u);
    Restart(true);
    EXPECT_EQ(Top<RateMePopup>(), nullptr);
}

TEST_F(SettingsTest, ThePrivacyPolicyCanBeReadAgainFromTheSettings) {
    Settings::SetFirstPlay(true);
    Launch();
    Open<SettingsPopup>();
    Tap(kPrivacyLink);
    EXPECT_THAT(opened, ::testing::ElementsAre(PrivacyStatement().link));
    EXPECT_NE(Top<SettingsPopup>(), nullptr) << "the settings stay open";
}

TEST_F(SettingsTest, TheConsentShowsUntilAcceptedAndThenNeverAgain) {
    // The fixture stores the consent as given; dropping the key brings back the state of a first
    // start.
    IPlayerPrefs::DeleteKey(PrivacyStatement::KEY);
    Settings::SetFirstPlay(true);
    Launch();
    engine::GameObject* panel = Find("ConsentPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf("Content"), PrivacyStatement().content);

    Tap(kPolicyLink);
    EXPECT_THAT(opened, ::testing::ElementsAre(PrivacyStatement().link));
    EXPECT_TRUE(panel->activeSelf());

    Tap(kAcceptButton);
    EXPECT_EQ(IPlayerPrefs::GetInt(PrivacyStatement::KEY), 1);
    EXPECT_TRUE(panel->activeSelf()); // it goes a tenth of a second later
    Run(0.1f);
    EXPECT_FALSE(panel->activeSelf());

    Restart();
    EXPECT_EQ(Find("ConsentPanel"), nullptr);
    // Find returns null for a hidden panel and for one that was never built, so the panel is also
    // reached through its owner.
    EXPECT_FALSE(Get<PrivacyStatement>("PrivacyStatement")->popup->activeSelf());
}

} // namespace
} // namespace maptest
