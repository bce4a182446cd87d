// Building the board from the stored record, a new theme's first pieces, the
// first start, and the redraw after a character upgrade.
#include <gmock/gmock.h>

#include "BoardFixture.h"
#include "platform/render/MeshRenderer.h"

namespace board_test {
namespace {

using Type = Square::Type;

// Looks at scene roots only and skips inactive ones, so a board that is switched off does not
// count.
int CountSubGames() {
    int n = 0;
    for (engine::GameObject* root : engine::Scene::Active().roots())
        n += root->activeInHierarchy() && root->name() == "SubGame" ? 1 : 0;
    return n;
}

// A missing renderer or sprite gives an empty name, so the comparison fails instead of the test
// crashing.
std::string SpriteName(const engine::SpriteRenderer* r) {
    return r && r->sprite() ? r->sprite()->name() : std::string();
}

// A figure can be hidden by an inactive object or by a disabled renderer. The search includes
// inactive children and judges by the first mesh renderer it finds.
bool ModelVisible(SquareView* view) {
    engine::GameObject* model = view->MainModel();
    if (!model || !model->activeInHierarchy()) return false;
    auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>(true);
    return renderer && renderer->enabled();
}

using LoadingTest = BoardTest;

TEST_F(LoadingTest, StoredBoardIsRebuiltCellByCellAndLaidOutAFrameLater) {
    // Cells not listed here, such as 4, come up free. The highest piece is the 5 in the disabled
    // cell 2, which is what selects the second area below.
    Seed(Levels({{0, A(0)}, {1, A(3)}, {2, {5, Type::Disable}}, {3, {2, Type::Box}}, {15, A(4)}}));
    Launch();
    Frames(1); // the first frame starts the game
    ASSERT_NE(Board(), nullptr);
    ASSERT_EQ(Board()->SquareViews.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(View(i)->Square(), Cell(i)) << i;
        // Child order must match cell order, as a view is found by its cell's index.
        EXPECT_EQ(Board()->transform()->GetChild(i), View(i)->transform()) << i;
    }
    EXPECT_EQ(Cell(1)->Value(), 3);
    EXPECT_EQ(Cell(2)->SquareType(), Type::Disable);
    EXPECT_EQ(Cell(3)->SquareType(), Type::Box);

    // Active: a visible figure and its plate, the number 1-based.
    EXPECT_TRUE(ModelVisible(View(1)));
    EXPECT_EQ(View(1)->name->text(), "Alpha 3");
    EXPECT_EQ(View(1)->index->text(), "4");
    EXPECT_EQ(SpriteName(View(1)->infoBg.get()), "plate/0");
    // Disable: plate and number, the figure present but hidden.
    EXPECT_NE(View(2)->MainModel(), nullptr);
    EXPECT_FALSE(ModelVisible(View(2)));
    EXPECT_TRUE(View(2)->info->activeSelf());
    EXPECT_EQ(View(2)->index->text(), "6");
    // Free and Box cells: no figure, no plate.
    for (int i : {3, 4}) {
        EXPECT_EQ(View(i)->MainModel(), nullptr) << i;
        EXPECT_FALSE(View(i)->info->activeInHierarchy()) << i;
    }
    // The area of the stored highest piece (5: the second area) gives the pictures.
    EXPECT_EQ(SpriteName(View(0)->background.get()), "area/alpha/1/tile");
    EXPECT_EQ(SpriteName(game->boardBackground.get()), "area/alpha/1/board");
    ASSERT_NE(game->Background(), nullptr);
    EXPECT_EQ(game->Background()->name(), "area/alpha/1/bg");

    Frames(1);
    // Positions are read only after a second frame, since the layout comes later than the
    // building. Cells 0 and 15 mirror each other around the origin.
    const glm::vec3 first = View(0)->transform()->position();
    const glm::vec3 last = View(15)->transform()->position();
    EXPECT_NEAR(first.x, -3.6f, 1e-4f);
    EXPECT_NEAR(first.y, -4.8f, 1e-4f);
    EXPECT_NEAR(last.x, 3.6f, 1e-4f);
    EXPECT_NEAR(last.y, 4.8f, 1e-4f);
}

// Levels count from 0, so twelve of them end at 11. The record, the plate and the background must
// all use the corrected level, because no area reaches 20.
TEST_F(LoadingTest, AStoredLevelAboveTheThemeIsReadAsItsLastLevel) {
    Seed(Levels({{0, A(20)}})); // alpha has 12 levels and no area reaching 20
    Launch();
    Frames(1);
    EXPECT_EQ(game->SubGame()->GameData()->board->data[0]->Value(), 11);
    EXPECT_EQ(View(0)->name->text(), "Alpha 11");
    EXPECT_EQ(View(0)->index->text(), "12");
    EXPECT_EQ(SpriteName(View(0)->infoBg.get()), "plate/2"); // 11 mod 3
    // The last level's area, as for any piece of that level.
    EXPECT_NE(game->Background(), nullptr);
}

TEST_F(LoadingTest, NewThemeGetsTwoPiecesStoredBeforeTheLevelIsAnnounced) {
    std::shared_ptr<GameData> storedAtAnnounce;
    // Reads the store inside the callback, so pieces saved only after the announcement would be
    // missing from this copy.
    EventDispatcher::Instance().AddListener(
        EventKey::LOAD_LEVEL, Halvane::Common::ListenerId::Tagged(this, 1),
        EventDispatcher::PlainCallback([&] { storedAtAnnounce = Stored(); }));
    Launch();
    Frames(1);
    // Removed before the game is started again: the callback writes to a local variable by
    // reference, and a second announcement would replace the copy checked below.
    EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL,
                                               Halvane::Common::ListenerId::Tagged(this, 1));
    ASSERT_NE(storedAtAnnounce, nullptr);
    std::vector<int> active;
    for (int i = 0; i < 16; ++i)
        if (storedAtAnnounce->board->data[static_cast<size_t>(i)]->IsActive()) active.push_back(i);
    ASSERT_EQ(active.size(), 2u);
    for (int i : active) {
        EXPECT_EQ(storedAtAnnounce->board->data[static_cast<size_t>(i)]->Value(), 0);
        EXPECT_NE(View(i)->MainModel(), nullptr) << "the views show the first pieces";
    }
    EXPECT_TRUE(GameManager::IsState(GameState::Playing));

