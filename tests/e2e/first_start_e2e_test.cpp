/*
 * Plays a new install with no seeded store: scripted taps run while the session is stepped, then
 * the saved values are read back. The store is opened by hand after Stop().
 */
#include "E2eFixture.h"
#include "board/Game.h"
#include "board/SubGame.h"
#include "foundation/Settings.h"

using namespace e2e;

TEST_F(GameTest, FreshInstallConsentThenMapPickGivesAPlayingBoard) {
    Start(ParseScript("1 tap AcceptButton\n2 tap MapItem 0\n"));
    // The script taps at 1 s and 2 s. The first stop at 1.5 s falls between the two taps, the
    // second at 3 s after both.
    session_->StepSeconds(1.5);
    EXPECT_EQ(Game::Instance()->SubGame(), nullptr);  // nothing to play before a theme is picked
    session_->StepSeconds(1.5);
    ASSERT_NE(Game::Instance()->SubGame(), nullptr);
    EXPECT_EQ(Game::Instance()->SubGame()->SquareViews.size(), 16u);
    Stop();

    IPlayerPrefs::Open(dir_);
    EXPECT_EQ(IPlayerPrefs::GetInt("FIRST_PLAY", 0), 1);
    EXPECT_EQ(IPlayerPrefs::GetInt("PrivacyStatement", 0), 1);
    EXPECT_TRUE(IPlayerPrefs::HasKey(firstTheme_));
    IPlayerPrefs::Close();
}

TEST_F(GameTest, ConsentOnceIsNeverAskedAgain) {
    Start(ParseScript("1 tap AcceptButton\n"));
    session_->StepSeconds(1.5);
    Stop();
    // A second start: the consent button is gone, so tapping it finds nothing.
    Start(ParseScript("0.5 tap AcceptButton\n"));
    session_->StepSeconds(1);
    IPlayerPrefs::Save();
    EXPECT_EQ(IPlayerPrefs::GetInt("PrivacyStatement", 0), 1);
    Stop();
}
