/*
 * Tests the saved game record: its JSON form, the board moves, experience, coins, upgrades and the
 * figures derived from them. A typical test lays out cells with Place, deletes the stored record
 * with Forget, runs one operation and then looks at three results: the cells, the events in their
 * order, and whether the record is back in the store. The record is stored under the current
 * theme's key, and that theme also sets the top level, so the open theme affects both saving and
 * merging.
 */
#include "model/GameData.h"

#include <bit>
#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "model/ModelTestUtil.h"
#include "platform/storage/Json.h"
#include "platform/storage/PrefsStore.h"

namespace {

using Type = Square::Type;

// Each helper works on the theme that is current at the time of the call, so a test that opens
// another theme must do so before it uses them.
class GameDataTest : public ModelTest {
  protected:
    // The current theme's key ("alpha", 12 levels, unless a test opens another).
    std::string Key() { return themes().CurrentTheme()->dataName; }
    // Tells only that a record exists. Call Forget first, or a record left by an earlier step will
    // pass for a new save.
    bool Saved() { return IPlayerPrefs::HasKey(Key()); }
    void Forget() { IPlayerPrefs::DeleteKey(Key()); }
    std::shared_ptr<Square> Cell(GameData& g, int i) { return g.board->data[static_cast<std::size_t>(i)]; }
    // Cells given as (level, state) from cell 0 on; the rest stay free.
    void Place(GameData& g, std::initializer_list<std::pair<int, Type>> cells) {
        // Assigns into the existing Square objects instead of replacing the pointers, so a
        // shared_ptr taken from Cell earlier still refers to the board's cell.
        int i = 0;
        for (auto [value, type] : cells)
            *Cell(g, i++) = Square(value, type);
    }
};

TEST_F(GameDataTest, NewRecordTextIsExact) {
    // The text is compared whole, so field order and number format count too: a fresh board's 16
    // free cells hold levels 0 to 15, and the zero double is written as 0.0.
    const char* expected =
        R"({"board":{"data":[{"_value":0,"_squareType":0},{"_value":1,"_squareType":0},{"_value":2,"_squareType":0},)"
        R"({"_value":3,"_squareType":0},{"_value":4,"_squareType":0},{"_value":5,"_squareType":0},)"
        R"({"_value":6,"_squareType":0},{"_value":7,"_squareType":0},{"_value":8,"_squareType":0},)"
        R"({"_value":9,"_squareType":0},{"_value":10,"_squareType":0},{"_value":11,"_squareType":0},)"
        R"({"_value":12,"_squareType":0},{"_value":13,"_squareType":0},{"_value":14,"_squareType":0},)"
        R"({"_value":15,"_squareType":0}]},)"
        R"("level":0,"currentExp":0,"timeLevel":0,"characterLevel":0,"coin":{"key":0,"masked":0.0},"incomeLevel":0})";
    EXPECT_EQ(engine::ToJsonText(GameData()), expected);
}

TEST_F(GameDataTest, SavedRecordComesBackFromAFreshStoreFieldForFieldAndBitForBit) {
    // The fixed seed gives the same keys and bit patterns on every run, so a failure can be
    // repeated.
    std::mt19937_64 rng(99);
    // The first three patterns are a NaN, negative infinity and negative zero, values that a plain
    // decimal number in JSON can't hold or may easily lose.
    for (std::uint64_t maskedBits :
         {std::uint64_t{0x7ff0000000000001}, std::uint64_t{0xfff0000000000000},
          std::uint64_t{0x8000000000000000}, std::uint64_t(rng()), std::uint64_t(rng())}) {
        GameData g;
        Place(g, {{3, Type::Active}, {7, Type::Disable}, {2, Type::Box}});
        g.board->AddSquare(1);
        g.level = 4;
        g.currentExp = 17;
        g.timeLevel = 2;
        g.characterLevel = 1;
        g.incomeLevel = 5;
        g.coin.key = static_cast<std::int64_t>(rng());
        g.coin.masked = std::bit_cast<double>(maskedBits);
        g.Save();
        IPlayerPrefs::Save();
        // Closing the shared store before a second one opens on the same directory makes the check
        // read what was written out, not what is still in memory.
        IPlayerPrefs::Close();

        auto store = engine::PrefsStore::Open(dir.path());
        const auto* text = store->Find("THEME_ALPHA");
        ASSERT_NE(text, nullptr);
        GameData back;
        engine::FromJsonText(std::get<std::string>(*text), back);
        // Released before IPlayerPrefs opens the directory again for the next round.
        store.reset();

        ASSERT_EQ(back.board->Length(), 17);
        for (int i = 0; i < 17; ++i)
            EXPECT_TRUE(Cell(back, i)->Equal(*Cell(g, i))) << i;
        EXPECT_EQ(back.level, 4);
        EXPECT_EQ(back.currentExp, 17);
        EXPECT_EQ(back.timeLevel, 2);
        EXPECT_EQ(back.characterLevel, 1);
        EXPECT_EQ(back.incomeLevel, 5);
        EXPECT_EQ(back.coin.key, g.coin.key);
        // Compared as bits because a NaN is unequal even to itself, while -0.0 equals 0.0, so ==
        // would fail on one and miss a lost sign on the other.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.coin.masked), maskedBits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.coin.Value()),
                  std::bit_cast<std::uint64_t>(g.coin.Value()));
        IPlayerPrefs::Open(dir.path());
    }
}

