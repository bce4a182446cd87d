/*
 * Turns a record's cells into scene views and copies the background template named by the theme's
 * current area. Neither method keeps a reference to what it makes, so keeping track of the objects
 * is left to the caller.
 */
#include "board/GameLoader.h"

#include "board/BoardAssets.h"
#include "board/SquareView.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

std::vector<engine::Ref<SquareView>> GameLoader::CreateBoard(const GameData& gameData,
                                                             engine::Transform* parent) {
    std::vector<engine::Ref<SquareView>> views;
    const engine::GameObject* templ = SquarePrefab.get();
    // The template is tested once here because the loop uses the SquareView of a copy without a
    // null check.
    if (!templ || !templ->GetComponent<SquareView>()) {
        engine::Log::Error("GameLoader: the cell template is missing or has no SquareView");
        return views;
    }
    views.reserve(gameData.board->data.size());
    for (const auto& cell : gameData.board->data) {
        engine::GameObject* copy = engine::Instantiate(templ, parent);
        auto* view = copy->GetComponent<SquareView>();
        // Set also subscribes the view to its cell.
        view->Set(cell);
        views.emplace_back(view);
    }
    return views;
}

engine::GameObject* GameLoader::CreateBackground(const Theme& theme, engine::Transform* parent) {
    const auto area = theme.BackgroundData();
    if (!area) return nullptr;
    const engine::GameObject* templ = BoardAssets::Template(area->bg);
    if (!templ) return nullptr;
    return engine::Instantiate(templ, parent);
}
