// Drag, drop and merge by injected pointer input: moves, swaps, merges with
// their animation, the new-president check, top-level pieces, cells that
// cannot be picked up and a second finger.
#include <gmock/gmock.h>

#include "BoardFixture.h"
#include "board/BoardLayers.h"
#include "board/MoveCharacterCommand.h"
#include "platform/render/MeshRenderer.h"

namespace board_test {
namespace {

using Type = Square::Type;
using ::testing::ElementsAre;

// An empty cell reads as level 0 whatever it holds, so a leftover level in a free cell cannot make
// two equal boards differ.
std::vector<std::pair<int, Type>> Cells(const GameData& record) {
    std::vector<std::pair<int, Type>> out;
    for (const auto& c : record.board->data)
        out.emplace_back(c->IsEmpty() ? 0 : c->Value(), c->SquareType());
    return out;
}

// One drop with its expected outcome. Cells left out of the expected map are not checked one by
// one, though the whole live board is still compared with the stored one.
struct DropCase {
    const char* name;
    std::map<int, CellState> board;
    int from, to;
    std::map<int, CellState> expected; // cells that must read so afterwards
    int boardChanges;
    int moveSounds;
};

// The test framework finds this by the type's namespace and prints the case name instead of raw
// bytes.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropTest : public BoardTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DropChangesTheBoardSavesItAndPlaysTheMoveSound) {
    const DropCase& c = GetParam();
    Seed(Levels(c.board));
    Launch();
    Frames(2);
    // Created after the board is up, so changes raised while loading do not count towards the
    // drop.
    EventLog events({EventKey::BOARD_CHANGED});
    Drag(c.from, c.to);
    for (const auto& [i, cell] : c.expected) {
        EXPECT_EQ(Cell(i)->SquareType(), cell.type) << c.name << " cell " << i;
        // The level of a free cell has no meaning, so only its type is compared.
        if (cell.type != Type::None) {
            EXPECT_EQ(Cell(i)->Value(), cell.level) << c.name << " cell " << i;
        }
    }
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), c.boardChanges) << c.name;
    EXPECT_EQ(Cells(*Stored()), Cells(*Running())) << c.name << ": saved";
    EXPECT_EQ(SoundsPlayed("move"), c.moveSounds) << c.name;
    EXPECT_EQ(controller->Model(), nullptr) << c.name << ": the dragged copy is gone";
    EXPECT_EQ(controller->Picked(), nullptr);
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());
}

// A move to a free cell raises one board change and a swap raises two. A drop on a box changes
// nothing but still plays the move sound, while a drop on the starting cell does neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Values(
        DropCase{"move", {{0, A(2)}}, 0, 6, {{0, {0, Type::None}}, {6, A(2)}}, 1, 1},
        DropCase{"swap", {{0, A(2)}, {1, A(5)}}, 0, 1, {{0, A(5)}, {1, A(2)}}, 2, 1},
        DropCase{
            "onto a box", {{0, A(2)}, {1, {4, Type::Box}}}, 0, 1, {{0, A(2)}, {1, {4, Type::Box}}}, 0, 1},
        DropCase{"onto itself", {{0, A(2)}}, 0, 0, {{0, A(2)}}, 0, 0}),
    [](const auto& info) {
        // Test names may not contain spaces, so "onto a box" becomes "onto_a_box".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(BoardTest, MergePlaysItsAnimationWhileTheBoardIgnoresTouchesThenRaisesTheLevel) {
    Seed(Levels({{0, A(2)}, {1, A(2)}, {2, A(4)}}));
    Launch();
    Frames(2);
    const int expBefore = Running()->currentExp;
    Drag(0, 1);
    // At the drop: the picked figure hides, the record is not merged yet.
    ASSERT_NE(View(0)->MainModel(), nullptr);
    // The figure is only hidden here, not removed. The cell loses it when the merge completes, as
    // the null check further down shows.
    EXPECT_FALSE(View(0)->MainModel()->activeSelf());
    EXPECT_EQ(Cell(0)->Value(), 2);
    EXPECT_EQ(Cell(1)->Value(), 2);
    EXPECT_TRUE(CommandProcess::Instance().HasCommandPrcessing());
    EXPECT_EQ(SoundsPlayed("move"), 1);

    // The two merging pieces cannot be picked up while the animation plays.
    engine::Input::InjectMouseButton(0, true, ScreenOf(1));
    Frames(1);
    EXPECT_EQ(controller->Model(), nullptr);
    EXPECT_EQ(controller->Picked(), nullptr);
    engine::Input::InjectMouseButton(0, false, ScreenOf(2));
    Frames(1);
    EXPECT_EQ(Cell(1)->Value(), 2);
    EXPECT_EQ(Cell(2)->Value(), 4);

    FinishCommands();
    EXPECT_TRUE(Cell(0)->IsEmpty());
    EXPECT_TRUE(Cell(1)->IsActive());
    EXPECT_EQ(Cell(1)->Value(), 3);
    // Read against the value from before the drop, so the check does not depend on where a fresh
    // record starts.
    EXPECT_EQ(Running()->currentExp, expBefore + 3);
    EXPECT_EQ(View(1)->name->text(), "Alpha 3");
    EXPECT_EQ(View(0)->MainModel(), nullptr);
    EXPECT_EQ(Cells(*Stored()), Cells(*Running()));
    EXPECT_EQ(SoundsPlayed("merge"), 1);

    // Input works again once the merge is done.
    Drag(1, 5);
    EXPECT_TRUE(Cell(5)->IsActive());
    EXPECT_EQ(Cell(5)->Value(), 3);
}