TEST_F(GameDataTest, ReaderKeepsDefaultsForMissingFields) {
    // The coin object is itself incomplete: its key is read and masked keeps its default. The
    // unknown field is skipped without an error.
    auto g = engine::FromJsonText<GameData>(R"({"level":3,"coin":{"key":5},"unknown":[1]})");
    EXPECT_EQ(g.level, 3);
    EXPECT_EQ(g.board->Length(), 16);
    EXPECT_EQ(g.coin.key, 5);
    EXPECT_EQ(g.coin.masked, 0.0);
}

TEST_F(GameDataTest, SpawnsGoToFreeCellsAndAlwaysSave) {
    GameData g;
    // Spawned pieces take their level from characterLevel, which is why each new cell is expected
    // to hold 2.
    g.characterLevel = 2;
    EventLog events({EventKey::BOARD_CHANGED});
    for (int i = 0; i < 16; ++i) {
        auto cell = g.CreateRandom();
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->IsActive());
        EXPECT_EQ(cell->Value(), 2);
    }
    EXPECT_TRUE(g.BoardFull());
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 16);
    Forget();
    // On a full board nothing is placed and the result is null, yet the record is still saved.
    EXPECT_EQ(g.CreateRandom(), nullptr);
    EXPECT_TRUE(Saved());
    Forget();
    EXPECT_EQ(g.Add(Square(1, Type::Disable)), nullptr);
    EXPECT_TRUE(Saved());

    GameData h;
    const Square model(5, Type::Disable);
    auto placed = h.Add(model);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->Equal(model));
    // The result is the board's own cell holding a copy of the level and state; the caller's model
    // stays separate.
    EXPECT_NE(placed.get(), &model);
}

