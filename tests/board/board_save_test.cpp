// What survives the process: a restart rebuilds the board as saved, and coins
// earned since the running record was last written are written before the
// store is flushed on the way out.
#include <gmock/gmock.h>

#include "BoardFixture.h"
#include "board/Test.h"
#include "model/RecordCheck.h"

namespace board_test {
namespace {

using Type = Square::Type;

using SaveTest = BoardTest;

TEST_F(SaveTest, RestartRebuildsTheBoardExactlyAsSaved) {
    Seed(Levels({{0, A(2)}, {1, A(5)}, {2, {3, Type::Disable}}, {7, {1, Type::Box}}}));
    Launch();
    Frames(2);
    Drag(0, 9); // move
    Drag(1, 9); // swap
    std::vector<std::pair<int, Type>> before;
    for (const auto& c : Running()->board->data)
        before.emplace_back(c->Value(), c->SquareType());

    Launch();
    Frames(2);
    ASSERT_NE(Running(), nullptr);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Running()->board->data[i]->SquareType(), before[i].second) << i;
        if (before[i].second != Type::None) {
            EXPECT_EQ(Running()->board->data[i]->Value(), before[i].first) << i;
        }
    }
    EXPECT_EQ(Cell(9)->Value(), 5);
    EXPECT_EQ(Cell(1)->Value(), 2);
    EXPECT_EQ(View(9)->name->text(), "Alpha 5");
}

enum class Exit { Quit, FocusLost, Paused };

void PrintTo(Exit e, std::ostream* os) {
    *os << (e == Exit::Quit ? "quit" : e == Exit::FocusLost ? "focus lost" : "paused");
}

class ExitTest : public BoardTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(ExitTest, CoinsEarnedSinceTheLastSaveAreStoredAndFlushed) {
    Seed(Levels({{0, A(0)}, {1, A(0)}}));
    Launch();
    Frames(1 + 60 * 3);
    ASSERT_DOUBLE_EQ(Running()->Coin().Value(), 42);
    // Earned after the last periodic write.
    Running()->AddCoin(SecuredDouble(1000));
    ASSERT_LT(Stored()->Coin().Value(), 1042);
    switch (GetParam()) {
    case Exit::Quit:
        app->Shutdown();
        break;
    case Exit::FocusLost:
        app->SetFocus(false);
        Frames(1);
        break;
    case Exit::Paused:
        app->SetPaused(true);
        Frames(1);
        break;
    }
    EXPECT_DOUBLE_EQ(Stored()->Coin().Value(), 1042);
    EXPECT_FALSE(IPlayerPrefs::Store().HasPendingChanges()) << "written to the file";
    // A fresh start finds them.
    app.reset();
    IPlayerPrefs::Close();
    IPlayerPrefs::Open(dir.path());
    EXPECT_DOUBLE_EQ(Stored()->Coin().Value(), 1042);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTest, ::testing::Values(Exit::Quit, Exit::FocusLost, Exit::Paused));

TEST_F(SaveTest, TheRecordGoesToItsOwnThemeWhenAnotherThemeIsAlreadyCurrent) {
    Seed(Levels({{0, A(0)}, {1, A(0)}}));
    Launch();
    Frames(1 + 60 * 5); // past the first spawn interval
    const int piecesBefore = Stored()->board->GetSquareCount(Type::Active);
    // The world map makes another theme current; the old board plays on until it is replaced.
    ThemeResource::Require().SetCurrentThemeIndex(1);
    Frames(60 * 5);
    EXPECT_EQ(Stored(), nullptr) << "nothing of the old board lands under the new theme";
    app->SetFocus(false);
    Frames(1);
    EXPECT_EQ(Stored(), nullptr);
    const auto own = ThemeResource::Require()[0]->GameData();
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->Coin().Value(), 0);
    EXPECT_EQ(own->board->GetSquareCount(Type::Active), piecesBefore);
}

// The developer's level-up is a record the read check passes unchanged: one it
// repaired was repaired (and its text kept aside) at every read of the run.
TEST_F(SaveTest, TheDevelopersLevelUpIsARecordTheReadCheckKeepsAsItIs) {
    Launch();
    Frames(2);
    ASSERT_NE(Running(), nullptr);
    ::Test().AddLevel();
    const auto stored = Stored();
    EXPECT_EQ(stored->level, 13);
    EXPECT_THAT(
        CheckRecord(*stored, static_cast<int>(ThemeResource::Require().CurrentTheme()->sprites.size())),
        testing::IsEmpty());
    EXPECT_EQ(stored->currentExp, Running()->currentExp);
    EXPECT_GT(stored->currentExp, 0);
}

} // namespace
} // namespace board_test
