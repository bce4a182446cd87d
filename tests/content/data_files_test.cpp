// Shape rules of the authored data files that the loaders do not check: unique keys, chain
// lengths, areas covering every level, years in order, growing rewards and tiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Reads the whole file before parsing. A file that cannot be opened and malformed JSON both end in
// an exception, which gtest reports as a failure of the test or suite setup that called this.
Json Load(const std::string& name) {
    const std::string path = std::string(PRESIDIUM_ASSETS_DIR) + "/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// The order of the conditions matters: operator[] on a const object is undefined for an absent
// key, and get would throw on a value that is not a string. Callers use this as a guard before
// they convert the value themselves.
bool IsText(const Json& o, const char* key) {
    return o.contains(key) && o[key].is_string() && !o[key].get<std::string>().empty();
}
// A number written as 5.0 is refused, because the parser stores it as floating point.
bool IsInt(const Json& o, const char* key) {
    return o.contains(key) && o[key].is_number_integer();
}

// "1791 - 1795" → {1791, 1795}; {0, 0} when the text has another form.
std::pair<int, int> Years(const std::string& info) {
    int from = 0, to = 0;
    char tail = 0;
    // Exactly two conversions must succeed. Trailing text fills tail and makes the count 3, and a
    // fifth digit in the first year stops the match at 1. Spaces in the pattern match any run of
    // whitespace, even none, so "1791-1795" is read too.
    if (std::sscanf(info.c_str(), "%4d - %4d%c", &from, &to, &tail) != 2) return {0, 0};
    return {from, to};
}

// Loads themes.json once for the suite and shares it between the tests, which only read it. The
// storage is static because SetUpTestSuite runs before any fixture object exists. A missing
// "themes" key would come back as null, over which the loops do nothing, so the array check in the
// first test is what reports it.
class ThemesFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { file = Load("themes.json"); }
    static const Json& themes() { return file["themes"]; }
    static inline Json file;
};

TEST_F(ThemesFile, ThemesHaveUniqueIdsAndSaveKeysThatClashWithNoOtherKey) {
    ASSERT_TRUE(themes().is_array());
    ASSERT_GE(themes().size(), 4u);
    const std::set<std::string> fixedKeys{
        "RATED",   "NEW_PRESIDENT",       "INDEX_NEW_PRESIDENT", "FIRST_PLAY",      "soundmode",
        "sfxmode", "CURRENT_THEME_INDEX", "FIRST_DAY",           "PrivacyStatement"};
    std::set<std::string> ids, dataNames, names;
    for (const Json& t : themes()) {
        // Stops the test here because the conversions to string below would throw on a missing or
        // wrongly typed value.
        ASSERT_TRUE(IsText(t, "id") && IsText(t, "name") && IsText(t, "dataName") && IsText(t, "icon"))
            << t.dump();
        const std::string id = t["id"], dataName = t["dataName"];
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id";
        EXPECT_TRUE(names.insert(t["name"]).second) << "duplicate name";
        EXPECT_TRUE(dataNames.insert(dataName).second) << "duplicate dataName";
        EXPECT_FALSE(fixedKeys.count(dataName));
        // rfind with position 0 can match only at the start, so this is a prefix test: a result of
        // 0 means dataName begins with the prefix, and npos means it does not.
        EXPECT_NE(dataName.rfind("Achievement_", 0), 0u);
        EXPECT_NE(dataName.rfind("DAILY_REWARD", 0), 0u);
        EXPECT_TRUE(t.contains("art") && t["art"].is_object());
    }
}

TEST_F(ThemesFile, FirstChainHas46LevelsAndTheOthersBetween20And40) {
    for (size_t i = 0; i < themes().size(); ++i) {
        const size_t levels = themes()[i]["sprites"].size();
        SCOPED_TRACE(themes()[i]["id"].get<std::string>());
        // The rule follows the position in the file, not the id, so moving another theme to the
        // front makes that one need 46 levels.
        if (i == 0)
            EXPECT_EQ(levels, 46u);
        else {
            EXPECT_GE(levels, 20u);
            EXPECT_LE(levels, 40u);
        }
    }
}