TEST_F(GameDataTest, MergeRules) {
    struct Case {
        const char* name;
        // The main cell is the one that stays and rises; the support cell is the one emptied.
        std::pair<int, Type> main, support;
        bool merges, saves;
    };
    // Alpha has 12 levels: 11 is the top.
    const Case cases[] = {
        {"equal active pieces", {2, Type::Active}, {2, Type::Active}, true, true},
        {"different levels", {2, Type::Active}, {3, Type::Active}, false, true},
        {"active onto disable", {4, Type::Disable}, {4, Type::Active}, false, true},
        {"free onto active", {4, Type::Active}, {4, Type::None}, false, true},
        {"top level", {11, Type::Active}, {11, Type::Active}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData g;
        Place(g, {c.main, c.support});
        // Cleared for each case, as the store outlives the GameData and a record from the previous
        // case would count as saved.
        Forget();
        EventLog events({EventKey::DO_MERGE, EventKey::EXP_CHANGED});
        g.Merge(Cell(g, 0), Cell(g, 1));
        EXPECT_EQ(Saved(), c.saves);
        if (c.merges) {
            EXPECT_EQ(Cell(g, 0)->Value(), c.main.first + 1);
            EXPECT_TRUE(Cell(g, 1)->IsEmpty());
            EXPECT_EQ(Cell(g, 1)->Value(), c.support.first);
            // The gain equals the new level: two level 2 pieces make a 3 and give 3 experience.
            // That is below the 5 needed at level 0, so nothing is reset here.
            EXPECT_EQ(g.currentExp, c.main.first + 1);
            ASSERT_EQ(events.raised, (std::vector{EventKey::EXP_CHANGED, EventKey::DO_MERGE}));
            // Index 1 is the DO_MERGE payload, since EXP_CHANGED was raised first. It carries the
            // surviving cell itself, not a copy.
            EXPECT_EQ(std::any_cast<std::shared_ptr<Square>>(events.payloads[1]), Cell(g, 0));
        } else {
            // A refused merge leaves both cells as they were. The top-level case differs from the
            // other refusals only in that it doesn't save.
            EXPECT_TRUE(Cell(g, 0)->Equal(Square(c.main.first, c.main.second)));
            EXPECT_TRUE(Cell(g, 1)->Equal(Square(c.support.first, c.support.second)));
            EXPECT_TRUE(events.raised.empty());
        }
    }
    GameData g;
    Place(g, {{1, Type::Active}});
    Forget();
    // A cell is equal to itself in level and state, so without a check for this case the piece
    // would merge with itself and be emptied.
    g.Merge(Cell(g, 0), Cell(g, 0));
    EXPECT_FALSE(Saved());
}

TEST_F(GameDataTest, MoveAndSwapRules) {
    GameData g;
    Place(g, {{3, Type::Active}, {6, Type::None}, {5, Type::Active}, {5, Type::Box}});
    EventLog events({EventKey::BOARD_CHANGED});

    // The target comes first and the source second. The target's old level 6 is overwritten, while
    // the emptied source keeps its 3.
    g.Move(Cell(g, 1), Cell(g, 0)); // onto a free cell
    EXPECT_TRUE(Cell(g, 1)->Equal(Square(3, Type::Active)));
    EXPECT_TRUE(Cell(g, 0)->Equal(Square(3, Type::None)));
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 1);

    Forget();
    g.Move(Cell(g, 3), Cell(g, 2)); // onto a box: nothing, but saved
    EXPECT_TRUE(Cell(g, 3)->IsBox());
    EXPECT_TRUE(Saved());
    Forget();
    // Dropping a piece back on its own cell doesn't save, unlike the refused move onto a box
    // above.
    g.Move(Cell(g, 2), Cell(g, 2));
    g.Convert(Cell(g, 2), Cell(g, 2));
    EXPECT_FALSE(Saved());

    g.Convert(Cell(g, 1), Cell(g, 2)); // 3 and 5 swap
    EXPECT_EQ(Cell(g, 1)->Value(), 5);
    EXPECT_EQ(Cell(g, 2)->Value(), 3);
    // The count stood at 1 after the first move, so two more events have come by the end of the
    // swap.
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 3);
    EXPECT_TRUE(Saved());

    *Cell(g, 2) = Square(5, Type::Active);
    g.Convert(Cell(g, 1), Cell(g, 2)); // equal levels do not swap
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 3);
}

TEST_F(GameDataTest, ResetActivateAndExtend) {
    GameData g;
    Place(g, {{3, Type::Active}, {4, Type::Disable}});
    g.ResetSquare(Cell(g, 0));
    EXPECT_TRUE(Cell(g, 0)->Equal(Square(0, Type::None)));
    // Only the active piece was reset to a free level 0 cell; the disabled one keeps its state.
    g.ResetSquare(Cell(g, 1));
    EXPECT_TRUE(Cell(g, 1)->IsDisable());
    g.Active(Cell(g, 1));
    EXPECT_TRUE(Cell(g, 1)->IsActive());
    Forget();
    g.ExtendBoard();
    EXPECT_EQ(g.board->Length(), 17);
    EXPECT_TRUE(Cell(g, 16)->Equal(Square(0, Type::None)));
    EXPECT_TRUE(Saved());
}

TEST_F(GameDataTest, ExperienceRaisesAtMostOneLevelAndDropsTheSurplus) {
    struct Case {
        std::vector<int> gains;
        int level, exp, levelRises;
    };
    // Level 0 needs 5 experience. A gain of 7 raises the level and drops the surplus 2, and 3 + 3
    // does the same with its 1. After the 5 in the fourth case, 9 stays below the 10 that level 1
    // needs.
    const Case cases[] = {
        {{7}, 1, 0, 1},  {{3, 3}, 1, 0, 1}, {{4}, 0, 4, 0}, {{5, 9}, 1, 9, 1}, // level 1 needs 10
        {{-3}, 0, 0, 0},                                                       // never below zero
    };
    for (const Case& c : cases) {
        GameData g;
        EventLog events({EventKey::LEVEL_CHANGED, EventKey::EXP_CHANGED});
        for (int gain : c.gains)
            g.AddExp(gain);
        EXPECT_EQ(g.level, c.level);
        EXPECT_EQ(g.currentExp, c.exp);
        EXPECT_EQ(events.Count(EventKey::LEVEL_CHANGED), c.levelRises);
        EXPECT_EQ(events.Count(EventKey::EXP_CHANGED), static_cast<int>(c.gains.size()));
    }
    GameData g;
    EventLog events({EventKey::LEVEL_CHANGED, EventKey::EXP_CHANGED});
    g.AddExp(5);
    // Exactly 5 is enough to rise, and listeners hear of the new level before the experience
    // change.
    EXPECT_EQ(events.raised, (std::vector{EventKey::LEVEL_CHANGED, EventKey::EXP_CHANGED}));
    Forget();
    g.AddExp(1);
    g.AddCoin(SecuredDouble(1.0));
    // Small gains of experience and coins aren't written to the store by themselves; they persist
    // with the next operation that saves.
    EXPECT_FALSE(Saved());

    // From level 29 on the threshold passes the 32-bit range and saturates.
    g.level = 28;
    // The threshold doubles per level: 5 * 2^28 = 1342177280 still fits an int, while 5 * 2^29 =
    // 2684354560 doesn't.
    EXPECT_EQ(g.CurrentExpMax(), 1342177280);
    g.level = 29;
    EXPECT_EQ(g.CurrentExpMax(), INT_MAX);
    // The sum of these two values is beyond the int range, so the addition must not wrap to a
    // negative number. The result is still a single level, with the surplus dropped.
    g.currentExp = INT_MAX - 1;
    g.AddExp(INT_MAX);
    EXPECT_EQ(g.level, 30);
    EXPECT_EQ(g.currentExp, 0);
}

