/*
 * Gives the screens the running board, its record and positions in the world. RunningGameData goes
 * through RunningBoard, so a missing game or board comes out as null from either.
 */
#include "screens/RunningGame.h"

#include "board/Game.h"
#include "board/SubGame.h"
#include "board/effects/EffectSpace.h"
#include "model/GameData.h"
#include "platform/core/Transform.h"

namespace screens {

SubGame* RunningBoard() {
    Game* game = Game::Instance();
    return game ? game->SubGame() : nullptr;
}

std::shared_ptr<GameData> RunningGameData() {
    SubGame* board = RunningBoard();
    return board ? board->GameData() : nullptr;
}

float ExpRatio(const GameData& data) {
    // Both sides become float before the division: 25 of 100 gives 0.25.
    return static_cast<float>(data.currentExp) / static_cast<float>(data.CurrentExpMax());
}

glm::vec3 WorldPointOf(const engine::Transform* transform) {
    if (!transform) return glm::vec3(0.0f);
    if (!EffectSpace::OnCanvas(transform)) return transform->position();
    // Onto the board's plane.
    glm::vec3 world = EffectSpace::WorldPoint(transform, glm::vec3(0.0f));
    world.z = 0.0f;
    return world;
}

} // namespace screens