TEST_F(BoardTest, NewPresidentCheckRunsOneFrameAfterTheMergeAndOnlyForANewHighest) {
    // Two pairs of level 5 allow two separate merges to level 6. The first makes a new highest
    // level and the second only repeats it.
    Seed(Levels({{0, A(5)}, {1, A(5)}, {2, A(5)}, {3, A(5)}, {4, A(4)}}));
    Launch();
    Frames(2);
    EventLog events({EventKey::NEW_PET});
    Drag(0, 1);
    // Steps one frame at a time and stops on the very frame the level rises. FinishCommands could
    // run past it and hide the one-frame delay being tested.
    while (Cell(1)->Value() != 6 && CommandProcess::Instance().HasCommandPrcessing())
        Frames(1);
    ASSERT_EQ(Cell(1)->Value(), 6);
    EXPECT_EQ(events.Count(EventKey::NEW_PET), 0);
    EXPECT_TRUE(popups.empty());
    Frames(1);
    EXPECT_EQ(events.Count(EventKey::NEW_PET), 1);
    EXPECT_THAT(popups, ElementsAre("NewCharacterPopup"));

    Drag(2, 3); // a second level-6 piece
    FinishCommands();
    // The extra frames give a delayed check time to run, so the unchanged counts below mean that
    // it raised nothing.
    Frames(2);
    ASSERT_EQ(Cell(3)->Value(), 6);
    EXPECT_EQ(events.Count(EventKey::NEW_PET), 1);
    EXPECT_THAT(popups, ElementsAre("NewCharacterPopup"));
}

// Levels count from zero, so the top is one less than the number of levels: 2 for a theme of
// three, 7 for a theme of eight.
struct TopCase {
    int theme;
    int top;
    const char* popup;
};

void PrintTo(const TopCase& c, std::ostream* os) {
    *os << "theme " << c.theme << " level " << c.top;
}

class TopLevelTest : public BoardTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopLevelTest, TwoTopLevelPiecesOpenAPopupAndStayWhereTheyAre) {
    const TopCase& c = GetParam();
    // The theme has to be chosen before seeding, since the record is saved for the current theme
    // and would otherwise go to another one.
    ThemeResource::Require().SetCurrentThemeIndex(c.theme);
    Seed(Levels({{0, A(c.top)}, {1, A(c.top)}}));
    Launch();
    Frames(2);
    Drag(0, 1);
    Frames(2);
    EXPECT_THAT(popups, ElementsAre(c.popup));
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());
    if (std::string(c.popup) == "YesNoPopup") {
        // The cast gives null if another kind of popup is on top, and the assertion then stops the
        // test before the fields are read.
        auto* message = dynamic_cast<YesNoPopup*>(StackUI::Instance()->Current());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->title->text(), "President Max!");
        EXPECT_EQ(message->yesText->text(), "OK");
        EXPECT_TRUE(message->buttonYes->activeSelf());
        // The message has nothing to decline, so just the confirm button is shown.
        EXPECT_FALSE(message->buttonNo->activeSelf());
    }
    for (int i : {0, 1}) {
        EXPECT_TRUE(Cell(i)->IsActive());
        EXPECT_EQ(Cell(i)->Value(), c.top);
        EXPECT_TRUE(View(i)->MainModel()->activeSelf()) << "the picked piece shows again";
    }
}

// gamma (3 levels) is the last theme; beta (8 levels) is not.
INSTANTIATE_TEST_SUITE_P(Cases, TopLevelTest,
                         ::testing::Values(TopCase{2, 2, "YesNoPopup"}, TopCase{1, 7, "WinPopup"}));

TEST_F(BoardTest, BoxAndDisableCellsCannotBePickedUp) {
    // All three pieces share level 3, so if a blocked cell could be picked up, its drop on cell 2
    // would be a matching pair and the checks below would notice.
    Seed(Levels({{0, {3, Type::Box}}, {1, {3, Type::Disable}}, {2, A(3)}}));
    Launch();
    Frames(2);
    for (int picked : {0, 1}) {
        Drag(picked, 2);
        EXPECT_EQ(controller->Model(), nullptr) << picked;
        EXPECT_EQ(Cell(picked)->SquareType(), picked == 0 ? Type::Box : Type::Disable);
        EXPECT_EQ(Cell(2)->Value(), 3);
        EXPECT_EQ(SoundsPlayed("move"), 0) << "the release does nothing";
    }
}