TEST_F(GameDataTest, CoinsAndPayments) {
    GameData g;
    EventLog events({EventKey::OnCoinChanged});
    g.AddCoin(SecuredDouble(100.0));
    ASSERT_EQ(events.raised.size(), 1u);
    EXPECT_EQ(std::any_cast<SecuredDouble>(events.payloads[0]).Value(), 100.0);
    EXPECT_TRUE(g.EnoughCoin(SecuredDouble(100.0)));
    EXPECT_FALSE(g.SpentCoin(SecuredDouble(100.5)));
    // A refused payment changes no coins and raises no event.
    EXPECT_EQ(events.raised.size(), 1u);
    EXPECT_TRUE(g.SpentCoin(SecuredDouble(100.0)));
    EXPECT_EQ(g.Coin().Value(), 0.0);
    // SpendCoin doesn't check the balance, so it can go below zero; SpentCoin is the one that
    // refuses.
    g.SpendCoin(SecuredDouble(30.0));
    EXPECT_EQ(g.Coin().Value(), -30.0);
    EXPECT_EQ(events.raised.size(), 3u);
    // The payload is a copy, not the stored field.
    EXPECT_EQ(std::any_cast<SecuredDouble>(events.payloads[1]).Value(), 0.0);
}

TEST_F(GameDataTest, UpgradesPayRaiseSaveAndAnnounce) {
    struct Case {
        const char* name;
        // Member pointers let one loop run the same checks on all three upgrades.
        bool (GameData::*upgrade)();
        int GameData::*level;
        EventKey event;
        double price;
    };
    const Case cases[] = {
        {"time", &GameData::UpgradeTime, &GameData::timeLevel, EventKey::TIME_UPGRADE, 30000},
        {"character", &GameData::UpgradeCharacter, &GameData::characterLevel, EventKey::CHARACTER_UPGRADE,
         25000},
        {"income", &GameData::UpgradeIncome, &GameData::incomeLevel, EventKey::INCOME_UPGRADE, 55000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData g;
        // One coin short: the level, coins, events and store must all stay untouched.
        g.coin = SecuredDouble(c.price - 1);
        Forget();
        EventLog events({c.event, EventKey::OnCoinChanged});
        EXPECT_FALSE((g.*c.upgrade)());
        EXPECT_EQ(g.*c.level, 0);
        EXPECT_EQ(g.coin.Value(), c.price - 1);
        EXPECT_TRUE(events.raised.empty());
        EXPECT_FALSE(Saved());

        g.coin = SecuredDouble(c.price + 5);
        EXPECT_TRUE((g.*c.upgrade)());
        EXPECT_EQ(g.*c.level, 1);
        EXPECT_EQ(g.coin.Value(), 5.0);
        // The payment is announced before the upgrade, so a listener to the coin event can't
        // assume that the upgrade event has already been raised.
        EXPECT_EQ(events.raised, (std::vector{EventKey::OnCoinChanged, c.event}));
        auto saved = IPlayerPrefs::Get<GameData>(Key());
        ASSERT_NE(saved, nullptr);
        // Reads the stored record back to prove that the save came after the level was raised.
        EXPECT_EQ((*saved).*c.level, 1);
    }
}

TEST_F(GameDataTest, CharacterUpgradeRaisesWeakerPiecesAndStopsAtTheTopLevel) {
    GameData g;
    Place(g, {{0, Type::Active}, {0, Type::Disable}, {0, Type::None}, {0, Type::Box}, {3, Type::Active}});
    // Far more than the upgrade costs, so the refusal at the top level below can't be due to a
    // lack of coins.
    g.coin = SecuredDouble(1e12);
    EventLog events({EventKey::BOARD_CHANGED});
    ASSERT_TRUE(g.UpgradeCharacter());
    // The character goes from 0 to 1 and lifts active and disabled pieces below that level. Free
    // cells and boxes are left alone, and the level 3 piece isn't lowered.
    EXPECT_EQ(Cell(g, 0)->Value(), 1);
    EXPECT_EQ(Cell(g, 1)->Value(), 1);
    EXPECT_EQ(Cell(g, 2)->Value(), 0);
    EXPECT_EQ(Cell(g, 3)->Value(), 0);
    EXPECT_EQ(Cell(g, 4)->Value(), 3);
    EXPECT_TRUE(events.raised.empty());

    g.characterLevel = 11; // alpha's top level
    EXPECT_TRUE(g.CharacterMax());
    const double before = g.coin.Value();
    EXPECT_FALSE(g.UpgradeCharacter());
    EXPECT_EQ(g.coin.Value(), before);
    EXPECT_EQ(g.CharacterIndex(), 11);
    // A stored level beyond the theme's range is clamped to the last index, 11.
    g.characterLevel = 40;
    EXPECT_EQ(g.CharacterIndex(), 11);
}

TEST_F(GameDataTest, BoardFigures) {
    GameData g;
    EXPECT_EQ(g.BonusAll().Value(), 0.0);
    EXPECT_EQ(g.ValueMax(), 0);
    Place(g, {{0, Type::Active}, {0, Type::Active}, {0, Type::Disable}, {9, Type::Box}, {11, Type::None}});
    // Three level 0 pieces, two active and one disabled, earn 7 each. The box and the free cell
    // add nothing despite their higher levels.
    EXPECT_EQ(g.BonusAll().Value(), 21.0);
    EXPECT_EQ(g.ValueMax(), 0);
    // Free cells keep their level: cell 11 of a fresh board and cell 4 both hold 11.
    EXPECT_EQ(g.PetMaxCount(), 2);
    *Cell(g, 0) = Square(2, Type::Active);
    g.incomeLevel = 1;
    // The level 2 piece earns 63 and the two level 0 pieces 7 each; income level 1 multiplies the
    // total of 77 by 1.1.
    EXPECT_EQ(g.BonusAll().Value(), (63.0 + 7 + 7) * 1.1);
    EXPECT_EQ(g.ValueMax(), 2);
    EXPECT_EQ(g.ValueFree(), 0);
    *Cell(g, 1) = Square(10, Type::Disable);
    // Replacing a level 0 active piece with a level 10 disabled one lifts this from 0 to 3, so
    // disabled pieces count here too.
    EXPECT_EQ(g.ValueFree(), 3);
    EXPECT_EQ(g.TimeOffset(), 4.0f);
    // The price at income level 1 is 3.5 times the 55000 asked at level 0.
    EXPECT_EQ(g.CostIncome().Value(), 192500.0);

    auto copy = g.Clone();
    // Both records point to the same board, so a change to a cell through one shows in the other.
    // The income level isn't carried over and starts at 0.
    EXPECT_EQ(copy->board, g.board);
    EXPECT_EQ(copy->incomeLevel, 0);
}

TEST_F(GameDataTest, SavesGoUnderTheCurrentThemeKey) {
    // Must come before the save, as the key is taken from the theme open at that moment.
    themes().OpenTheme(2);
    GameData g;
    g.level = 3;
    g.Save();
    EXPECT_TRUE(IPlayerPrefs::HasKey("THEME_GAMMA"));
    EXPECT_FALSE(IPlayerPrefs::HasKey("THEME_ALPHA"));
    EXPECT_EQ(themes()[2]->GameData()->level, 3);
    // Gamma has 3 levels: two level-2 pieces do not merge.
    Place(g, {{2, Type::Active}, {2, Type::Active}, {1, Type::Active}, {1, Type::Active}});
    g.Merge(Cell(g, 0), Cell(g, 1));
    EXPECT_EQ(Cell(g, 0)->Value(), 2);
    // Level 1 pieces may still merge, and reach gamma's top level, 2.
    g.Merge(Cell(g, 2), Cell(g, 3));
    EXPECT_EQ(Cell(g, 2)->Value(), 2);
}

} // namespace
