#pragma once
// Scene pieces the screens' fixtures share: the main camera as the game sets
// it up, and the managers with a board of bare cell views.
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/SquareView.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace scene_parts {

// The orthographic main camera of the game scene, 9.6 units to the top edge.
inline engine::Camera* MainCamera() {
    auto* go = engine::GameObject::Create("Main Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(9.6f);
    return camera;
}

// The root manager with the game as its first manager, on an object left
// switched off: add further managers, then switch it on to start the game.
inline GameManager* BoardManagers() {
    // A cell view without looks: enough for the screens.
    engine::GameObject* cell = engine::GameObject::CreateTemplate("Cell");
    cell->AddComponent<SquareView>();
    auto* loader = engine::GameObject::Create("GameLoader")->AddComponent<GameLoader>();
    loader->SquarePrefab = cell;

    auto* managers = engine::GameObject::Create("GameManager");
    managers->SetActive(false);
    auto* gm = managers->AddComponent<GameManager>();
    auto* game = managers->AddComponent<Game>();
    game->gameLoader = loader;
    gm->Managers().emplace_back(game);
    return gm;
}

} // namespace scene_parts