TEST_F(ThemesFile, PresidentsAreUniqueWithYearsInOfficeInOrderAlongTheChain) {
    // Both sets live outside the theme loop, so a name or id may not come back in another theme
    // either. Model and icon ids share one set, so a model id cannot equal an icon id.
    std::set<std::string> names, ids;
    for (const Json& t : themes()) {
        SCOPED_TRACE(t["id"].get<std::string>());
        // Reset for each theme, since the years are in order only within one chain.
        int lastEnd = 0;
        for (size_t level = 0; level < t["sprites"].size(); ++level) {
            const Json& s = t["sprites"][level];
            SCOPED_TRACE("level " + std::to_string(level));
            ASSERT_TRUE(IsText(s, "name") && IsText(s, "info") && IsText(s, "prefab") && IsText(s, "icon"))
                << s.dump();
            EXPECT_TRUE(names.insert(s["name"]).second) << "duplicate president " << s["name"];
            EXPECT_TRUE(ids.insert(s["prefab"]).second) << "duplicate model id";
            EXPECT_TRUE(ids.insert(s["icon"]).second) << "duplicate icon id";
            const auto [from, to] = Years(s["info"]);
            // Years gives {0, 0} for text it cannot read, so this check catches a bad form before
            // the order checks use the numbers.
            ASSERT_GT(from, 0) << "years not like \"1791 - 1795\": " << s["info"];
            EXPECT_LT(from, to);
            // Equal years are allowed: 1791 - 1795 may be followed by 1795 - 1799, but not by 1794
            // - 1799.
            EXPECT_GE(from, lastEnd) << "terms out of order";
            EXPECT_LE(to, 2030);
            lastEnd = to;
        }
    }
}

TEST_F(ThemesFile, AreasCoverEveryLevelInOrderWithoutGapsOrOverlaps) {
    const std::set<std::string> moods{"dawn", "day", "dusk", "night", "gala"};
    for (const Json& t : themes()) {
        SCOPED_TRACE(t["id"].get<std::string>());
        const Json& areas = t["backgroundDatas"];
        ASSERT_TRUE(areas.is_array());
        EXPECT_GE(areas.size(), 4u);
        EXPECT_LE(areas.size(), 6u);
        // Both ends of an area are inclusive. Areas 0 to 9 and 10 to 19 move this from 0 to 10 and
        // then 20, which fits a chain of 20 levels; a second area starting at 11 would leave level
        // 10 uncovered and fail.
        int next = 0; // first level not yet covered
        for (const Json& a : areas) {
            ASSERT_TRUE(IsInt(a, "min") && IsInt(a, "max")) << a.dump();
            EXPECT_TRUE(IsText(a, "bg") && IsText(a, "squareBg") && IsText(a, "boardBg") &&
                        IsText(a, "logo") && IsText(a, "name"))
                << a.dump();
            EXPECT_TRUE(IsText(a, "mood") && moods.count(a["mood"])) << a.dump();
            EXPECT_EQ(a["min"].get<int>(), next) << "gap or overlap before " << a.dump();
            EXPECT_LE(a["min"].get<int>(), a["max"].get<int>());
            // Continues from the area's own end even after a mismatch, so one gap is not reported
            // again for the areas that follow it.
            next = a["max"].get<int>() + 1;
        }
        EXPECT_EQ(next, static_cast<int>(t["sprites"].size())) << "the last area must end at the last level";
    }
}

TEST(DataFiles, DailyCalendarIsSevenCoinRewardsThatGrowDayByDay) {
    // Copies the array out of the temporary document; a reference to it would dangle after this
    // statement.
    const Json rewards = Load("daily_rewards.json")["dailyRewards"];
    ASSERT_EQ(rewards.size(), 7u);
    std::set<std::string> ids;
    // Starting from 0 with a strict comparison means the first day must give at least 1 coin, and
    // a run such as 100, 200, 200 fails on its third day.
    int lastCoin = 0;
    for (const Json& r : rewards) {
        ASSERT_TRUE(IsText(r, "type") && IsText(r, "id") && IsText(r, "sprite") && IsText(r, "description") &&
                    IsInt(r, "coin"))
            << r.dump();
        EXPECT_EQ(r["type"], "CoinDailyReward");
        EXPECT_TRUE(ids.insert(r["id"]).second);
        EXPECT_GT(r["coin"].get<int>(), lastCoin) << r.dump();
        lastCoin = r["coin"];
    }
}

