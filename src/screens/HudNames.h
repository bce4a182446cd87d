#pragma once

// Names of HUD objects that other parts of the game look up.
namespace hud_names {
// A world-space point kept on the coin counter: where collected coins fly.
inline constexpr const char* CoinTarget = "CoinTarget";
// A world-space point kept on the level badge: where merge stars fly.
inline constexpr const char* LevelTarget = "LevelTarget";
} // namespace hud_names
