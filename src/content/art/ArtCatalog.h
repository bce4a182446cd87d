#pragma once
// What the pictures are drawn from: the themes with their presidents and areas,
// the theme's free-form "art" parameters, and the number of name plates. Read
// from the data files or built directly (tests, tools).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/ArtColor.h"

namespace content::art {

// The theme's "art" object in themes.json. Every key is optional; a missing or
// malformed key falls back to a default chosen from the theme's position in the
// list (see ArtLibrary.h for the keys and their defaults).
struct ThemeArtKeys {
    std::optional<Rgba> primary, secondary, accent, land, sea;
    std::optional<std::string> palette, skyline, hat; // palette: a preset name such as "warm"
    std::optional<double> mapX, mapY;
    std::optional<uint64_t> seed;
};

struct AreaSpec {
    std::string name; // drawn on the area's logo
    std::string mood; // dawn | day | dusk | night | gala; empty picks one from the area's position
    int min = 0, max = 0;
};

struct ThemeEntry {
    std::string id;
    std::string name;
    std::vector<std::string> presidents; // display names, level 0 first; the count is the chain length
    std::vector<AreaSpec> areas;
    ThemeArtKeys art;
};

struct ArtCatalog {
    std::vector<ThemeEntry> themes;
    int plates = 3;                        // name-plate backgrounds plate/0 .. plate/(plates-1)
    std::vector<std::string> dailySprites; // ids such as "daily/coins1" named by the reward calendar
    std::vector<std::string> questIcons;   // ids such as "quest/greed" named by the quests

    const ThemeEntry* FindTheme(std::string_view id) const;
    int ThemeIndex(std::string_view id) const; // -1 when absent
};

// Builds a catalog from the text of themes.json. Throws std::runtime_error naming
// `fileName` and the fault when the text is not JSON or lacks what the art needs.
ArtCatalog ParseThemes(std::string_view json, std::string_view fileName = "themes.json");

// Reads themes.json from `assetsDir`, and when present game_resource.json (number
// of name plates), daily_rewards.json and quests.json (their picture ids).
ArtCatalog LoadArtCatalog(const std::filesystem::path& assetsDir);

} // namespace content::art