// A touch that begins on a free cell picks nothing, even when a spawn fills
// that cell before the finger lifts: the piece nobody touched stays put.
TEST_F(BoardTest, ATouchOnAFreeCellThatASpawnFillsMovesNothing) {
    Seed(Levels({{0, A(2)}}));
    Launch();
    Frames(2);
    engine::Input::InjectMouseButton(0, true, ScreenOf(5));
    Frames(1);
    EXPECT_EQ(controller->Picked(), nullptr);
    Cell(5)->Set(1, Type::Active); // the spawn
    engine::Input::InjectMouseMove(ScreenOf(0));
    Frames(1);
    engine::Input::InjectMouseButton(0, false, ScreenOf(0));
    Frames(2);
    EXPECT_EQ(Cell(0)->Value(), 2);
    EXPECT_EQ(Cell(5)->Value(), 1);
    EXPECT_EQ(SoundsPlayed("move"), 0);
    EXPECT_EQ(controller->Model(), nullptr);
}

// The held copy draws over everything, the interface included, and the
// lifted piece's plate hides until it is let go.
TEST_F(BoardTest, TheHeldPieceDrawsAboveEverythingAndItsPlateHides) {
    Seed(Levels({{0, A(2)}, {1, A(4)}}));
    Launch();
    Frames(2);
    engine::Input::InjectMouseButton(0, true, ScreenOf(0));
    Frames(1);
    ASSERT_NE(controller->Model(), nullptr);
    const auto renderers = controller->Model()->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const engine::MeshRenderer* r : renderers)
        EXPECT_EQ(r->sortingOrder(), BoardLayers::DraggedSortingOrder);
    EXPECT_FALSE(View(0)->info->activeSelf());
    EXPECT_TRUE(View(1)->info->activeSelf());
    // Let go on the piece itself: the plate comes back.
    engine::Input::InjectMouseButton(0, false, ScreenOf(0));
    Frames(1);
    EXPECT_TRUE(View(0)->info->activeSelf());
    // Moved to a free cell: the plate goes with the piece.
    Drag(0, 6);
    EXPECT_FALSE(View(0)->info->activeSelf());
    EXPECT_TRUE(View(6)->info->activeSelf());
}

TEST_F(BoardTest, PickHighlightsEqualPiecesAndASecondFingerStartsNoPick) {
    Seed(Levels({{0, A(1)}, {1, A(1)}, {2, A(2)}, {3, A(1)}}));
    Launch();
    Frames(2);
    // One finger: the piece is picked, its equals light up, the copy follows.
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, ScreenOf(0));
    Frames(1);
    ASSERT_NE(controller->Model(), nullptr);
    // Cells 1 and 3 match the picked level. The picked cell itself is not counted, and cell 2 has
    // another level.
    EXPECT_EQ(controller->EqualSquares().size(), 2u);
    EXPECT_EQ(View(1)->background->color(), View(1)->pressBackgroundColor);
    EXPECT_EQ(View(2)->background->color(), engine::Color::white());
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(0));
    Frames(1);
    EXPECT_EQ(View(1)->background->color(), engine::Color::white());
    EXPECT_EQ(controller->Model(), nullptr);

    // A finger already down elsewhere: the one landing on a piece picks nothing.
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, {540.0f, 1900.0f});
    Frames(1);
    engine::Input::InjectTouch(2, engine::TouchPhase::Began, ScreenOf(3));
    Frames(1);
    EXPECT_EQ(controller->Model(), nullptr);
    EXPECT_EQ(controller->Picked(), nullptr);
}

TEST_F(BoardTest, MoveCommandSlidesOntoItsTargetAndAnInterruptedCommandFreesTheQueue) {
    Launch();
    Frames(1);
    auto* target = engine::GameObject::Create("target")->transform();
    auto* mover = engine::GameObject::Create("mover")->transform();
    target->SetPosition({1.0f, 0.0f, 0.0f});
    int completed = 0;
    ASSERT_TRUE(CommandProcess::Instance().ExecuteCommand(
        std::make_shared<MoveCharacterCommand>(target, mover, [&] { ++completed; })));
    Frames(1);
    // One frame covers 10/60 of a unit, a speed of ten units per second. The distance of 1
    // therefore takes six frames, and the seven stepped in total leave one to spare.
    EXPECT_NEAR(mover->position().x, 10.0f / 60.0f, 1e-4f);
    Frames(6);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(mover->position(), target->position());
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());

    // A reload in the middle of a slide ends its routine; the queue must not stay held.
    mover->SetPosition({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(CommandProcess::Instance().ExecuteCommand(
        std::make_shared<MoveCharacterCommand>(target, mover, [&] { ++completed; })));
    Frames(2);
    ASSERT_TRUE(CommandProcess::Instance().HasCommandPrcessing());
    GameManager::Instance()->Reload();
    Frames(2);
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());
    // The count stays at one: the interrupted command frees the queue without calling its
    // completion callback.
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace board_test
