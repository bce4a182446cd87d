// The progress screens of the whole game, driven by touches on the real
// templates: the coin counter and the upgrade buttons, the level-up reward,
// the new-president and new-area chain, the win and the next nation.
#include <string>

#include "E2eFixture.h"
#include "board/SquareView.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "foundation/SecuredDouble.h"
#include "foundation/Settings.h"
#include "model/Logic.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "screens/CharacterUpgradeButton.h"
#include "screens/CoinView.h"
#include "screens/GamePlayUI.h"
#include "screens/IncomeUpgradeButton.h"
#include "screens/LevelUpPopup.h"
#include "screens/NewAreaPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/TimeUpgradeButton.h"
#include "screens/WinPopup.h"
#include "screens/YesNoPopup.h"

using namespace content::taps;

using namespace e2e;
using nlohmann::json;

namespace {

// Expected amounts go through the game's own formatter, so the tests compare values without fixing
// how large numbers are abbreviated.
std::string Money(double amount) {
    return SecuredDouble(amount).FormattedString();
}

std::string SpriteName(const engine::ui::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("<none>");
}

// Events whose name ends in `suffix`, in the order logged, so `back()` is the latest: "_upgrade"
// catches the character, time and income upgrades alike. The length is compared first because the
// unsigned subtraction would wrap for a name shorter than the suffix.
std::vector<json> Named(const std::vector<json>& events, const std::string& suffix) {
    std::vector<json> out;
    for (const json& e : events) {
        const std::string name = e["event"];
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    }
    return out;
}

} // namespace

TEST_F(GameTest, UpgradesSellAtTheirExactPriceLogTheirLevelAndTheLabelsFollowTheCoins) {
    // No pieces: nothing earns and the first spawn is seconds away, so every coin is accounted for.
    GameData seed;
    // The prices are those of an untouched record, so the sum buys each upgrade exactly once.
    const double total = seed.CostCharacter().Value() + seed.CostTime().Value() + seed.CostIncome().Value();
    seed.coin = SecuredDouble(total);
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    Start();
    session_->StepSeconds(0.3);
    auto* coins = Find<CoinView>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(TextOf(coins->text), Money(total));

    // One row per button. The two functions read that button's level and price from whichever
    // record they are given, so a single loop can follow the live game for all three.
    struct Case {
        const char* button;
        const char* event;
        int (*stored)(const GameData&);
        double (*price)(const GameData&);
    };
    const Case cases[] = {
        {kCharacterUpgradeButton, "character_upgrade", [](const GameData& d) { return d.characterLevel; },
         [](const GameData& d) { return d.CostCharacter().Value(); }},
        {kTimeUpgradeButton, "time_upgrade", [](const GameData& d) { return d.timeLevel; },
         [](const GameData& d) { return d.CostTime().Value(); }},
        {kIncomeUpgradeButton, "income_upgrade", [](const GameData& d) { return d.incomeLevel; },
         [](const GameData& d) { return d.CostIncome().Value(); }},
    };
    double left = total;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = engine::GameObject::Find(c.button)->GetComponent<UpgradeButton>();
        ASSERT_NE(button, nullptr);
        // Taken before the tap, because buying raises the level and with it the price the record
        // reports.
        const double price = c.price(*Live());
        EXPECT_EQ(TextOf(button->level), "LEVEL 1");
        EXPECT_EQ(TextOf(button->cost), Money(price));
        // Enough coins (the last purchase spends exactly what is left): the face says so.
        EXPECT_EQ(button->iconButton->sprite(), button->active);

        ASSERT_TRUE(Tap(c.button));
        left -= price;
        // The record counts levels from 0 and the label from 1: a stored 1 is shown as "LEVEL 2",
        // while the event carries the stored number.
        EXPECT_EQ(c.stored(*Live()), 1);
        EXPECT_DOUBLE_EQ(Live()->Coin().Value(), left);
        EXPECT_EQ(TextOf(coins->text), Money(left));
        EXPECT_EQ(TextOf(button->level), "LEVEL 2");
        EXPECT_EQ(TextOf(button->cost), Money(c.price(*Live())));
        EXPECT_EQ(Named(AnalyticsEvents(), "_upgrade").back(), Event(c.event, {{"level", 1}}));
    }
    EXPECT_EQ(Live()->Coin().Value(), 0.0);
    // The character button now shows the president that spawns at the new level.
    auto* character = Find<CharacterUpgradeButton>();
    // The character level is the index of the president that spawns; one upgrade makes it 1.
    EXPECT_EQ(SpriteName(character->process.get()), Themes().Themes()[0]->sprites[1]->icon);

    // Out of coins: every face is grey and a tap buys nothing and logs nothing.
    for (const Case& c : cases) {
        auto* button = engine::GameObject::Find(c.button)->GetComponent<UpgradeButton>();
        EXPECT_EQ(button->iconButton->sprite(), button->disable) << c.button;
        ASSERT_TRUE(Tap(c.button, 0.2));
        // The level must still be 1 after a tap without coins, and the event count below must stay
        // at the three real purchases.
        EXPECT_EQ(c.stored(*Live()), 1) << c.button;
    }
    EXPECT_EQ(Named(AnalyticsEvents(), "_upgrade").size(), 3u);
    Stop();

    auto stored = StoredRecord();
    EXPECT_EQ(stored->characterLevel, 1);
    EXPECT_EQ(stored->timeLevel, 1);
    EXPECT_EQ(stored->incomeLevel, 1);
    EXPECT_EQ(stored->Coin().Value(), 0.0);
}

