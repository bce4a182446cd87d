#pragma once
#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}
class GameData;
class SubGame;

// How the screens reach the game they show. Every screen reads the running
// board's record afresh on each redraw and keeps none of it.
namespace screens {

// The running board of the game, or null between two boards and without a game.
SubGame* RunningBoard();
// The running board's record, or null.
std::shared_ptr<GameData> RunningGameData();

// The share of the current level's experience already earned, in single
// precision: currentExp over the level's limit truncated to an integer.
float ExpRatio(const GameData& data);

// Where a transform is in the world the main camera shows. Interface elements
// live in screen pixels (the canvas is drawn over the world), so their point
// is carried through the camera onto the board's plane (z = 0); other
// transforms are already in the world.
glm::vec3 WorldPointOf(const engine::Transform* transform);

} // namespace screens
