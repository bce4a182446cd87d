#pragma once

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine
namespace content::art {
class ArtLibrary;
}
class Game;
class GameLoader;
class PlayerController;
class PlayerManager;

namespace content::templates {

// Sorting orders behind the cells: the scene background, then the board picture.
inline constexpr int kSceneBackgroundSortingOrder = -100;
inline constexpr int kBoardBackgroundSortingOrder = -10;

// Registers everything the board draws from, for the themes of the loaded
// registry: the layer names, the pictures the board uses by id (cell tiles,
// board pictures, name plates) as sprite assets, every area's scene
// background and every president as lazily built templates, and the cell
// template under kSquarePrefabPath. Nothing is drawn until first used.
// `art` must outlive the resources' use of what is registered.
void BuildBoardTemplates(content::art::ArtLibrary& art);

// The board's part of the game scene.
struct BoardScene {
    // Managers, for the game manager's list in this order: Game, PlayerController, PlayerManager.
    Game* game = nullptr;
    PlayerController* playerController = nullptr;
    PlayerManager* playerManager = nullptr;
    GameLoader* gameLoader = nullptr;
    // Parent of the scene background (world space, behind everything).
    engine::GameObject* backgroundRoot = nullptr;
    engine::SpriteRenderer* boardBackground = nullptr;
    // The surface under the board the dragged piece slides on.
    engine::GameObject* ground = nullptr;
};

// Adds Game, PlayerController, PlayerManager and GameLoader to `managers`
// (the game manager's object, still inactive so that the list can be filled
// before it starts) and makes the background parent, the board picture and
// the ground. Call after BuildBoardTemplates. The scene also needs a main
// camera (with CameraController), a MainThreadDispatcher, the merge effect,
// the UI's StackUI and EventSystem, and the sound manager asset.
BoardScene BuildBoardScene(engine::GameObject* managers);

} // namespace content::templates
