// The running board's clocks: the spawn timer and the income tick with its labels.
#include <gmock/gmock.h>

#include "BoardFixture.h"

namespace board_test {
namespace {

using Type = Square::Type;

// Boxes, disabled and free cells are not counted.
int ActiveCount(const GameData& record) {
    return record.board->GetSquareCount(Type::Active);
}

// The income labels currently shown over a cell (copies of its template).
std::vector<std::string> Labels(SquareView* view) {
    std::vector<std::string> out;
    for (engine::Transform* child : view->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        // Skips the template itself by pointer and any inactive child; children without a text are
        // passed over next.
        if (go == view->bonus.get() || !go->activeSelf()) continue;
        if (auto* text = go->GetComponent<engine::TextMesh>()) out.push_back(text->text());
    }
    return out;
}

using ClockTest = BoardTest;

TEST_F(ClockTest, FirstSpawnComesFourSecondsAfterTheBoardWithSoundEffectAndSave) {
    Seed(Levels({{0, A(0)}}));
    Launch();
    Frames(1); // the board is built in this frame
    int frames = 0;
    // Ends when a second piece appears; the limit of 400 frames keeps a missing spawn from hanging
    // the test.
    while (ActiveCount(*Running()) == 1 && frames < 400) {
        Frames(1);
        ++frames;
        // With the build frame, 121 of 240 frames have passed, a ratio of about 0.504.
        if (frames == 120) {
            EXPECT_NEAR(Board()->TimeRatio(), 0.5f, 0.02f);
        }
    }
    // 4 s at 60 frames per second, counting the build frame.
    EXPECT_NEAR(frames, 239, 1);
    EXPECT_EQ(ActiveCount(*Stored()), 2);
    EXPECT_EQ(SoundsPlayed("openBox"), 1);
    EXPECT_NEAR(Board()->TimeRatio(), 0.0f, 1e-6f);

    // The new-piece effect stands on the new cell for two seconds.
    engine::GameObject* effect = engine::Scene::Active().Find("NewCharacterEffect(Clone)");
    // Accepts the object with or without the clone suffix.
    if (!effect) effect = engine::Scene::Active().Find("NewCharacterEffect");
    ASSERT_NE(effect, nullptr);
    int spawned = -1;
    // Cell 0 held the seeded piece, so any other active cell is the spawned one.
    for (int i = 0; i < 16; ++i)
        if (i != 0 && Cell(i)->IsActive()) spawned = i;
    ASSERT_GE(spawned, 0);
    EXPECT_EQ(effect->transform()->position(), View(spawned)->transform()->position());
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> alive(effect);
    // Two seconds are 120 frames; one more lets the removal take effect.
    Frames(121);
    EXPECT_FALSE(alive);
}

TEST_F(ClockTest, FullBoardNeitherSpawnsNorAdvancesTheTimer) {
    std::map<int, CellState> full;
    // Levels repeat 0, 1, 2, 3, so cells 0 and 4 both hold level 0 and can merge below.
    for (int i = 0; i < 16; ++i)
        full[i] = A(i % 4);
    Seed(Levels(full));
    Launch();
    Frames(1);
    // Six seconds, well past the four-second interval.
    Frames(60 * 6);
    EXPECT_EQ(SoundsPlayed("openBox"), 0);
    EXPECT_EQ(Board()->TimeRatio(), 0.0f);
    // A merge frees a cell: a full interval later the next piece arrives.
    Drag(0, 4);
    const int64_t start = engine::Time::frameCount();
    // The cell becomes free only when the merge finishes, so the count below starts there and not
    // at the drop.
    while (Running()->BoardFull() && engine::Time::frameCount() - start < 120)
        Frames(1);
    ASSERT_FALSE(Running()->BoardFull());
    int frames = 0;
    while (!Running()->BoardFull() && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 240, 2);
}

TEST_F(ClockTest, IncomeTickAddsTheBoardsIncomeEverySecondAndShowsEachPiecesShare) {
    Seed(Levels({{0, A(0)}, {1, A(0)}, {2, A(0)}, {3, A(3)}}), 100);
    Launch();
    // Listening starts before the build frame, so a raise during the build would also be counted.
    EventLog events({EventKey::OnCoinChanged});
    Frames(1);
    Frames(60);
    EXPECT_EQ(events.Count(EventKey::OnCoinChanged), 1);
    // Three level-0 pieces earn 7 each and the level-3 piece 189, so a tick adds 210 and 100
    // becomes 310; after the second tick it is 520.
    EXPECT_DOUBLE_EQ(Running()->Coin().Value(), 100 + 3 * 7 + 189);
    EXPECT_THAT(Labels(View(0)), ::testing::ElementsAre("+7"));
    EXPECT_THAT(Labels(View(3)), ::testing::ElementsAre("+189"));
    EXPECT_TRUE(Labels(View(4)).empty()) << "a free cell shows no label";
    Frames(60);
    EXPECT_EQ(events.Count(EventKey::OnCoinChanged), 2);
    EXPECT_DOUBLE_EQ(Running()->Coin().Value(), 100 + 2 * (3 * 7 + 189));
    // Half a second is 30 frames, plus one.
    Frames(31);
    EXPECT_DOUBLE_EQ(Stored()->Coin().Value(), 100 + 2 * (3 * 7 + 189))
        << "the coins reach the store within half a second";
    // Brings the total to 246 frames. Ticks fall near frames 61, 121, 181 and 241; the first label
    // has expired by then, leaving three.
    Frames(60 * 2 + 5 - 31);
    EXPECT_EQ(Labels(View(3)).size(), 3u) << "each label lives three seconds";
}

// A long amount shrinks to stay in its column; a short one keeps its size.
TEST_F(ClockTest, IncomeLabelsStayWithinTheirColumn) {
    Seed(Levels({{0, A(0)}, {1, A(10)}}));
    Launch();
    Frames(1);
    // The column is narrowed after the views exist but before the first tick creates a label.
    for (int i : {0, 1})
        View(i)->bonusWidth = 0.8f;
    Frames(60);
    int labels = 0;
    for (int i : {0, 1})
        for (engine::Transform* child : View(i)->transform()->children()) {
            engine::GameObject* go = child->gameObject();
            if (go == View(i)->bonus.get() || !go->activeSelf()) continue;
            const auto* text = go->GetComponent<engine::TextMesh>();
            if (!text) continue;
            ++labels;
            SCOPED_TRACE(text->text());
            // Allows a text width of about 0.683, since 0.82 divided by 1.2 is the limit.
            EXPECT_LE(text->size().x * 1.2f, 0.8f + 0.02f);
            if (i == 0) {
                EXPECT_FLOAT_EQ(text->characterSize(), 1.0f);
            } else if (i == 1) {
                EXPECT_LT(text->characterSize(), 1.0f);
            }
        }
    // Without this count the loop would pass even if no label had appeared.
    EXPECT_EQ(labels, 2);
}

TEST_F(ClockTest, AnEmptyBoardStillAnnouncesItsCoinsEveryTick) {
    Seed(Levels({}));
    Launch();
    EventLog events({EventKey::OnCoinChanged});
    // The build frame plus two seconds covers exactly two ticks; each raises the event although
    // the income is zero.
    Frames(1 + 60 * 2);
    EXPECT_EQ(events.Count(EventKey::OnCoinChanged), 2);
    EXPECT_EQ(Running()->Coin().Value(), 0);
}

} // namespace
} // namespace board_test
