/*
 * Plays short sessions of the game on a prepared store and checks the board both live and as
 * written back. WithStore fills the store before Start, StepSeconds advances game time, and Stop
 * ends the session so that StoredRecord can read what was kept. The live board is reached through
 * the Game singleton, so those checks come before Stop.
 */
#include <cmath>

#include "E2eFixture.h"
#include "board/Game.h"
#include "board/SubGame.h"
#include "foundation/Settings.h"
#include "platform/core/Application.h"

using namespace e2e;

namespace {
int Pieces(const GameData& d) {
    int n = 0;
    // Only Active cells count as pieces; a Disable or None cell adds nothing.
    for (const auto& c : d.board->data)
        if (c->SquareType() == Square::Type::Active) ++n;
    return n;
}
} // namespace

TEST_F(GameTest, PlayedBeforeTheBoardStartsSpawnsEarnsAndIsSavedOnQuit) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(10);
    Stop();
    auto record = StoredRecord();
    ASSERT_TRUE(record);
    // Two pieces on a new board, then one every 4 s at time level 0.
    EXPECT_EQ(Pieces(*record), 4);
    // Income is credited every second and kept on quit although nothing else saved it since.
    EXPECT_GT(record->Coin().Value(), 0.0);
}

TEST_F(GameTest, FirstStartWithoutAMapBuildsNoBoard) {
    Start();
    session_->StepSeconds(2);
    EXPECT_EQ(Game::Instance()->SubGame(), nullptr);
}

TEST_F(GameTest, ScriptedDragMergesTwoEqualPieces) {
    WithStore([this] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, RecordWith({{0, 0}, {1, 0}}));
    });
    Start(ParseScript("0.5 drag 0 1\n"));
    // The drag runs at 0.5 s, so 2.5 s leaves two seconds for the merge: two pieces of value 0
    // become one of value 1 in cell 1.
    session_->StepSeconds(2.5);
    auto live = Game::Instance()->SubGame()->GameData();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->board->data[1]->SquareType(), Square::Type::Active);
    EXPECT_EQ(live->board->data[1]->Value(), 1);
    EXPECT_EQ(live->board->data[0]->SquareType(), Square::Type::None);
    EXPECT_EQ(live->currentExp, 1);
    Stop();
    auto record = StoredRecord();
    EXPECT_EQ(record->board->data[1]->Value(), 1);
    EXPECT_EQ(record->currentExp, 1);
}

TEST_F(GameTest, RestartRebuildsTheBoardExactlyAsSaved) {
    WithStore([this] {
        PlayedBefore();
        GameData d = RecordWith({{2, 3}, {5, 7}, {15, 0}});
        // RecordWith takes only cell and value pairs, so the Disable cell is set by hand.
        d.board->data[9]->Set(4, Square::Type::Disable);
        IPlayerPrefs::Set(firstTheme_, d);
    });
    Start();
    session_->StepSeconds(0.5);
    auto live = Game::Instance()->SubGame()->GameData();
    EXPECT_EQ(live->board->data[2]->Value(), 3);
    EXPECT_EQ(live->board->data[5]->Value(), 7);
    EXPECT_EQ(live->board->data[9]->SquareType(), Square::Type::Disable);
    EXPECT_EQ(Game::Instance()->SubGame()->SquareViews.size(), 16u);
    Stop();
}
