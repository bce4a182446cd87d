/*
 * Presents the president of the highest piece reached and, on closing, decides whether the board
 * has entered a new area. Both steps read ValueMax from the running game: Start uses it to find
 * the record for the texts and the model, and OnCloseButtonClicked compares its area with that of
 * the piece before. Without a game or a theme, Start logs an error and shows nobody, and closing
 * ends without a transition.
 */
#include "screens/NewCharacterPopup.h"

#include <string>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "model/GameData.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "screens/NewAreaPopup.h"
#include "screens/RunningGame.h"
#include "screens/Transitions.h"
#include "services/Analytics.h"
#include "ui/StackUI.h"

namespace {
std::shared_ptr<Theme> CurrentTheme() {
    const auto themes = ThemeResource::Instance();
    // An empty registry counts as having no theme, so CurrentTheme is not asked for one.
    if (!themes || themes->ThemeCount() == 0) return nullptr;
    return themes->CurrentTheme();
}
} // namespace

std::shared_ptr<GameData> NewCharacterPopup::GameData() const {
    return screens::RunningGameData();
}

void NewCharacterPopup::Start() {
    const auto data = GameData();
    const auto theme = CurrentTheme();
    if (!data || !theme) {
        engine::Log::Error("The new president's popup opened without a running game: it shows nobody");
        return;
    }
    const int v = data->ValueMax();
    const auto record = theme->SquareExpression(v);
    if (!record) {
        engine::Log::Error(
            fmt::format("The new president's popup finds no president {0} in {1}: it shows nobody",
                        static_cast<long long>(v) + 1, theme->name));
        return;
    }
    if (name) name->SetText(record->name);
    if (info) info->SetText("PRESIDENT " + record->info);
    // Pieces count from 0, so value 4 shows as 5. Widening before the addition keeps the largest
    // int from overflowing.
    if (index) index->SetText(std::to_string(static_cast<long long>(v) + 1));

    if (main) engine::Destroy(main.get());
    // Cleared at once, so Model() returns null instead of the destroyed object when no template or
    // parent is available below.
    main = nullptr;
    if (const engine::GameObject* prefab = BoardAssets::Template(record->prefab); prefab && parent) {
        engine::GameObject* model = engine::Instantiate(prefab, parent.get());
        // Position and scale are reset under the parent, so the parent decides where the model
        // stands and how large it is, whatever the template held.
        model->transform()->SetLocalPosition(glm::vec3(0.0f));
        model->transform()->SetLocalScale(glm::vec3(1.0f));
        if (auto* mesh = model->GetComponentInChildren<engine::MeshRenderer>(true))
            mesh->SetSortingOrder(ModelSortingOrder);
        main = model;
    }

    SoundManager::Instance()->PlayNewCharacter();
    ir::Analytics::LogEvent("unlock_character", ir::Analytics::EventData{{"name", record->name}});
    ir::Analytics::SendNow();
}

void NewCharacterPopup::OnCloseButtonClicked() {
    // A second request while closing would start a second transition.
    if (closing() || dismissed()) return;
    MonoFrame::OnCloseButtonClicked();
    const auto theme = CurrentTheme();
    const auto data = GameData();
    if (!theme || !data) return;
    const int v = data->ValueMax();
    // The first piece has no predecessor, and the comparison below would ask for the area of -1.
    if (v == 0) return;
    // Still in the same area (two missing areas count as the same).
    if (theme->GetBackgroundData(v) == theme->GetBackgroundData(v - 1)) return;
    // Value 8 gets here when its area differs from that of 7. The steps capture nothing, so they
    // do not depend on this popup still existing.
    screens::RunMiniTransition(
        [] {
            EventDispatcher::Instance().Dispatch(EventKey::NEW_AREA);
            if (GameManager* manager = GameManager::Instance()) manager->StartGame();
        },
        [] {
            if (StackUI* stack = StackUI::Instance()) stack->Show<NewAreaPopup>(std::any{}, false, true);
        });
}
