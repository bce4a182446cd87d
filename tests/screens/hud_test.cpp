/*
 * Checks what the HUD shows when the game record changes or an event is dispatched: labels,
 * progress bar and ring, the badge, flying stars and popups. A test first stores whatever the HUD
 * should find, then calls Start(), then alters the record through Data() and steps time. Some
 * results are expected at once, such as the coin and level labels, while others must wait for an
 * animation, so the amounts of time run are part of what is tested. The last two tests cover text
 * rendered ahead of an income tick and a world point that follows a UI element.
 */
#include <gmock/gmock.h>

#include <functional>

#include <glm/geometric.hpp>

#include "foundation/EventDispatcher.h"
#include "hud_fixture.h"
#include "model/Square.h"
#include "platform/render/Text.h"
#include "screens/RunningGame.h"
#include "screens/WorldAnchor.h"

namespace {

using hudtest::ScreenTest;

class HudTest : public ScreenTest {
  protected:
    // Two active pieces of `level` in the first two cells, the rest free.
    std::pair<std::shared_ptr<Square>, std::shared_ptr<Square>> Pair(int level) {
        // The board's own cells are changed in place and returned, not copies, so a merge of the
        // pair acts on the live board. All cells are emptied first because a test may call this
        // again after a merge. The board needs at least two cells.
        auto& cells = Data().board->data;
        for (auto& c : cells)
            c->Set(0, Square::Type::None);
        cells[0]->Set(level, Square::Type::Active);
        cells[1]->Set(level, Square::Type::Active);
        return {cells[0], cells[1]};
    }
    float Ratio() {
        // Both sides are converted before dividing: 20 of 40 must give 0.5, where whole-number
        // division would give 0.
        return static_cast<float>(Data().currentExp) / static_cast<float>(Data().CurrentExpMax());
    }
};

// The first two fields go into the saved game; the other three are what the HUD must show for
// them. The label is one above the stored level, the number is not.
struct Progress {
    int level;
    int exp;
    const char* label;
    float bar;
    const char* number;
};

class HudProgressTest : public HudTest, public ::testing::WithParamInterface<Progress> {};

TEST_P(HudProgressTest, TheSavedProgressIsDrawnOneFrameAfterTheStart) {
    const Progress p = GetParam();
    GameData saved;
    saved.level = p.level;
    saved.currentExp = p.exp;
    saved.coin = SecuredDouble(1234567.0);
    // The record has to be stored before Start(), since the test is about what the HUD draws from
    // a saved game.
    Saved(saved);
    Start();
    Run(0.6f);
    EXPECT_EQ(hud.Level()->text(), p.label);
    EXPECT_NEAR(hud.Bar()->fillAmount(), p.bar, 1e-6f);
    EXPECT_NEAR(hud.Ring()->fillAmount(), p.bar, 1e-6f);
    // The second display holds the level as stored.
    EXPECT_EQ(hud.LevelNumber()->text(), p.number);
    EXPECT_EQ(hud.Coins()->text(), SecuredDouble(1234567.0).FormattedString());
}

// A fresh game; level 3 with 20 experience (limit 5 * 2^3 = 40).
INSTANTIATE_TEST_SUITE_P(Saved, HudProgressTest,
                         ::testing::Values(Progress{0, 0, "LEVEL 1", 0.0f, "0"},
                                           Progress{3, 20, "LEVEL 4", 0.5f, "3"}));

TEST_F(HudTest, TheCoinLabelFollowsEveryChangeAndKeepsItsTextWithoutABoard) {
    Start();
    Data().AddCoin(SecuredDouble(25000.0));
    EXPECT_EQ(hud.Coins()->text(), SecuredDouble(25000.0).FormattedString());
    Data().SpendCoin(SecuredDouble(5000.0));
    EXPECT_EQ(hud.Coins()->text(), SecuredDouble(20000.0).FormattedString());

    // This shared pointer keeps the record alive after the game lets go of its board, so a late
    // coin change can still be announced. The label must then stay at 20000 rather than follow to
    // 20001.
    std::shared_ptr<GameData> record = Game::Instance()->SubGame()->GameData();
    Game::Instance()->Reset();
    record->AddCoin(SecuredDouble(1.0));
    EXPECT_EQ(hud.Coins()->text(), SecuredDouble(20000.0).FormattedString());
}

TEST_F(HudTest, ALevelRiseRedrawsAtOnceOpensTheLevelUpPopupAndMovesTheBarASecondLater) {
    Start();
    // One point short of the limit, so the experience from a single merge is enough to raise the
    // level.
    Data().currentExp = Data().CurrentExpMax() - 1;
    auto [main, support] = Pair(0);
    Data().Merge(main, support);
    EXPECT_EQ(Data().level, 1);
    EXPECT_EQ(hud.Level()->text(), "LEVEL 2");
    EXPECT_NE(TopFrame<LevelUpPopup>(), nullptr);

    Data().AddExp(5);
    auto [a, b] = Pair(1);
    Data().Merge(a, b);
    // Taken after both the added points and the second merge, so it is the final goal of the bar,
    // whichever change started the movement.
    const float expected = Ratio();
    // At 0.9 seconds the bar must still be empty; by 1.6 seconds the delay and the movement are
    // both over.
    Run(0.9f);
    EXPECT_NEAR(hud.Bar()->fillAmount(), 0.0f, 1e-6f);
    Run(0.7f);
    EXPECT_NEAR(hud.Bar()->fillAmount(), expected, 1e-5f);
}

TEST_F(HudTest, TheNewPresidentBadgeIsStoredAndClearedByTheAlbum) {
    Start();
    EXPECT_FALSE(hud.Badge()->activeSelf());
    EventDispatcher::Instance().Dispatch(EventKey::NEW_PET);
    EXPECT_TRUE(hud.Badge()->activeSelf());
    EXPECT_TRUE(Settings::NewPresident());

    engine::Transform* icon = hud.panel->presidentInfo->transform();
    // No frame has been stepped since the event, so this is still the scale at rest, before the
    // shake has touched it.
    const glm::vec3 rest = icon->localScale();
    Run(0.3f);
    EXPECT_NE(icon->localScale(), rest);
    // Another announcement keeps the badge and shakes again; the shake
    // settles on the icon's own scale however many were started.
    EventDispatcher::Instance().Dispatch(EventKey::NEW_PET);
    EXPECT_TRUE(hud.Badge()->activeSelf());
    Run(10.5f);
    EXPECT_EQ(icon->localScale(), rest);

    // Called directly instead of through a tap; both the stored flag and the visible badge must
    // go.
    hud.panel->OpenPresidentPopup();
    EXPECT_FALSE(Settings::NewPresident());
    EXPECT_FALSE(hud.Badge()->activeSelf());
}

TEST_F(HudTest, AfterARestartTheBadgeShowsTheStoredFlag) {
    // Set before Start() and with no event dispatched, so the badge can only come from the stored
    // flag.
    Settings::SetNewPresident(true);
    Start();
    EXPECT_TRUE(hud.Badge()->activeSelf());
}

TEST_F(HudTest, StarsFlyFromTheMergedPieceToTheLevelAndMoveTheRingWhenTheyArrive) {
    Start();
    Data().AddExp(3);
    auto [main, support] = Pair(2);
    Data().Merge(main, support);
    engine::GameObject* trail = engine::GameObject::Find("StarTrail");
    // Fatal, because the trail is dereferenced further down.
    ASSERT_NE(trail, nullptr);
    const float before = hud.Ring()->fillAmount();
    // The stars are still flying at 0.5 seconds and have landed by 1.1. The ring waits for them
    // although the experience was already added by the merge.
    Run(0.5f);
    EXPECT_FLOAT_EQ(hud.Ring()->fillAmount(), before);
    Run(0.6f);
    EXPECT_NEAR(hud.Ring()->fillAmount(), Ratio(), 1e-6f);
    EXPECT_FALSE(trail->GetComponent<engine::ParticleSystem>()->isEmitting());
    Run(2.1f);
    // Looked up by name again, because the old pointer may no longer be used once the object is
    // gone.
    EXPECT_EQ(engine::GameObject::Find("StarTrail"), nullptr);
}

// The piece is created here and never placed on the board, so no view shows it and there is no
// place for stars to start from. The event must pass without leaving a trail object.
TEST_F(HudTest, AMergeOfACellWithoutAViewFliesNothing) {
    Start();
    // A cell of a board rebuilt since.
    EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE,
                                         std::make_shared<Square>(3, Square::Type::Active));
    EXPECT_EQ(engine::GameObject::Find("StarTrail"), nullptr);
}