TEST_F(GameTest, PresidentMaxAtTheLastSpawnLevelAndForTheLastNationsTopPair) {
    const ThemeResource& themes = Themes();
    const int lastTheme = themes.ThemeCount() - 1;
    struct Case {
        const char* what;
        int theme;
        bool topPair; // two top pieces dragged together; otherwise a character upgrade tapped
    };
    for (const Case& c : {Case{"character upgrade at the last spawn level", 0, false},
                          Case{"top pair of the last nation", lastTheme, true}}) {
        SCOPED_TRACE(c.what);
        const auto& theme = themes.Themes()[static_cast<size_t>(c.theme)];
        // Levels count from 0, so the top one is the number of presidents less one.
        const int top = static_cast<int>(theme->sprites.size()) - 1;
        GameData seed = c.topPair ? RecordWith({{0, top}, {1, top}}) : RecordWith({});
        if (!c.topPair) seed.characterLevel = top;
        // Far more than an upgrade could cost, so a refusal can only come from the limit. The
        // balance is later checked as at least this much, since the pieces of the second case may
        // earn meanwhile.
        seed.coin = SecuredDouble(1e30);
        WithStore([&] {
            PlayedBefore();
            IPlayerPrefs::SetInt(ThemeResource::CURRENT_THEME, c.theme);
            IPlayerPrefs::Set(theme->dataName, seed);
        });
        // Counted before the start, so the comparison at the end covers the whole session up to
        // the popup: neither the start nor the refused action may add an event.
        const size_t eventsBefore = AnalyticsEvents().size();
        Start(c.topPair ? ParseScript("0.3 drag 0 1\n") : std::vector<ScriptAction>{});
        session_->StepSeconds(0.3);
        if (!c.topPair) {
            ASSERT_TRUE(Tap(kCharacterUpgradeButton, 0.1));
        }
        session_->StepSeconds(0.5);

        auto* popup = Top<YesNoPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(popup->title), "President Max!");
        EXPECT_TRUE(popup->buttonYes->activeSelf());
        EXPECT_EQ(TextOf(popup->yesText), "OK");
        EXPECT_FALSE(popup->buttonNo->activeSelf());
        // In a nation with another after it, the same pair would open the win popup.
        EXPECT_EQ(Find<WinPopup>(), nullptr);
        // Nothing is charged, bought, merged or logged.
        EXPECT_EQ(Live()->Coin().Value() >= 1e30, true);
        EXPECT_EQ(Live()->characterLevel, seed.characterLevel);
        if (c.topPair) {
            // The refused merge leaves both pieces in their cells, with the dragged one active
            // again.
            EXPECT_EQ(Live()->board->data[0]->Value(), top);
            EXPECT_EQ(Live()->board->data[1]->Value(), top);
            EXPECT_EQ(Live()->board->data[0]->SquareType(), Square::Type::Active);
        }
        EXPECT_EQ(AnalyticsEvents().size(), eventsBefore);

        // OK only closes it.
        ASSERT_TRUE(Tap(kYesButton));
        EXPECT_EQ(OpenFrames(), 0u);
        EXPECT_EQ(Live()->characterLevel, seed.characterLevel);
        Stop();
    }
}

