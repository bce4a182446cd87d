#include "screens/RunningGame.h"

#include "board/Game.h"
#include "board/SubGame.h"
#include "model/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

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
    return static_cast<float>(data.currentExp) / static_cast<float>(data.CurrentExpMax());
}

glm::vec3 WorldPointOf(const engine::Transform* transform) {
    if (!transform) return glm::vec3(0.0f);
    const glm::vec3 p = transform->position();
    if (!transform->GetComponentInParent<engine::ui::Canvas>()) return p;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return p;
    // The distance along the view from the camera to the board's plane.
    const float distance = camera->transform() ? -camera->transform()->position().z : 10.0f;
    glm::vec3 world = camera->ScreenToWorldPoint({p.x, p.y, distance});
    world.z = 0.0f;
    return world;
}

} // namespace screens