TEST_F(HudTest, EverySixthLevelAsksForARatingUntilThePlayerHasRated) {
    Settings::SetRated(false);
    Start();
    // Zero is a multiple of six too, so a plain remainder test would ask a player who has only
    // just begun.
    EXPECT_EQ(TopFrame<RateMePopup>(), nullptr) << "a new game at level 0 is not asked";

    // Level 5 to 6: the level-up popup and the prompt; then rated: only the level-up popup.
    Data().level = 5;
    // The limit depends on the level, so the level has to be set first.
    Data().currentExp = Data().CurrentExpMax() - 1;
    Data().AddExp(1);
    EXPECT_EQ(stack->GetFrames().size(), 2u);
    // Clears both popups, so the next count starts from nothing.
    stack->DismissAllFrames();
    Settings::SetRated(true);
    // Rising to 12 would be the next occasion to ask; only the rated flag keeps the prompt away.
    Data().level = 11;
    Data().currentExp = Data().CurrentExpMax() - 1;
    Data().AddExp(1);
    ASSERT_EQ(stack->GetFrames().size(), 1u);
    EXPECT_NE(TopFrame<LevelUpPopup>(), nullptr);
}

} // namespace

// Every income tick finds its amount already rendered: a moment after each
// change the label renders the amount the next tick brings.
TEST_F(HudTest, TheCoinLabelRendersTheNextIncomeAmountBeforeTheTick) {
    Start();
    engine::ui::Text* label = hud.Coins();
    engine::TextCache& cache = engine::TextCache::Instance();
    // Without income there would be no ticks to observe.
    ASSERT_GT(Data().BonusAll().Value(), 0.0);
    // Renders the starting text now, so that its own cache miss is not charged to the first frame
    // of the loop.
    label->mesh();
    std::string shown = label->text();
    int ticks = 0;
    for (int i = 0; i < 60 * 3 + 5; ++i) {
        // Read before the frame, so a miss during the step or the drawing counts. Frames where the
        // text stays the same are skipped below, and that is where the work ahead of time may
        // cause its misses.
        const uint64_t misses = cache.misses();
        Frames();
        label->mesh();
        if (label->text() == shown) continue;
        shown = label->text();
        ++ticks;
        EXPECT_EQ(cache.misses(), misses) << "tick " << ticks << " showing " << shown;
    }
    // Guards against the loop passing because the label never changed.
    EXPECT_GE(ticks, 3);
    // A change the guess did not foresee is rendered when it is shown.
    const uint64_t misses = cache.misses();
    // No frame is stepped in between, so nothing can prepare this amount and drawing it costs
    // exactly one miss.
    Data().AddCoin(SecuredDouble(777777.0));
    label->mesh();
    EXPECT_EQ(cache.misses(), misses + 1);
}

