/*
 * Checks the loaders that turn the JSON content files into model objects. The authored files must
 * load and hold something, and the fixture files must put each field in its proper member. Broken
 * files must raise an AssetError that names the file and the exact place of the fault. The last
 * test goes through the resource registry, where a file is read only when its asset is first
 * requested.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/DailyRewards.h"
#include "model/GameResource.h"
#include "model/ModelAssets.h"
#include "model/QuestData.h"
#include "model/ThemeResource.h"
#include "platform/core/Resources.h"
#include "platform/storage/StorageTestUtil.h"

namespace {

using testing::HasSubstr;

// Reads the real content folder, not the fixtures, so an authoring mistake shows up here. It asks
// only that the lists are filled, which leaves authors free to change the content.
TEST(ModelAssets, TheAuthoredFilesLoad) {
    const auto dir = ModelAssets::DefaultDir();
    auto themes = ModelAssets::LoadThemes(dir / ModelAssets::kThemesFile);
    ASSERT_GT(themes->ThemeCount(), 0);
    for (const auto& theme : themes->Themes()) {
        EXPECT_FALSE(theme->sprites.empty()) << theme->id;
        EXPECT_FALSE(theme->backgroundDatas.empty()) << theme->id;
    }
    EXPECT_FALSE(
        ModelAssets::LoadGameResource(dir / ModelAssets::kGameResourceFile)->infoBackgrounds.empty());
    EXPECT_GT(ModelAssets::LoadDailyRewards(dir / ModelAssets::kDailyRewardsFile)->RewardCount(), 0);
    EXPECT_FALSE(ModelAssets::LoadQuests(dir / ModelAssets::kQuestsFile)->quests.empty());
}

TEST(ModelAssets, FixtureFieldsArriveWhereTheyBelong) {
    auto themes = ModelAssets::LoadThemes(std::string(PRESIDIUM_TEST_DATA) + "/model_themes.json");
    const Theme& beta = *themes->Themes()[1];
    EXPECT_EQ(beta.id, "beta");
    EXPECT_EQ(beta.dataName, "THEME_BETA");
    EXPECT_EQ(beta.icon, "theme/beta/icon");
    // The art block stays JSON text inside the theme and is not split into fields.
    EXPECT_EQ(beta.art, R"({"palette":"test"})");
    EXPECT_EQ(beta.sprites[2]->info, "1802 - 1803");
    EXPECT_EQ(beta.sprites[2]->prefab, "president/beta/2");
    EXPECT_EQ(beta.backgroundDatas[1]->squareBg, "area/beta/1/tile");
    EXPECT_EQ(beta.backgroundDatas[1]->min, 4);
    EXPECT_EQ(beta.backgroundDatas[1]->max, 7);
    auto quests = ModelAssets::LoadQuests(std::string(PRESIDIUM_TEST_DATA) + "/model_quests.json");
    const QuestData& greed = *quests->quests[0];
    EXPECT_EQ(greed.Name, QuestName::Greed_Is_Good);
    EXPECT_TRUE(greed.IsAdd);
    ASSERT_EQ(greed.Info.size(), 2u);
    EXPECT_EQ(greed.Info[1].Needed, 30);
    EXPECT_EQ(greed.Info[1].RewardInfo[1]->RewardType, RewardType::Card);
    EXPECT_EQ(greed.Info[1].RewardInfo[1]->Index, 2);

    TempDir dir;
    // A quest name may also be given as a number, even one without a named constant; the key is
    // then built from the number itself.
    std::ofstream(dir / "quests.json") << R"({"quests":[{"Name":50,"Icon":"i","IsAdd":true,"Info":[]}]})";
    EXPECT_EQ(ModelAssets::LoadQuests(dir / "quests.json")->quests[0]->Key(), "Achievement_50");
}

// Each case pairs a broken text with a part of the expected message. Faults inside lists carry a
// path with zero-based indexes, such as themes[0].sprites[1], so an author can find the entry.
TEST(ModelAssets, BrokenFilesAreRejectedNamingTheFileAndTheFault) {
    TempDir dir;
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // Valid fragments, so that each theme built from them has just the one fault under test.
    const char* sprite = R"({"name":"A","prefab":"p","icon":"i"})";
    const char* area = R"({"bg":"b","squareBg":"s","boardBg":"o","logo":"l","min":0,"max":1})";
    auto theme = [&](const std::string& sprites, const std::string& areas) {
        return R"({"themes":[{"id":"a","name":"A","dataName":"K","icon":"i","sprites":[)" + sprites +
               R"(],"backgroundDatas":[)" + areas + "]}]}";
    };
    // The good sprite comes first and the faulty one second, so the message must say sprites[1]; a
    // loader that always reported index 0 would fail.
    const std::string badSprite = theme(std::string(sprite) + R"(,{"prefab":"p","icon":"i"})", area);
    // Here min is the text "0" instead of the number: values are not converted between JSON types.
    const std::string badArea =
        theme(sprite, R"({"bg":"b","squareBg":"s","boardBg":"o","logo":"l","min":"0","max":1})");
    const std::string noSprites = theme("", area);
    // The table holds bare pointers into the strings built above, so those strings have to live
    // until the loop is done.
    const Case cases[] = {
        {"themes.json", "{\"themes\": [", "themes.json: not valid JSON"},
        {"themes.json", "[]", "themes.json: the file must hold one JSON object"},
        {"themes.json", "{}", "themes.json: \"themes\" missing"},
        {"themes.json", "{\"themes\":[]}", "themes.json: \"themes\" must not be empty"},
        {"themes.json", "{\"themes\":[3]}", "themes.json: themes[0]: must be an object"},
        {"themes.json", badSprite.c_str(), "themes.json: themes[0].sprites[1]: \"name\" missing"},
        {"themes.json", badArea.c_str(),
         "themes.json: themes[0].backgroundDatas[0]: \"min\" must be a whole number"},
        {"themes.json", noSprites.c_str(), "themes.json: themes[0]: \"sprites\" must not be empty"},
        {"game_resource.json", R"({"starEffect":"s","moneyEffect":"m","upgradeEffect":"u","newcharacter":"n",
            "infoBackgrounds":[]})",
         "game_resource.json: \"infoBackgrounds\" must not be empty"},
        {"daily_rewards.json", R"({"dailyRewards":[{"type":"GemDailyReward"}]})",
         "daily_rewards.json: dailyRewards[0]: unknown \"type\" \"GemDailyReward\""},
        {"daily_rewards.json", R"({"dailyRewards":[{"type":"CoinDailyReward","id":"d","sprite":"s",
            "description":"x","coin":1.5}]})",
         "daily_rewards.json: dailyRewards[0]: \"coin\" must be a whole number"},
        {"quests.json", R"({"quests":[{"Name":"Greedy","Icon":"i","IsAdd":true,"Info":[]}]})",
         "quests.json: quests[0]: \"Name\" \"Greedy\" is not a quest name"},
        {"quests.json", R"({"quests":[{"Name":true,"Icon":"i","IsAdd":true,"Info":[]}]})",
         "quests.json: quests[0]: \"Name\" must be a text"},
        {"quests.json", R"({"quests":[{"Name":"Barbarian","Icon":"i","IsAdd":1,"Info":[]}]})",
         "quests.json: quests[0]: \"IsAdd\" must be true or false"},
        {"quests.json", R"({"quests":[{"Name":"Barbarian","Icon":"i","IsAdd":true,"Info":[{"Description":"d",
            "Needed":3,"RewardInfo":[{"RewardType":"Gold","Index":0,"Key":"k"}]}]}]})",
         "quests.json: quests[0].Info[0].RewardInfo[0]: \"RewardType\" \"Gold\" is not a reward type"},
    };
    for (const Case& c : cases) {
        const auto file = dir / c.file;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file. Cases with the same file name overwrite each other.
        std::ofstream(file) << c.text;
        try {
            const std::string name = c.file;
            // The file name alone decides which loader runs; a case with any other name would load
            // nothing and be reported as accepted.
            if (name == "themes.json") ModelAssets::LoadThemes(file);
            if (name == "game_resource.json") ModelAssets::LoadGameResource(file);
            if (name == "daily_rewards.json") ModelAssets::LoadDailyRewards(file);
            if (name == "quests.json") ModelAssets::LoadQuests(file);
            // Reached only if the loader did not throw, which means the broken text was accepted.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AssetError& e) {
            // Only AssetError is caught, so a JSON library exception leaking out of a loader fails
            // the test as well.
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
    try {
        // An absent file has to give the same error type as a broken one, so callers need a single
        // handler.
        ModelAssets::LoadThemes(dir / "missing.json");
        ADD_FAILURE();
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("missing.json: cannot read"));
    }
}

// Registering reads nothing: the broken game resource file and the absent reward and quest files
// cause no error at that point. The themes load normally, and the broken file throws only once its
// own asset is requested.
TEST(ModelAssets, ResourcesLoadTheRegisteredFolderOnFirstUse) {
    TempDir dir;
    std::filesystem::copy_file(std::string(PRESIDIUM_TEST_DATA) + "/model_themes.json", dir / "themes.json");
    std::ofstream(dir / "game_resource.json") << "{broken";
    ModelAssets::RegisterLoaders(dir.path());
    EXPECT_EQ(ThemeResource::Instance()->ThemeCount(), 3);
    EXPECT_THROW(GameResource::Instance(), AssetError);
}

} // namespace