TEST(DataFiles, QuestsUseKnownNamesAndTiersThatNeedMoreEachStep) {
    // Names are compared exactly, including case and underscores. A quest outside this list fails,
    // while a listed name with no quest in the file is accepted.
    const std::set<std::string> questNames{"New_Adventure_Begins",
                                           "Never_Play_Alone",
                                           "Strength_In_Numbers",
                                           "Power_Overwhelming",
                                           "Greed_Is_Good",
                                           "The_Collector",
                                           "Mighty_Fighters",
                                           "Barbarian",
                                           "D_Rank",
                                           "C_Rank",
                                           "B_Rank",
                                           "A_Rank",
                                           "S_Rank",
                                           "Boss_Rush",
                                           "Epic_Crusaders",
                                           "New_Skill_Learnt",
                                           "Fish_Hoarder",
                                           "Treasure_Hunter",
                                           "High_Score",
                                           "Elite_Force",
                                           "Rush_Hour",
                                           "Total_Domination",
                                           "HERO_UpgradeLevel_1",
                                           "HERO_UgradeSkill_1",
                                           "HERO_UgradeSkill_2",
                                           "HERO_Skin",
                                           "HERO_UpgradeLevel_2",
                                           "ALLIES_Mana",
                                           "ALLIES_UpgradeLevel",
                                           "ALLIES_Rank",
                                           "ALLIES_ADD",
                                           "COMBAT_Participation",
                                           "COMBAT_Complete",
                                           "COMBAT_SingleBattle",
                                           "COMBAT_Synchronized",
                                           "COMBAT_KillBoss",
                                           "Other_Login",
                                           "Other_Gem",
                                           "Other_Safe",
                                           "COMBAT_TEMP"};
    const std::set<std::string> rewardTypes{"Default", "Currency", "Card", "Box"};
    const Json quests = Load("quests.json")["quests"];
    ASSERT_FALSE(quests.empty());
    std::set<std::string> seen;
    for (const Json& q : quests) {
        ASSERT_TRUE(IsText(q, "Name") && IsText(q, "Icon") && q.contains("IsAdd") && q["IsAdd"].is_boolean())
            << q.dump();
        SCOPED_TRACE(q["Name"].get<std::string>());
        EXPECT_TRUE(questNames.count(q["Name"])) << "not a quest name";
        EXPECT_TRUE(seen.insert(q["Name"]).second) << "two quests share a storage key";
        ASSERT_TRUE(q["Info"].is_array() && !q["Info"].empty());
        // Starts again for each quest. Needed values 10, 50, 100 pass; 10, 10 fails at the second
        // tier, and a first tier of 0 fails at once.
        int lastNeeded = 0;
        for (const Json& tier : q["Info"]) {
            ASSERT_TRUE(IsText(tier, "Description") && IsInt(tier, "Needed")) << tier.dump();
            // Progress is not reset between tiers, so each tier must ask for more than the last.
            EXPECT_GT(tier["Needed"].get<int>(), lastNeeded) << tier.dump();
            lastNeeded = tier["Needed"];
            ASSERT_TRUE(tier["RewardInfo"].is_array() && !tier["RewardInfo"].empty());
            for (const Json& r : tier["RewardInfo"]) {
                EXPECT_TRUE(IsText(r, "RewardType") && rewardTypes.count(r["RewardType"])) << r.dump();
                // Key must be present as a string but may be empty, which is why IsText is not
                // used for it.
                EXPECT_TRUE(IsInt(r, "Index") && r.contains("Key") && r["Key"].is_string()) << r.dump();
            }
        }
    }
}

TEST(DataFiles, GameResourceNamesTheFourEffectsAndAtLeastOnePlate) {
    const Json res = Load("game_resource.json");
    for (const char* key : {"starEffect", "moneyEffect", "upgradeEffect", "newcharacter"})
        EXPECT_TRUE(IsText(res, key)) << key;
    // Must stop the test on failure, because the lines below index the const object and an absent
    // key there is undefined.
    ASSERT_TRUE(res.contains("infoBackgrounds") && res["infoBackgrounds"].is_array());
    EXPECT_FALSE(res["infoBackgrounds"].empty());
    for (const Json& p : res["infoBackgrounds"])
        EXPECT_TRUE(p.is_string() && !p.get<std::string>().empty());
}

} // namespace