TEST_F(GameTest, ALevelRiseOpensItsRewardThatPaysOnceWhenCollected) {
    // A higher piece on the board, so the merge makes no new president.
    GameData seed = RecordWith({{0, 0}, {1, 0}, {5, 5}});
    // One point below what level 0 needs, so the one scripted merge is enough to reach level 1.
    seed.currentExp = static_cast<int>(Logic::ExpMax(0)) - 1;
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    Start(ParseScript("0.3 drag 0 1\n"));
    session_->StepSeconds(2);

    auto* popup = Top<LevelUpPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Live()->level, 1);
    EXPECT_EQ(TextOf(popup->level), "LEVEL 2");
    // The bonus is that of the level just finished, 0, not of the level reached.
    const double bonus = Logic::GetLevelUpBonus(0).Value();
    EXPECT_EQ(TextOf(popup->bonus), Money(bonus));
    EXPECT_EQ(TextOf(Find<GamePlayUI>()->level), "LEVEL 2");
    EXPECT_EQ(Find<NewCharacterPopup>(), nullptr);
    const auto levels = Named(AnalyticsEvents(), "level_start");
    const auto events = AnalyticsEvents();
    ASSERT_GE(events.size(), 2u);
    // Both events count levels from 1, and the start of the new level is logged before the end of
    // the old one: start 2, then finish 1.
    EXPECT_EQ(events[events.size() - 2], Event("level_start", {{"level", 2}}));
    EXPECT_EQ(events.back(), Event("level_finish", {{"level", 1}}));
    EXPECT_EQ(levels.size(), 1u);

    // Right after an income tick, so the next one cannot land inside the tap.
    UntilIncomeTick();
    // Read right after the tick, so the difference made by the tap is the bonus alone.
    const double before = Live()->Coin().Value();
    ASSERT_TRUE(Tap(kCollectButton, 0.1));
    EXPECT_DOUBLE_EQ(Live()->Coin().Value(), before + bonus);
    EXPECT_EQ(TextOf(Find<CoinView>()->text), Money(before + bonus));
    session_->StepSeconds(0.5);
    EXPECT_EQ(Top<LevelUpPopup>(), nullptr);
    // `Tap` reports false when its target is not there to be touched, so the bonus cannot be
    // collected a second time.
    EXPECT_FALSE(Tap(kCollectButton)) << "the reward popup is gone";
    Stop();
    EXPECT_EQ(StoredRecord()->level, 1);
}

TEST_F(GameTest, ANewPresidentInANewAreaIsAnnouncedThenTheBoardMovesToThatArea) {
    const auto& theme = Themes().Themes()[0];
    // The first area ends at the level of the two pieces; their merge reaches the next.
    const auto& first = theme->backgroundDatas[0];
    const auto& second = theme->backgroundDatas[1];
    // The pair sits at the last level of the first area. If that were 4, the merge would give a 5,
    // which must be where the second area begins; the check below makes sure the two areas adjoin.
    const int level = first->max;
    ASSERT_EQ(second->min, level + 1);
    GameData seed = RecordWith({{0, level}, {1, level}});
    seed.level = 5; // far from a level rise, and no rating step
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    Start(ParseScript("0.3 drag 0 1\n"));
    // Just before the drag at 0.3 seconds, while the board still belongs to the first area.
    session_->StepSeconds(0.25);
    EXPECT_EQ(Game::Instance()->boardBackground->sprite()->name(), first->boardBg);
    session_->StepSeconds(1.75);

    auto* popup = Top<NewCharacterPopup>();
    ASSERT_NE(popup, nullptr);
    const auto& record = theme->sprites[static_cast<size_t>(level + 1)];
    EXPECT_EQ(TextOf(popup->name), record->name);
    EXPECT_EQ(TextOf(popup->info), "PRESIDENT " + record->info);
    // The merged piece has value `level + 1`, and the number shown counts from one, hence `level +
    // 2`: with a level of 4, president 5 in the list is shown as "6".
    EXPECT_EQ(TextOf(popup->index), std::to_string(level + 2));
    EXPECT_NE(popup->Model(), nullptr);
    EXPECT_EQ(Named(AnalyticsEvents(), "unlock_character").back(),
              Event("unlock_character", {{"name", record->name}}));
    EXPECT_TRUE(Settings::NewPresident());
    EXPECT_TRUE(Find<GamePlayUI>()->newPresident->activeSelf());

    ASSERT_TRUE(Tap(kContinueButton, 0.1));
    // The short transition covers the screen, the board is rebuilt for the new area, then the
    // new-area popup shows the area's logo.
    NewAreaPopup* area = nullptr;
    // Looks for the popup before each step and keeps it in `area`, so the loop ends on the frame
    // where it is found, or after 600 frames with null.
    for (int i = 0; i < 600 && !(area = Top<NewAreaPopup>()); ++i)
        session_->Step();
    ASSERT_NE(area, nullptr) << "no new-area popup after ten seconds";
    session_->StepSeconds(0.5);
    EXPECT_EQ(SpriteName(area->logo.get()), second->logo);
    EXPECT_EQ(Game::Instance()->boardBackground->sprite()->name(), second->boardBg);
    // The rebuilt board must have its full set of squares, not the old ones plus new ones. The
    // record comes through unchanged: the merged piece in the target cell, the source cell empty.
    ASSERT_EQ(Game::Instance()->SubGame()->SquareViews.size(), 16u);
    EXPECT_EQ(Live()->board->data[1]->Value(), level + 1);
    EXPECT_EQ(Live()->board->data[0]->SquareType(), Square::Type::None);

    ASSERT_TRUE(Tap(kContinueButton));
    EXPECT_EQ(OpenFrames(), 0u);
    // The badge waits for the album, across a restart too.
    Stop();
    Start();
    session_->StepSeconds(0.3);
    EXPECT_TRUE(Find<GamePlayUI>()->newPresident->activeSelf());
    // The stored board alone now decides the area: its highest piece belongs to the second one, so
    // the restart goes straight to that background.
    EXPECT_EQ(Game::Instance()->boardBackground->sprite()->name(), second->boardBg);
    Stop();
}

