#pragma once
// A small catalog for the picture tests: two nations, the first with a chain
// long enough for every tier, the second with a single area and a bad art key.
#include <string_view>

#include "content/art/ArtCatalog.h"

namespace art_test {

inline constexpr std::string_view kThemesJson = R"({
  "themes": [
    { "id": "alba", "name": "Alba", "dataName": "THEME_ALBA", "icon": "theme/alba/icon",
      "art": { "primary": "#3B7BE3", "skyline": "towers", "hat": "bicorne", "mapX": 0.3, "mapY": 0.4 },
      "sprites": [
        {"name": "Ada One"}, {"name": "Bo Two"}, {"name": "Cy Three"}, {"name": "Di Four"},
        {"name": "Ed Five"}, {"name": "Fay Six"}, {"name": "Gus Seven"}, {"name": "Hal Eight"},
        {"name": "Ivy Nine"}, {"name": "Jo Ten"}
      ],
      "backgroundDatas": [
        {"min": 0, "max": 4, "name": "Old Quay", "mood": "dawn"},
        {"min": 5, "max": 9, "name": "Night Hill", "mood": "night"}
      ] },
    { "id": "brisa", "name": "Brisa", "dataName": "THEME_BRISA", "icon": "theme/brisa/icon",
      "art": { "palette": "desert" },
      "sprites": [ {"name": "Kit"}, {"name": "Lou"}, {"name": "Max"} ],
      "backgroundDatas": [ {"min": 0, "max": 2, "name": "Sun Gate", "mood": "gala"} ] }
  ]
})";

inline content::art::ArtCatalog Catalog() {
    content::art::ArtCatalog c = content::art::ParseThemes(kThemesJson);
    c.dailySprites = {"daily/coins1", "daily/coins5", "daily/gift"};
    c.questIcons = {"quest/greed", "quest/merges"};
    return c;
}

} // namespace art_test
