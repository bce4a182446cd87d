/*
 * Feeds theme data to the catalog parser from strings, from a temporary folder and from the
 * shipped assets, and checks what comes out. Faults in the structure throw an error that names the
 * place. Bad drawing hints are only logged and leave a default. Names of hats, skylines or
 * palettes pass the parser unchecked and are judged later, when a library is built from the
 * catalog.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "art_fixture.h"
#include "content/art/ArtCatalog.h"
#include "content/art/ArtLibrary.h"
#include "platform/core/Log.h"

using namespace content::art;

TEST(ArtCatalog, ReadsWhatThePicturesNeed) {
    ArtCatalog c = ParseThemes(art_test::kThemesJson);
    ASSERT_EQ(c.themes.size(), 2u);
    const ThemeEntry& alba = c.themes[0];
    EXPECT_EQ(alba.id, "alba");
    EXPECT_EQ(alba.presidents.size(), 10u);
    EXPECT_EQ(alba.presidents[1], "Bo Two");
    ASSERT_EQ(alba.areas.size(), 2u);
    EXPECT_EQ(alba.areas[1].name, "Night Hill");
    EXPECT_EQ(alba.areas[1].mood, "night");
    EXPECT_EQ(alba.areas[1].min, 5);
    ASSERT_TRUE(alba.art.primary.has_value());
    EXPECT_EQ(*alba.art.primary, Rgba::Hex(0x3B7BE3));
    EXPECT_EQ(alba.art.hat, "bicorne");
    // The index follows the order of the list in the file. A lookup of an unknown id gives null
    // and does not throw.
    EXPECT_EQ(c.ThemeIndex("brisa"), 1);
    EXPECT_EQ(c.FindTheme("gaul"), nullptr);
}

TEST(ArtCatalog, RejectsBrokenFilesNamingTheFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The cases go from the whole text inward to single fields. The place in a message counts from
    // zero, so themes[1].sprites[0] is the first sprite of the second theme.
    const Case cases[] = {
        {"{ not json", "themes.json: not valid JSON"},
        {"[1, 2]", "themes.json: the top level is not an object"},
        {R"({"list": []})", "themes.json: \"themes\" missing"},
        {R"({"themes": {}})", "themes.json: \"themes\" is not a list"},
        {R"({"themes": [{"name": "X"}]})", "themes.json: themes[0]: \"id\" missing"},
        {R"({"themes": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "sprites": [{"info": "x"}]}]})",
         "themes.json: themes[1].sprites[0]: \"name\" missing"},
        {R"({"themes": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})", "\"a\" is used twice"},
        {R"({"themes": [{"id": "a/b", "name": "A"}]})", "without '/'"},
        {R"({"themes": [{"id": "a", "name": "A", "backgroundDatas": [{"min": "zero"}]}]})",
         "themes[0].backgroundDatas[0]: \"min\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseThemes(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The expected text may stand anywhere in the message, which lets a case give just the
            // part that matters. An exception of another type is not caught here and fails the
            // test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ArtCatalog, BadArtKeysAreReportedAndFallBackToDefaults) {
    std::string json(art_test::kThemesJson);
    // 19 is the length of the text being replaced, quotes, colon and space included. The palette
    // is written back unchanged beside two bad keys, to show that a good key survives its bad
    // neighbours.
    json.replace(json.find("\"palette\": \"desert\""), 19,
                 R"("palette": "desert", "sea": "blue-ish", "mapX": "left")");
    // The capture must exist before the parse, since the warnings are logged during it.
    engine::LogCapture log;
    ArtCatalog c = ParseThemes(json);
    EXPECT_TRUE(
        log.Contains(R"(themes.json: themes[1]: art "sea" is not a colour like "#E0533D"; using the default)",
                     engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(R"(themes.json: themes[1]: art "mapX" is not a number; using the default)",
                             engine::LogLevel::Warning));
    // A rejected value leaves the optional empty, so later code can tell "use the default" from a
    // value that was given.
    EXPECT_FALSE(c.themes[1].art.sea.has_value());
    EXPECT_FALSE(c.themes[1].art.mapX.has_value());
    EXPECT_EQ(c.themes[1].art.palette, "desert");
    // A skyline, hat or palette the pictures do not know is reported when the look is resolved.
    c.themes[0].art.skyline = "igloos";
    c.themes[1].art.palette = "plaid";
    // Building the library is what resolves the looks: both warnings are checked before a single
    // picture is requested.
    ArtLibrary lib(c, 0.25);
    EXPECT_TRUE(log.Contains(R"(art: theme "alba": unknown skyline "igloos"; using the default)",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(R"(art: theme "brisa": unknown palette "plaid"; using the default)",
                             engine::LogLevel::Warning));
    EXPECT_FALSE(lib.Get("area/alba/0/bg").empty());
}

TEST(ArtCatalog, LoadsTheOptionalFilesBesideThemes) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("art_catalog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the catalog is loaded.
    std::ofstream(dir / "themes.json") << art_test::kThemesJson;
    std::ofstream(dir / "game_resource.json")
        << R"({"infoBackgrounds": ["plate/0", "plate/1", "plate/2", "plate/3"]})";
    std::ofstream(dir / "daily_rewards.json") << R"({"dailyRewards": [{"sprite": "daily/coins2"}]})";
    std::ofstream(dir / "quests.json") << R"({"quests": [{"Icon": "quest/login"}]})";
    ArtCatalog c = LoadArtCatalog(dir);
    // The catalog keeps the number of plate entries, not their names.
    EXPECT_EQ(c.plates, 4);
    EXPECT_EQ(c.dailySprites, std::vector<std::string>{"daily/coins2"});
    EXPECT_EQ(c.questIcons, std::vector<std::string>{"quest/login"});
    std::filesystem::remove(dir / "themes.json");
    // Without the themes file the load fails even though the other three files are still there.
    EXPECT_THROW(LoadArtCatalog(dir), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(ArtCatalog, TheShippedDataFilesLoad) {
    ArtCatalog c = LoadArtCatalog(PRESIDIUM_ASSETS_DIR);
    // This one is an assertion because themes[0] is read below and an empty list would have no
    // such element.
    ASSERT_FALSE(c.themes.empty());
    ArtLibrary lib(c, 0.25);
    // Every picture id the data files name is one the library draws.
    EXPECT_TRUE(lib.Has("theme/" + c.themes[0].id + "/icon"));
    for (const auto& d : c.dailySprites)
        EXPECT_TRUE(lib.Has(d)) << d;
    for (const auto& q : c.questIcons)
        EXPECT_TRUE(lib.Has(q)) << q;
    for (int i = 0; i < c.plates; ++i)
        EXPECT_TRUE(lib.Has("plate/" + std::to_string(i)));
}