TEST_F(GameTest, TheTopPairWinsTheNationAndGoOpensTheNextOnAFreshBoard) {
    const ThemeResource& themes = Themes();
    const auto& first = themes.Themes()[0];
    const auto& next = themes.Themes()[1];
    const int top = static_cast<int>(first->sprites.size()) - 1;
    GameData seed = RecordWith({{0, top}, {1, top}});
    seed.level = 5;
    // Serves as a mark: a fresh record has time level 0, so a change from 3 shows that the next
    // nation's board has taken over.
    seed.timeLevel = 3;
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    Start(ParseScript("0.3 drag 0 1\n"));
    session_->StepSeconds(1);
    ASSERT_NE(Top<WinPopup>(), nullptr);
    // The pair does not merge on a win; both pieces stay where they were.
    EXPECT_EQ(Live()->board->data[0]->Value(), top);
    EXPECT_EQ(Live()->board->data[1]->Value(), top);

    ASSERT_TRUE(Tap(kGoButton, 0.1));
    // Ends as soon as the live record is another one, or is absent during the change, and after
    // 600 frames at the latest. The two seconds that follow let the transition finish before
    // anything is checked.
    for (int i = 0; i < 600 && Live() && Live()->timeLevel == 3; ++i)
        session_->Step();
    session_->StepSeconds(2);
    EXPECT_EQ(ThemeResource::Instance()->CurrentThemeIndex(), 1);
    EXPECT_EQ(OpenFrames(), 0u);
    auto live = Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->timeLevel, 0);
    // A fresh board holds exactly two active pieces, both of the lowest value.
    int pieces = 0;
    for (const auto& cell : live->board->data)
        if (cell->SquareType() == Square::Type::Active) {
            ++pieces;
            EXPECT_EQ(cell->Value(), 0);
        }
    EXPECT_EQ(pieces, 2);
    // The buttons redraw for the new board and its president.
    EXPECT_EQ(TextOf(Find<TimeUpgradeButton>()->level), "LEVEL 1");
    EXPECT_EQ(SpriteName(Find<CharacterUpgradeButton>()->process.get()), next->sprites[0]->icon);
    EXPECT_EQ(Game::Instance()->boardBackground->sprite()->name(), next->backgroundDatas[0]->boardBg);
    Stop();

    // The finished nation keeps its board; the next one is where the game starts now.
    auto kept = StoredRecordOf(first->dataName);
    // Read after the run, the finished nation still has its top pieces and time level 3: the fresh
    // board went under the next nation's own name.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->board->data[0]->Value(), top);
    EXPECT_EQ(kept->timeLevel, 3);
    ASSERT_TRUE(StoredRecordOf(next->dataName));
    IPlayerPrefs::Open(dir_);
    // The default is the first nation, so a 1 can only come from the store.
    EXPECT_EQ(IPlayerPrefs::GetInt(ThemeResource::CURRENT_THEME, 0), 1);
    IPlayerPrefs::Close();
}
