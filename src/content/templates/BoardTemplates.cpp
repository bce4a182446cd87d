#include "content/templates/BoardTemplates.h"

#include <memory>
#include <string>

#include "board/BoardLayers.h"
#include "board/FillToScreen.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/PlayerController.h"
#include "board/PlayerManager.h"
#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/PresidentPrefabs.h"
#include "content/templates/SquarePrefab.h"
#include "foundation/GameServices.h"
#include "model/GameResource.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace content::templates {
namespace {

// A picture of the library as a sprite asset under its own id, drawn on first
// use and kept within the content's picture budget like every other sprite.
void RegisterSprite(content::art::ArtLibrary& art, const std::string& id) {
    if (id.empty() || engine::Resources::Has(id)) return;
    if (art.Has(id)) {
        ContentAssets::RegisterSpriteLoader(id);
        return;
    }
    // An id the art does not know is reported when it is first asked for.
    engine::Resources::RegisterAssetLoader<engine::Sprite>(id, [id]() -> std::shared_ptr<engine::Sprite> {
        engine::Log::Error("Sprite " + id + ": " + art::UnknownArtId(id).what());
        return nullptr;
    });
}

// The one scene background template alive. A template holds its picture for as
// long as it lives, and a day of play passes through every area: the template
// of an area the board has left goes when the next one is built (the copy on
// screen keeps its own hold on the picture until it is destroyed).
struct BackgroundTemplate {
    engine::Ref<engine::GameObject> current;
};
engine::Ref<engine::GameObject>& CurrentBackgroundTemplate() {
    return GameServices::Current().Get<BackgroundTemplate>().current;
}

// The scene background of an area: its picture stretched over the camera's view.
void RegisterSceneBackground(const std::string& id) {
    if (id.empty() || engine::Resources::Has(id)) return;
    engine::Resources::RegisterTemplateBuilder(id, [id]() -> engine::GameObject* {
        std::shared_ptr<engine::Sprite> sprite;
        try {
            sprite = ContentAssets::Sprite(id);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Background ") + id + ": " + e.what());
            return nullptr;
        }
        engine::Ref<engine::GameObject>& current = CurrentBackgroundTemplate();
        if (engine::GameObject* previous = current.get()) engine::DestroyImmediate(previous);
        engine::GameObject* root = engine::GameObject::CreateTemplate("Background");
        auto* renderer = root->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(std::move(sprite));
        renderer->SetSortingOrder(kSceneBackgroundSortingOrder);
        root->AddComponent<FillToScreen>();
        current = root;
        return root;
    });
}

} // namespace

void BuildBoardTemplates(content::art::ArtLibrary& art) {
    engine::LayerMask::SetLayerName(BoardLayers::Character, BoardLayers::CharacterName);
    engine::LayerMask::SetLayerName(BoardLayers::Ground, BoardLayers::GroundName);

    if (const auto themes = ThemeResource::Instance()) {
        for (const auto& theme : themes->Themes())
            for (const auto& area : theme->backgroundDatas) {
                RegisterSprite(art, area->squareBg);
                RegisterSprite(art, area->boardBg);
                RegisterSceneBackground(area->bg);
            }
    } else {
        engine::Log::Error("BuildBoardTemplates: ThemeResource not found");
    }
    if (const auto resources = GameResource::Instance())
        for (const std::string& id : resources->infoBackgrounds)
            RegisterSprite(art, id);

    RegisterPresidentPrefabs(art);
    engine::Resources::RegisterTemplate(kSquarePrefabPath, BuildSquarePrefab());
}

BoardScene BuildBoardScene(engine::GameObject* managers) {
    BoardScene scene;
    scene.backgroundRoot = engine::GameObject::Create("Background");
    // Behind the board (the camera looks along +z).
    scene.backgroundRoot->transform()->SetPosition({0.0f, 0.0f, 5.0f});

    engine::GameObject* board = engine::GameObject::Create("Board");
    board->transform()->SetPosition({0.0f, 0.0f, 1.0f});
    scene.boardBackground = board->AddComponent<engine::SpriteRenderer>();
    scene.boardBackground->SetSortingOrder(kBoardBackgroundSortingOrder);

    // Far larger than any screen shows, so a piece follows the finger anywhere.
    scene.ground = engine::GameObject::Create("Ground");
    scene.ground->transform()->SetPosition({0.0f, 0.0f, 2.0f});
    scene.ground->SetLayer(BoardLayers::Ground);
    scene.ground->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 60.0f, 0.0f});

    scene.gameLoader = managers->AddComponent<GameLoader>();
    scene.gameLoader->SquarePrefab = engine::Resources::Load(kSquarePrefabPath);
    scene.game = managers->AddComponent<Game>();
    scene.game->gameLoader = scene.gameLoader;
    scene.game->canvas = scene.backgroundRoot->transform();
    scene.game->boardBackground = scene.boardBackground;
    scene.playerController = managers->AddComponent<PlayerController>();
    scene.playerController->groundLayer = engine::LayerMask::Of({BoardLayers::Ground});
    scene.playerController->characterLayer = engine::LayerMask::Of({BoardLayers::Character});
    scene.playerManager = managers->AddComponent<PlayerManager>();
    return scene;
}

} // namespace content::templates
