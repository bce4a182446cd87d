#pragma once
// The resolved look of a theme (its "art" keys with defaults filled in) and of
// an area's mood. Internal to the art folder.
#include <cstdint>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtColor.h"

namespace content::art {

enum class Skyline { Columns, Towers, Windmills, Pyramids, Domes, Pagodas, Castles, Mountains };
enum class Hat { Crown, Bicorne, TopHat, Tricorne, Laurel, Shako };
enum class Mood { Dawn, Day, Dusk, Night, Gala };

struct ThemeStyle {
    Rgba primary, secondary, accent, land, sea;
    Skyline skyline = Skyline::Columns;
    Hat hat = Hat::Crown;
    double mapX = 0.5, mapY = 0.5;
    uint64_t seed = 0;
};

ThemeStyle ResolveStyle(const ThemeEntry& theme, int themeIndex);
Mood ResolveMood(const AreaSpec& area, int areaIndex);

// Sky and scenery colours of one area: the mood's light, tinted by the theme.
struct MoodColors {
    Rgba skyTop, skyMid, skyBottom;
    Rgba sun;            // sun or moon disc
    Rgba far, mid, near; // skyline layers, back to front
    Rgba ground, groundDark;
    Rgba windows; // lit windows (night, gala, dusk)
    Rgba cloud;
    double windowChance = 0; // share of windows lit
    double stars = 0;        // density of stars
    int clouds = 0;
};
MoodColors ColorsFor(Mood mood, const ThemeStyle& style);

} // namespace content::art
