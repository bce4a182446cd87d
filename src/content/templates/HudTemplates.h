#pragma once
#include <filesystem>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Registers what the HUD copies at run time (the star trail of the level display).
void RegisterHudTemplates();

// For tools and tests that show the HUD without the game's start-up: the
// content assets from `assetsDir` drawn at `artScale` (without sound), the
// pictures by art id, the HUD's and the progress popups' templates.
void PrepareHudContent(const std::filesystem::path& assetsDir, double artScale);

// Builds the HUD of the game screen under `hud` (a rectangle covering the
// canvas): the coin counter, the level with its experience bar and the level
// display the merge stars fly to, the round buttons (map, album with its
// new-president badge, calendar, settings) and the three upgrade buttons.
// Also puts the two world points effects fly to ("CoinTarget" and
// "LevelTarget") at the top of the scene. Returns the HUD's panel (the object
// carrying GamePlayUI).
engine::GameObject* BuildHud(engine::Transform* hud);

// The HUD's buttons, by the names scripts and tests tap (listed in the README).
namespace content::taps {
inline constexpr const char* kCharacterUpgradeButton = "CharacterUpgradeButton";
inline constexpr const char* kTimeUpgradeButton = "TimeUpgradeButton";
inline constexpr const char* kIncomeUpgradeButton = "IncomeUpgradeButton";
inline constexpr const char* kAlbumButton = "AlbumButton";
inline constexpr const char* kMapButton = "MapButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kCalendarButton = "CalendarButton";
} // namespace content::taps
