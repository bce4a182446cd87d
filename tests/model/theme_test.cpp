/*
 * Checks how the current theme is chosen from the index in the store, how sprites and areas are
 * looked up, and how saved progress decides a theme's area and whether it is unlocked. The themes
 * alpha, beta and gamma are reached through themes(), while the index and each theme's record live
 * in the player prefs, so a test changes the outcome by writing there. A record that can't be read
 * is copied to a file, logged and treated as missing.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/GameData.h"
#include "model/ModelTestUtil.h"
#include "platform/core/Log.h"

namespace {

using testing::HasSubstr;

class ThemeTest : public ModelTest {};

TEST_F(ThemeTest, CurrentThemeIndexIsReadFromTheStoreAndClamped) {
    EXPECT_EQ(themes().CurrentThemeIndex(), 0);
    EXPECT_EQ(themes().CurrentTheme()->id, "alpha");
    EXPECT_EQ(themes().AnimalCount(), 12);
    EXPECT_FALSE(themes().ThemeEnd());

    struct Case {
        int stored;
        const char* current;
        bool end;
    };
    for (const Case& c :
         {Case{1, "beta", false}, Case{2, "gamma", true}, Case{7, "gamma", true}, Case{-1, "alpha", false}}) {
        IPlayerPrefs::SetInt(ThemeResource::CURRENT_THEME, c.stored);
        EXPECT_EQ(themes().CurrentTheme()->id, c.current) << c.stored;
        EXPECT_EQ(themes().ThemeEnd(), c.end) << c.stored;
        // The stored number itself is left alone: 7 stays 7 although the look-up stops at gamma,
        // index 2.
        EXPECT_EQ(themes().CurrentThemeIndex(), c.stored);
    }
}

TEST_F(ThemeTest, AdvancingOpeningAndWrapping) {
    themes().NextTheme();
    EXPECT_EQ(themes().CurrentThemeIndex(), 1);
    themes().OpenTheme(2);
    // Theme 2 is the last, so NextTheme stays there; going back to 0 is left to ChangedTheme.
    themes().NextTheme();
    EXPECT_EQ(themes().CurrentThemeIndex(), 2);
    themes().ChangedTheme();
    EXPECT_EQ(themes().CurrentThemeIndex(), 0);
    themes().OpenTheme(9);
    EXPECT_EQ(IPlayerPrefs::GetInt(ThemeResource::CURRENT_THEME), 9);
}

TEST_F(ThemeTest, LookUps) {
    EXPECT_EQ(themes()["beta"]->name, "Beta");
    // The text is matched against the id exactly as written; "Beta" is the theme's name and finds
    // nothing.
    EXPECT_EQ(themes()["Beta"], nullptr);
    EXPECT_EQ(themes()["nowhere"], nullptr);
    EXPECT_EQ(themes()[1]->Index(), 1);
    EXPECT_EQ(themes().GetIndex(nullptr), -1);

    const auto& alpha = *themes()[0];
    EXPECT_EQ(alpha.SquareExpression(-3), alpha.sprites[0]);
    EXPECT_EQ(alpha.SquareExpression(99), alpha.sprites[11]);
    EXPECT_EQ(alpha.SquareExpression(4)->name, "Alpha 4");
    EXPECT_EQ(Theme().SquareExpression(0), nullptr);
    // Index is the place in the current theme's list, by identity.
    EXPECT_EQ(alpha.sprites[5]->Index(), 5);
    // Alpha is current, so a beta sprite is not in the list searched, and a copy of an alpha
    // sprite has another address; both give -1.
    EXPECT_EQ(themes()[1]->sprites[5]->Index(), -1);
    EXPECT_EQ(SquareExpression(*alpha.sprites[5]).Index(), -1);

    auto& game = *GameResource::Instance();
    EXPECT_EQ(game.GetInfoBackground(7), "plate/1");
    EXPECT_EQ(game.GetInfoBackground(0), "plate/0");
}

TEST_F(ThemeTest, AreaLookUp) {
    const auto& alpha = *themes()[0];
    EXPECT_EQ(alpha.GetBackgroundData(4), alpha.backgroundDatas[1]);
    EXPECT_EQ(alpha.GetBackgroundData(11), alpha.backgroundDatas[2]);
    // Outside the areas the result is null, not the nearest area, unlike SquareExpression, which
    // clamps to the first or last sprite.
    EXPECT_EQ(alpha.GetBackgroundData(12), nullptr);
    EXPECT_EQ(alpha.GetBackgroundData(-1), nullptr);
    const auto& beta = *themes()[1]; // overlapping 0-5 and 4-7: the earlier wins
    EXPECT_EQ(beta.GetBackgroundData(4), beta.backgroundDatas[0]);
    EXPECT_EQ(beta.GetBackgroundData(6), beta.backgroundDatas[1]);
    EXPECT_EQ(Theme().BackgroundData(), nullptr);

    // The saved progress decides a theme's area: level 0 without a record.
    EXPECT_EQ(alpha.BackgroundData(), alpha.backgroundDatas[0]);
    GameData g;
    *g.board->data[3] = Square(9, Square::Type::Active);
    *g.board->data[4] = Square(11, Square::Type::None);
    alpha.SetGameData(g);
    EXPECT_EQ(alpha.BackgroundData(), alpha.backgroundDatas[2]);
}

// The area is read again whenever the store has changed since, in any way.
TEST_F(ThemeTest, AreaFollowsEveryChangeOfTheStoredProgress) {
    const auto& alpha = *themes()[0];
    const auto withTop = [](int level) {
        GameData g;
        *g.board->data[5] = Square(level, Square::Type::Active);
        return g;
    };
    // The steps build on one another, each starting from the store the last one left. The empty
    // ones change nothing and must give the same area again; after the others a remembered area
    // would be wrong. Levels 9 to 11 mean area 2, level 4 area 1, and no readable record area 0.
    const struct {
        std::function<void()> change;
        int area;
    } steps[] = {
        {[] {}, 0},
        {[&] { alpha.SetGameData(withTop(9)); }, 2},
        {[] {}, 2},
        {[&] { alpha.SetGameData(withTop(4)); }, 1},
        {[] { IPlayerPrefs::DeleteKey("THEME_ALPHA"); }, 0},
        {[&] { IPlayerPrefs::SetString("THEME_ALPHA", engine::ToJsonText(withTop(11))); }, 2},
        {[] { IPlayerPrefs::SetString("THEME_ALPHA", "{\"board\":"); }, 0},
        {[&] { alpha.SetGameData(withTop(10)); }, 2},
        {[] { IPlayerPrefs::DeleteAll(); }, 0},
        {[&] {
             // Swaps the whole store for a new one, so the area has to be read again although no
             // key of the old store changed.
             IPlayerPrefs::OpenInMemory();
             alpha.SetGameData(withTop(4));
         },
         1},
    };
    engine::LogCapture log;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        EXPECT_EQ(alpha.BackgroundData(), alpha.backgroundDatas[static_cast<std::size_t>(steps[i].area)])
            << "step " << i;
    }
}

TEST_F(ThemeTest, UnlockRule) {
    auto& all = themes().Themes();
    EXPECT_TRUE(all[0]->Unlocked());
    EXPECT_FALSE(all[1]->Unlocked());
    EXPECT_FALSE(all[2]->Unlocked());

    themes().OpenTheme(1);
    EXPECT_TRUE(all[1]->Unlocked());
    // A theme is unlocked while it is current or has a record; alpha now has neither.
    EXPECT_FALSE(all[0]->Unlocked());
    // Save writes under the current theme's key, so it has to run between opening beta and opening
    // gamma.
    GameData().Save(); // the first board of beta
    themes().OpenTheme(2);
    EXPECT_TRUE(all[1]->Unlocked());
    EXPECT_TRUE(all[2]->Unlocked());
    EXPECT_FALSE(all[0]->Unlocked());
}

TEST_F(ThemeTest, DamagedRecordIsSetAsideOnceAndReadsAsNone) {
    const std::string damaged = R"({"board":{"data":[{"_value":1,)";
    IPlayerPrefs::SetString("THEME_ALPHA", damaged);
    engine::LogCapture log;
    EXPECT_EQ(themes()[0]->GameData(), nullptr);
    // A second read of the same damaged text, which must not be reported again: the count below
    // stays 1.
    EXPECT_EQ(themes()[0]->BackgroundData(), themes()[0]->backgroundDatas[0]);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("\"THEME_ALPHA\" is damaged"));

    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("corrupt-THEME_ALPHA-"))
            copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].extension(), ".json");
    EXPECT_THAT(log.Entries()[0].message, HasSubstr(copies[0].string()));
    std::ifstream in(copies[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    // The store still holds the text until a new record replaces it.
    EXPECT_EQ(IPlayerPrefs::GetString("THEME_ALPHA"), damaged);
    EXPECT_TRUE(themes()[0]->Unlocked());
}

TEST_F(ThemeTest, ValidRecordOfTheWrongShapeIsAlsoSetAside) {
    // This parses as JSON but holds text where level needs an integer, so the failure comes from
    // reading the fields, and the message names the one at fault.
    IPlayerPrefs::SetString("THEME_BETA", R"({"level":"high"})");
    engine::LogCapture log;
    EXPECT_EQ(themes()[1]->GameData(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("level: expected an integer"));
}

} // namespace
