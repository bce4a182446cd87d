// Escape and the phone's Back key close the topmost popup as its close button
// does, and nothing else: not the consent panel, not the tutorial while it
// plays, not the bare board.
#include <string>

#include "E2eFixture.h"
#include "platform/core/Log.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "screens/SettingsPopup.h"
#include "screens/TutorialPopup.h"

using namespace e2e;

namespace {

bool ConsentOpen() {
    auto* consent = engine::Scene::Active().FindFirstObjectOfType<PrivacyStatement>();
    return consent && consent->popup && consent->popup->activeInHierarchy();
}

} // namespace

TEST_F(GameTest, BackKeysCloseTheSettingsAndThenLeaveTheBareBoardAlone) {
    for (const std::string key : {"Escape", "AC Back"}) {
        SCOPED_TRACE(key);
        WithStore(PlayedBefore);
        engine::LogCapture log;
        Start(ParseScript("1 tap SettingsButton\n2 key " + key + "\n3 key " + key + "\n"));
        session_->StepSeconds(1.9);
        ASSERT_NE(Top<SettingsPopup>(), nullptr);
        session_->StepSeconds(0.9);
        EXPECT_EQ(OpenFrames(), 0u);
        // The second press finds the bare board: nothing opens, the game plays on.
        session_->StepSeconds(1.0);
        EXPECT_EQ(OpenFrames(), 0u);
        EXPECT_NE(Live(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
        Stop();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
}

TEST_F(GameTest, EscapeLeavesTheConsentAndThePopupUnderItOpen) {
    // Played before to level 6 but neither consented nor rated: the consent lies over the
    // rating prompt, which has a close button of its own.
    WithStore([this] {
        IPlayerPrefs::SetBool("FIRST_PLAY", true);
        GameData played = RecordWith({{0, 0}});
        played.level = 6;
        IPlayerPrefs::Set(firstTheme_, played);
    });
    Start(ParseScript("1 key Escape\n1.5 key Escape\n"));
    session_->StepSeconds(2.5);
    EXPECT_TRUE(ConsentOpen());
    EXPECT_NE(Top<RateMePopup>(), nullptr);
    EXPECT_EQ(OpenFrames(), 1u);
}

TEST_F(GameTest, EscapeWaitsForTheTutorialToFinishItsDemonstration) {
    WithStore([] { IPlayerPrefs::SetInt(PrivacyStatement::KEY, 1); });
    // Picking a nation closes the map; the tutorial below plays for five seconds.
    Start(ParseScript("1 tap MapItem 0\n2.5 key Escape\n4 key Escape\n9 key Escape\n"));
    session_->StepSeconds(5.0);
    ASSERT_NE(Top<TutorialPopup>(), nullptr);
    EXPECT_FALSE(Top<TutorialPopup>()->closing());
    session_->StepSeconds(5.0);
    EXPECT_EQ(OpenFrames(), 0u);
    EXPECT_NE(Live(), nullptr);
}
