/*
 * Tests the three upgrade buttons of the HUD: character, time and income. They share one sale: a
 * button compares the coins with the price at its stored level, takes the price, raises that
 * level, stores it and reports it. The parameterized test runs this for all three through a table
 * of accessors; the others cover the spawn picture, the last level, a change of theme and a
 * missing board. Records must be stored before the game starts or restarts, since that is when a
 * board reads them.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "hud_fixture.h"
#include "model/Logic.h"

namespace {

using hudtest::ScreenTest;

// What tells one button from another. `price` takes the stored level, so price(0) is the cost of
// the first upgrade, shown as LEVEL 1.
struct Variant {
    const char* event;
    std::function<UpgradeButton*(const hudtest::Hud&)> button;
    std::function<int(const GameData&)> level;
    std::function<SecuredDouble(int)> price;
};

const Variant kVariants[] = {
    {"character_upgrade", [](const hudtest::Hud& h) -> UpgradeButton* { return h.character; },
     [](const GameData& d) { return d.characterLevel; }, Logic::GetCostCharacter},
    {"time_upgrade", [](const hudtest::Hud& h) -> UpgradeButton* { return h.time; },
     [](const GameData& d) { return d.timeLevel; }, Logic::GetCostTime},
    {"income_upgrade", [](const hudtest::Hud& h) -> UpgradeButton* { return h.income; },
     [](const GameData& d) { return d.incomeLevel; }, Logic::GetCostIncome},
};

// The icon's sprite name tells whether the button can be afforded: "active" or "disable".
std::string Face(const UpgradeButton* b) {
    return b->iconButton->sprite() ? b->iconButton->sprite()->name() : "";
}

class UpgradeTest : public ScreenTest {};
class UpgradeVariantTest : public UpgradeTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(UpgradeVariantTest, SellsForExactlyItsPriceAndReportsTheNewStoredLevel) {
    const Variant& v = GetParam();
    Start();
    UpgradeButton* button = v.button(hud);
    EXPECT_EQ(button->level->text(), "LEVEL 1");
    EXPECT_EQ(button->cost->text(), v.price(0).FormattedString());
    EXPECT_EQ(Face(button), "disable");

    // Exactly the price is enough.
    Data().SetCoin(v.price(0));
    // No frame runs in between, so setting the coins has to refresh the button directly.
    EXPECT_EQ(Face(button), "active");
    button->Upgrade();
    EXPECT_EQ(v.level(Data()), 1);
    EXPECT_EQ(Data().Coin().Value(), 0.0);
    EXPECT_EQ(button->level->text(), "LEVEL 2");
    EXPECT_EQ(button->cost->text(), v.price(1).FormattedString());
    EXPECT_EQ(Face(button), "disable");
    // Read from the theme as well as the running data, so a level raised without reaching the
    // theme's record would fail here.
    EXPECT_EQ(v.level(*Themes().CurrentTheme()->GameData()), 1);
    const auto lines = Analytics();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], v.event);
    // The report carries the stored level, 1, while the button now reads LEVEL 2.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"level", 1}}));

    // One coin short: nothing at all.
    Data().SetCoin(SecuredDouble(v.price(1).Value() - 1.0));
    EXPECT_EQ(Face(button), "disable");
    button->Upgrade();
    EXPECT_EQ(v.level(Data()), 1);
    // Still the one line from the sale above: a refused tap reports nothing.
    EXPECT_EQ(Analytics().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Variants, UpgradeVariantTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             // Event names serve as test names because gtest accepts just letters,
                             // digits and underscores there, and they must differ.
                             return std::string(info.param.event);
                         });

TEST_F(UpgradeTest, TheCharacterButtonShowsTheSpawningPresidentFilledByTheSpawnTimer) {
    Start();
    const std::string icon0 = Themes().CurrentTheme()->SquareExpression(0)->icon;
    EXPECT_EQ(hud.character->process->sprite()->name(), icon0);
    EXPECT_EQ(hud.character->processBg->sprite()->name(), icon0);

    Run(1.0f);
    const float ratio = Game::Instance()->SubGame()->TimeRatio();
    // Makes the next check meaningful: near zero, a picture that never fills would pass within the
    // 0.02 tolerance.
    EXPECT_GT(ratio, 0.2f);
    EXPECT_NEAR(hud.character->process->fillAmount(), ratio, 0.02f);
    // The background is the same picture and stays full while the front one fills over it.
    EXPECT_FLOAT_EQ(hud.character->processBg->fillAmount(), 1.0f);

    Data().SetCoin(Logic::GetCostCharacter(0));
    hud.character->Upgrade();
    EXPECT_EQ(hud.character->process->sprite()->name(), Themes().CurrentTheme()->SquareExpression(1)->icon);
}

TEST_F(UpgradeTest, AtTheLastSpawnLevelTheCharacterButtonSaysPresidentMaxAndChargesNothing) {
    // Spawn levels run from 0, so the last one is the count minus one.
    const int last = Themes().AnimalCount() - 1;
    GameData saved;
    saved.characterLevel = last;
    Saved(saved);
    Start();
    // Far more than any price here, so a refusal must come from the level and not from the coins.
    Data().SetCoin(SecuredDouble(1e300));
    hud.character->Upgrade();

    auto* popup = TopFrame<YesNoPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), "President Max!");
    EXPECT_EQ(popup->yesText->text(), "OK");
    EXPECT_TRUE(popup->buttonYes->activeSelf());
    EXPECT_FALSE(popup->buttonNo->activeSelf());
    EXPECT_EQ(Data().characterLevel, last);
    EXPECT_EQ(Data().Coin().Value(), 1e300);
    EXPECT_TRUE(Analytics().empty());
    EXPECT_EQ(hud.character->cost->text(), Logic::GetCostCharacter(last).FormattedString());
}

TEST_F(UpgradeTest, AfterAThemeChangeTheButtonsShowTheNewBoard) {
    GameData other;
    other.characterLevel = 2;
    other.timeLevel = 4;
    other.incomeLevel = 6;
    Themes()[1]->SetGameData(other);
    Start();
    Themes().SetCurrentThemeIndex(1);
    GameManager::Instance()->StartGame();
    // All three levels differ, so a button showing another's value would fail: stored 2, 4 and 6
    // read as 3, 5 and 7.
    EXPECT_EQ(hud.character->level->text(), "LEVEL 3");
    EXPECT_EQ(hud.time->level->text(), "LEVEL 5");
    EXPECT_EQ(hud.income->level->text(), "LEVEL 7");
    EXPECT_EQ(hud.income->cost->text(), Logic::GetCostIncome(6).FormattedString());
    EXPECT_EQ(hud.character->process->sprite()->name(), Themes()[1]->SquareExpression(2)->icon);
}

TEST_F(UpgradeTest, WithoutABoardTapsAreIgnored) {
    Start();
    // Holding the record keeps it alive after the reset drops the board, so it can still be
    // inspected.
    std::shared_ptr<GameData> record = Game::Instance()->SubGame()->GameData();
    // Plenty of coins, so an upgrade that still reached this record would go through and be
    // noticed.
    record->SetCoin(SecuredDouble(1e12));
    Game::Instance()->Reset();
    for (const Variant& v : kVariants)
        v.button(hud)->Upgrade();
    // The levels start at 0 and upgrades raise them, so a sum of 0 means none has moved.
    EXPECT_EQ(record->characterLevel + record->timeLevel + record->incomeLevel, 0);
    EXPECT_TRUE(Analytics().empty());
}

} // namespace
