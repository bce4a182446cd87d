#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>

class ThemeResource;
class GameResource;
class DailyRewards;
class QuestList;

// A data file that is missing, not JSON, or not of the expected shape. The
// message names the file and the fault, e.g.
// `themes.json: themes[1].sprites[4]: "name" missing`.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Loads the model's data assets from the JSON files in `assets/` (the schema
// is in assets/SCHEMA.md) and registers them with engine::Resources under
// their resource names: "ThemeResource" (themes.json), "GameResource"
// (game_resource.json), "DailyRewards" (daily_rewards.json) and "Quests"
// (quests.json). Each file is read at the first load of its resource; a
// broken file throws AssetError from that load.
class ModelAssets {
  public:
    ModelAssets() = delete;

    static constexpr const char* kThemesFile = "themes.json";
    static constexpr const char* kGameResourceFile = "game_resource.json";
    static constexpr const char* kDailyRewardsFile = "daily_rewards.json";
    static constexpr const char* kQuestsFile = "quests.json";

    // The data folder beside the program: share/presidium next to the folder
    // of the executable (an installed game: PREFIX/bin and PREFIX/share), or
    // below it (a build folder, where it links to the source tree's assets).
    static std::filesystem::path DefaultDir();
    // Registers loaders reading from `dir` (replacing any earlier ones).
    static void RegisterLoaders(const std::filesystem::path& dir);
    // Registers loaders from DefaultDir() for the names nothing has registered yet.
    static void EnsureRegistered();

    static std::shared_ptr<ThemeResource> LoadThemes(const std::filesystem::path& file);
    static std::shared_ptr<GameResource> LoadGameResource(const std::filesystem::path& file);
    static std::shared_ptr<DailyRewards> LoadDailyRewards(const std::filesystem::path& file);
    static std::shared_ptr<QuestList> LoadQuests(const std::filesystem::path& file);
};
