/*
 * Drives the HUD's popups against a running board and checks what they show, what they change in
 * the game data and which analytics lines they cause. A test starts the game, brings a popup up
 * through play or the stack, calls its handlers directly and then runs about 0.3 s so that the
 * closing frame leaves the stack. Several tests call a handler again during that closing time,
 * because a popup still exists then and must not pay, travel or run an action twice.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "foundation/EventDispatcher.h"
#include "hud_fixture.h"
#include "model/Logic.h"
#include "model/Square.h"
#include "platform/render/MeshRenderer.h"

namespace {

using hudtest::ScreenTest;

class PopupTest : public ScreenTest {
  protected:
    // Shown, started (the start step runs in the next frame) and fully open.
    template <class T> T* Open() {
        // The frame is taken from the stack before time passes, so the caller gets the one just
        // shown even if its start step puts something else on top.
        stack->Show<T>(std::any{}, false, true);
        T* frame = TopFrame<T>();
        Run(0.3f);
        return frame;
    }
    // The board holds exactly one piece, of `level`, and is saved so.
    void OnlyPiece(int level) {
        // All cells are emptied first, so the highest level on the board is exactly `level`.
        // Saving matters as well: a restart reads the stored record, not this one.
        auto& cells = Data().board->data;
        for (auto& c : cells)
            c->Set(0, Square::Type::None);
        cells[5]->Set(level, Square::Type::Active);
        Data().Save();
    }
    LevelUpPopup* RiseToLevelOne() {
        // Puts the experience one point below the threshold, so a single point crosses it and the
        // popup is on the stack before any frame runs. The result is null if no popup came, which
        // callers have to check.
        Data().currentExp = Data().CurrentExpMax() - 1;
        Data().AddExp(1);
        auto* popup = TopFrame<LevelUpPopup>();
        Run(0.3f);
        return popup;
    }
};

TEST_F(PopupTest, TheFirstLevelUpShowsLevelTwoWithItsBonusAndCollectingPaysOnce) {
    Start();
    LevelUpPopup* popup = RiseToLevelOne();
    ASSERT_NE(popup, nullptr);
    // Levels are stored from 0 and shown from 1: rising from 0 to 1 reads LEVEL 2, while the bonus
    // is looked up with the old level, 0.
    EXPECT_EQ(popup->level->text(), "LEVEL 2");
    EXPECT_EQ(popup->bonus->text(), Logic::GetLevelUpBonus(0).FormattedString());
    const auto lines = Analytics();
    ASSERT_EQ(lines.size(), 2u);
    // The start of the new level is reported before the finish of the old one, both with the shown
    // numbers, 2 and 1.
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"level", 2}}));
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"level", 1}}));

    const double before = Data().Coin().Value();
    popup->Collect();
    // A second collect while it closes pays nothing more.
    popup->Collect();
    EXPECT_DOUBLE_EQ(Data().Coin().Value(), before + Logic::GetLevelUpBonus(0).Value());
    Run(0.3f);
    EXPECT_TRUE(NoFrame());
}

TEST_F(PopupTest, ClosingTheLevelUpPopupAnyOtherWayGrantsNothing) {
    Start();
    LevelUpPopup* popup = RiseToLevelOne();
    // Read after the popup has opened, so an equal amount at the end also shows that opening it
    // paid nothing in advance.
    const double before = Data().Coin().Value();
    popup->OnCloseButtonClicked();
    Run(0.3f);
    EXPECT_TRUE(NoFrame());
    EXPECT_EQ(Data().Coin().Value(), before);
}

TEST_F(PopupTest, TheNewPresidentPopupShowsTheRecordAndItsModelOverTheInterface) {
    const auto record = Themes().CurrentTheme()->SquareExpression(4);
    engine::GameObject* figure = engine::GameObject::CreateTemplate("Figure");
    engine::GameObject::Create("Mesh", figure->transform())->AddComponent<engine::MeshRenderer>();
    engine::Resources::RegisterTemplate(record->prefab, figure);
    Start();
    OnlyPiece(4);
    auto* popup = Open<NewCharacterPopup>();
    ASSERT_NE(popup, nullptr);
    // The number shown is the level plus one, so the piece of level 4 is the fifth president.
    EXPECT_EQ(popup->index->text(), "5");
    EXPECT_EQ(popup->name->text(), record->name);
    EXPECT_EQ(popup->info->text(), "PRESIDENT " + record->info);
    const auto lines = Analytics();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "unlock_character");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"name", record->name}}));

    ASSERT_NE(popup->Model(), nullptr);
    EXPECT_EQ(popup->Model()->transform()->parent(), popup->parent.get());
    EXPECT_EQ(popup->Model()->GetComponentInChildren<engine::MeshRenderer>()->sortingOrder(),
              NewCharacterPopup::ModelSortingOrder);
    // In the world at the middle of the screen (where the panel is), at its
    // full size once the panel has popped in.
    EXPECT_NEAR(popup->parent->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(popup->parent->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(popup->parent->lossyScale().x, 2.0f, 1e-3f);
}

// `highest` is the level of the board's single piece; `newArea` tells whether an area begins
// exactly there.
struct AreaCase {
    int highest;
    bool newArea;
};

// The parameter comes in through the interface class because PopupTest is already a gtest fixture;
// TestWithParam would add a second Test base.
class NewAreaChainTest : public PopupTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(NewAreaChainTest, ClosingTheNewPresidentPopupAnnouncesANewAreaOnlyWhenOneBegins) {
    const AreaCase c = GetParam();
    Start();
    OnlyPiece(c.highest);
    auto* president = Open<NewCharacterPopup>();
    int announced = 0;
    const auto id = Halvane::Common::ListenerId::Tagged(this, 1);
    EventDispatcher::Instance().AddListener(EventKey::NEW_AREA, id, [&announced] { ++announced; });
    // Kept for its address: a changed pointer afterwards means the board was rebuilt, an equal one
    // that it was left alone.
    SubGame* before = Game::Instance()->SubGame();
    president->OnCloseButtonClicked();
    // A second close while it closes starts nothing more.
    president->OnCloseButtonClicked();
    Run(0.4f);
    // Removed before the early return below, since the callback refers to the local counter.
    EventDispatcher::Instance().RemoveListener(EventKey::NEW_AREA, id);
    // Level 7 begins the area 7-14 and passes on to the checks below. 8 lies inside it, 6 ends the
    // first area, and 0 announces nothing although the first area begins there.
    if (!c.newArea) {
        EXPECT_EQ(announced, 0);
        EXPECT_TRUE(NoFrame());
        EXPECT_EQ(Game::Instance()->SubGame(), before);
        return;
    }
    EXPECT_EQ(announced, 1);
    // Restarted on the saved board, now in its new area.
    EXPECT_NE(Game::Instance()->SubGame(), before);
    EXPECT_EQ(Data().ValueMax(), c.highest);
    auto* area = TopFrame<NewAreaPopup>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->logo->sprite()->name(), Themes().CurrentTheme()->GetBackgroundData(c.highest)->logo);
}

// The first theme's areas are 0-6, 7-14, ...
INSTANTIATE_TEST_SUITE_P(Areas, NewAreaChainTest,
                         ::testing::Values(AreaCase{7, true}, AreaCase{8, false}, AreaCase{6, false},
                                           AreaCase{0, false}));

TEST_F(PopupTest, GoOnTheWinPopupOpensTheNextThemeOnAFreshBoardOnce) {
    Start();
    Data().AddCoin(SecuredDouble(777.0));
    Data().Save();
    // The stored text of the first theme is kept whole, so the last check catches any write to it
    // after the travel.
    const std::string first = IPlayerPrefs::GetString(Themes()[0]->dataName);
    ASSERT_EQ(Themes()[1]->GameData(), nullptr);

    auto* win = Open<WinPopup>();
    win->Go();
    // Were this second call to count, the current theme would be 2 instead of 1.
    win->Go();
    Run(0.3f);
    EXPECT_TRUE(NoFrame());
    EXPECT_EQ(Themes().CurrentThemeIndex(), 1);
    ASSERT_NE(Themes()[1]->GameData(), nullptr);
    EXPECT_EQ(Data().Coin().Value(), 0.0);
    EXPECT_EQ(IPlayerPrefs::GetString(Themes()[0]->dataName), first);
}

TEST_F(PopupTest, TheYesNoPopupShowsOnlyTheButtonsItIsGivenAndRunsTheirActions) {
    Start();
    YesNoPopup* popup = nullptr;
    stack->Show<YesNoPopup>(popup, std::any{}, false, false);
    ASSERT_NE(popup, nullptr);
    // A missing label hides its button, and a missing action still leaves the button closing the
    // popup, as the Yes below shows.
    popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr);
    EXPECT_EQ(popup->title->text(), "President Max!");
    EXPECT_EQ(popup->yesText->text(), "OK");
    EXPECT_TRUE(popup->buttonYes->activeSelf());
    EXPECT_FALSE(popup->buttonNo->activeSelf());
    Run(0.3f);
    popup->Yes();
    Run(0.3f);
    EXPECT_TRUE(NoFrame());

    int yes = 0, no = 0;
    stack->Show<YesNoPopup>(popup, std::any{}, false, false);
    popup->SetContent(
        "SELL", "NO", "Sell it?", [&yes] { ++yes; }, [&no] { ++no; });
    EXPECT_TRUE(popup->buttonNo->activeSelf());
    Run(0.3f);
    // The first No runs its action and starts the close. The two calls after it arrive before the
    // frame is gone, so the counts must stay at one and zero.
    popup->No();
    // The close forgets both actions: a tap while it closes runs nothing.
    popup->Yes();
    popup->No();
    Run(0.3f);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);

    stack->Show<YesNoPopup>(popup, std::any{}, false, false);
    popup->SetContent(std::nullopt, std::nullopt, "", nullptr, nullptr);
    EXPECT_FALSE(popup->buttonYes->activeSelf());
    EXPECT_FALSE(popup->buttonNo->activeSelf());
}

TEST_F(PopupTest, TheNotificationPopupShowsItsTextsAndItsButtonClosesIt) {
    Start();
    NotificationPopup* popup = nullptr;
    stack->Show<NotificationPopup>(popup, std::any{}, false, true);
    ASSERT_NE(popup, nullptr);
    popup->UpdateUI("Saved", "Your progress is safe.");
    EXPECT_EQ(popup->title->text(), "Saved");
    EXPECT_EQ(popup->status->text(), "Your progress is safe.");
    Run(0.3f);
    // Fires the button's own event instead of calling a handler, so the wiring is tested too. The
    // popup is marked as closing at once but leaves the stack only after its animation.
    popup->confirmButton->onClick.Invoke();
    EXPECT_TRUE(popup->closing());
    Run(0.3f);
    EXPECT_TRUE(NoFrame());
}

} // namespace