    // Starting again replaces the board and the background.
    engine::Ref<engine::GameObject> oldBackground = game->Background();
    GameManager::Instance()->StartGame();
    // Counted at once and again a frame later: the old board must stop counting immediately, not
    // just when destruction is carried out.
    EXPECT_EQ(CountSubGames(), 1);
    Frames(1);
    EXPECT_EQ(CountSubGames(), 1);
    EXPECT_FALSE(oldBackground);
    EXPECT_EQ(game->canvas->childCount(), 1);
    EXPECT_EQ(Running()->board->GetSquareCount(Type::Active), 2) << "the stored record is read back";
}

// The first-play flag and a stored record going in; the board, the popups in order and the flag
// coming out.
struct FirstStartCase {
    bool flag;
    bool record;
    bool boardBuilt;
    std::vector<std::string> popups;
    bool flagAfter;
};

// GoogleTest finds this by argument type to name a failing case, so it has to stay in the struct's
// namespace.
void PrintTo(const FirstStartCase& c, std::ostream* os) {
    *os << "flag " << c.flag << " record " << c.record;
}

// BoardTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FirstStartTest : public BoardTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartTest, FlagAndRecordDecideWhatTheSceneStartShows) {
    const FirstStartCase& c = GetParam();
    Settings::SetFirstPlay(c.flag);
    if (c.record) Seed(Levels({{0, A(1)}}));
    // Capturing starts before the launch so that errors logged during the scene start are caught
    // too.
    engine::LogCapture log;
    Launch();
    Frames(3);
    // The fixture has no first-start popup templates: the flag is set all the same.
    for (const std::string& type : c.popups)
        EXPECT_TRUE(log.Contains(type + "/" + type + " not found!", engine::LogLevel::Error)) << type;
    EXPECT_EQ(Board() != nullptr, c.boardBuilt);
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(Settings::FirstPlay(), c.flagAfter);
}

// The flag alone decides whether a board is built. While it is false, a record only suppresses the
// popups, and the flag then stays false; without a record both popups are requested and the flag
// is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartTest,
    ::testing::Values(FirstStartCase{false, false, false, {"TutorialPopup", "WorldMapPopup"}, true},
                      FirstStartCase{false, true, false, {}, false},
                      FirstStartCase{true, true, true, {}, true},
                      FirstStartCase{true, false, true, {}, true}));

TEST_F(LoadingTest, CharacterUpgradeRedrawsEveryPieceAndRebuildsTheBackground) {
    Seed(Levels({{0, A(0)}, {5, A(0)}, {9, A(2)}}), 1e7);
    Launch();
    Frames(2);
    engine::Ref<engine::GameObject> oldBackground = game->Background();
    // Checked while the background should still exist; otherwise an empty reference would make the
    // later check pass without proving anything.
    ASSERT_TRUE(oldBackground);
    ASSERT_TRUE(Running()->UpgradeCharacter());
    // Read before another frame runs, so the upgrade itself must redraw the views. Both pieces of
    // level 0 rise to 1, while the piece of level 2 keeps its level.
    EXPECT_EQ(View(0)->name->text(), "Alpha 1");
    EXPECT_EQ(View(5)->name->text(), "Alpha 1");
    EXPECT_EQ(View(9)->name->text(), "Alpha 2");
    // The old background needs this frame to be destroyed, unlike the names, which change at once.
    Frames(1);
    EXPECT_FALSE(oldBackground);
    EXPECT_NE(game->Background(), nullptr);
}

} // namespace
} // namespace board_test
