#pragma once
// Entry points of the picture families, called by the library's resolver.
// Internal to the art folder.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/art/Style.h"
#include "platform/core/Image.h"

namespace content::art {

// Scenery.cpp
engine::Image DrawBackground(const ThemeStyle& style, Mood mood, uint64_t seed, double scale);
engine::Image DrawBoard(const ThemeStyle& style, Mood mood, double scale);
engine::Image DrawTile(const ThemeStyle& style, Mood mood, bool glow, double scale);
engine::Image DrawLogo(const ThemeStyle& style, Mood mood, const std::string& name, double scale);

// A small silhouette of the nation's kind of building, standing on `base`.
void LandmarkGlyph(cairo_t* cr, Skyline kind, double cx, double base, double size);

// WorldMap.cpp
engine::Image DrawThemeMap(const ThemeStyle& style, double scale);
engine::Image DrawEmblem(const ThemeStyle& style, double scale);
engine::Image DrawRibbon(const Rgba& colour, double scale);
inline constexpr NineSlice kRibbonBorder{150, 40, 150, 50};
engine::Image DrawMapBackground(const std::vector<const ThemeStyle*>& styles, double scale);

// Effects.cpp
std::vector<std::string> EffectNames();
std::optional<engine::Image> DrawEffect(const std::string& name, double scale);
engine::Image DrawCurtain(bool left, double scale);
engine::Image DrawPlate(int index, double scale);
engine::Image DrawDaily(const std::string& name, double scale);
engine::Image DrawQuest(const std::string& name, double scale);

// UiSkin.cpp
std::vector<std::string> UiNames();
bool HasUi(const std::string& name);
std::optional<engine::Image> DrawUi(const std::string& name, double scale);
std::optional<NineSlice> UiBorder(const std::string& name); // at the reference size

// Shared by the families: the gold coin used by the counter, prices and effects.
void DrawCoin(cairo_t* cr, double cx, double cy, double r);

} // namespace content::art
