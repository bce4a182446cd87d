#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class GameData;
class SquareView;
class Theme;

// Builds the scene objects of a board: one cell view per cell, and the
// theme's scene background.
class GameLoader : public engine::Copyable<GameLoader> {
  public:
    // Template of one board cell; carries a SquareView.
    engine::Ref<engine::GameObject> SquarePrefab;

    // One view per cell of the record's board, in board order, as children of
    // `parent` in the same order; each bound to its cell and drawn.
    std::vector<engine::Ref<SquareView>> CreateBoard(const GameData& gameData, engine::Transform* parent);
    // A copy of the background template of the area of the theme's stored
    // progress, under `parent`; null when no area matches.
    engine::GameObject* CreateBackground(const Theme& theme, engine::Transform* parent);
};