// A world point kept on an element stays on it whatever moves: the element,
// the camera, the screen, or someone moving the point itself.
TEST_F(HudTest, AWorldAnchorStaysOnItsElementWhateverMoves) {
    Start();
    engine::Transform* pill = hud.coins->transform();
    auto* point = engine::GameObject::Create("Point");
    auto* anchor = point->AddComponent<WorldAnchor>();
    anchor->target = pill;
    anchor->depth = 2.0f;
    // Evaluated anew at each call, so it follows the element and the camera as they change. The
    // depth of 2 is replaced in the loop, where a case may alter it.
    auto expected = [&] {
        glm::vec3 p = screens::WorldPointOf(pill);
        p.z = 2.0f;
        return p;
    };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; };
    Frames();
    EXPECT_TRUE(near(point->transform()->position(), expected()));
    const glm::vec3 first = point->transform()->position();

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The changes add up: each case starts from the scene the previous one left, and none is
    // undone.
    const Case cases[] = {
        {"the element moves", [&] { pill->SetLocalPosition(pill->localPosition() + glm::vec3(40, -30, 0)); }},
        {"the camera moves",
         [&] {
             camera->transform()->Translate({0.5f, 0.25f, 0});
         }},
        {"the camera zooms", [&] { camera->SetOrthographicSize(camera->orthographicSize() * 1.25f); }},
        {"the point is moved",
         [&] {
             point->transform()->SetPosition({9, 9, 9});
         }},
        {"its depth changes", [&] { anchor->depth = 3.0f; }},
    };
    for (const Case& c : cases) {
        c.change();
        // One frame is all the anchor gets to catch up.
        Frames();
        glm::vec3 want = expected();
        want.z = anchor->depth;
        EXPECT_TRUE(near(point->transform()->position(), want)) << c.what;
    }
    // Shows that the cases really shifted the point, so the comparisons above were not met by one
    // that stood still.
    EXPECT_FALSE(near(point->transform()->position(), first));
}
