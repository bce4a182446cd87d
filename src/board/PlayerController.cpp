/*
 * Polls the pointer once a frame in one endless routine started by Awake. A press casts a ray to a
 * cell view, and Handle hides the piece in place, lights its equals and makes a copy to carry; the
 * copy then follows the pointer over the ground layer. A release runs Merge, which works on the
 * board record, and then Reset, which undoes what the press set up. The picked view, the copy and
 * the lit views hold one drag between frames, so a new pick needs the old one cleared first.
 */
#include "board/PlayerController.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "board/BoardLayers.h"
#include "board/BoardPopups.h"
#include "board/Game.h"
#include "board/MergeCommand.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "foundation/CommandProcess.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/InputUtils.h"
#include "model/GameData.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

PlayerController* PlayerController::Instance() {
    if (instance()) return instance().get();
    instance() = engine::Scene::Active().FindFirstObjectOfType<PlayerController>();
    return instance().get();
}

::SubGame* PlayerController::SubGame() const {
    Game* game = Game::Instance();
    return game ? game->SubGame() : nullptr;
}

// The record is reached through the running board on each call, so a replaced board is picked up
// at once; with no game or no board it is null.
std::shared_ptr<::GameData> PlayerController::GameData() const {
    ::SubGame* board = SubGame();
    return board ? board->GameData() : nullptr;
}

std::shared_ptr<IArray> PlayerController::Board() const {
    auto record = GameData();
    return record ? record->board : nullptr;
}

engine::GameObject* PlayerController::Model() const {
    return model.get();
}

SquareView* PlayerController::Picked() const {
    return squareView.get();
}

std::shared_ptr<Square> PlayerController::CurrentSquare() const {
    return squareView ? squareView->Square() : nullptr;
}

void PlayerController::Awake() {
    camera = engine::Camera::main();
    StartRoutine(OnUpdate());
}

// Looked up again whenever the cached handle is empty, so the controller does not depend on the
// camera found in Awake.
engine::Camera* PlayerController::Camera() {
    if (!camera) camera = engine::Camera::main();
    return camera.get();
}

// Gives nothing when there is no main camera or when no collider in the mask lies within 1000
// units of the ray's start.
std::optional<engine::RaycastHit> PlayerController::CastPointer(engine::LayerMask mask) {
    engine::Camera* cam = Camera();
    if (!cam) return std::nullopt;
    const glm::vec3 p = engine::Input::mousePosition();
    return engine::Physics::Raycast(cam->ScreenPointToRay(p), 1000.0f, mask);
}

// The collider may sit on a child of the cell, so the view is searched for upwards from the object
// hit.
SquareView* PlayerController::ViewUnderPointer() {
    const auto hit = CastPointer(characterLayer);
    if (!hit) return nullptr;
    engine::GameObject* go = hit->gameObject();
    return go ? go->GetComponentInParent<SquareView>() : nullptr;
}

// Press, drag and release are tested in this order within one frame, so a touch that begins and
// ends in the same frame still picks before it drops.
engine::Routine PlayerController::OnUpdate() {
    CommandProcess& queue = CommandProcess::Instance();
    for (;;) {
        // While a merge animation plays the queue holds it as processing, so
        // neither of its pieces can be picked up again until it is done.
        if (GameManager::IsState(GameState::Playing) && !queue.HasCommandPrcessing()) {
            if (InputUtils::PointerDown() && !queue.HasCommandPrcessing()) {
                if (const auto hit = CastPointer(characterLayer)) {
                    engine::GameObject* go = hit->gameObject();
                    SquareView* view = go ? go->GetComponentInParent<SquareView>() : nullptr;
                    // A pick left by a drop that did not pass goes before a new one.
                    if (view && squareView) Reset();
                    if (view) Handle(view);
                    // Only a touch on a piece picks: a free cell a spawn fills
                    // later must not hand the next drop a piece nobody touched.
                    squareView = view && view->Square() && view->Square()->IsActive() ? view : nullptr;
                }
            }
            // Where the ray misses the ground the copy stays at its last place; otherwise it is
            // held one unit below the point hit.
            if (engine::Input::GetMouseButton(0) && model) {
                if (const auto hit = CastPointer(groundLayer))
                    model->transform()->SetPosition(hit->point - glm::vec3(0.0f, 1.0f, 0.0f));
            }
            if (engine::Input::GetMouseButtonUp(0) && squareView && CurrentSquare() &&
                CurrentSquare()->IsActive()) {
                // Merge reads the picked view and Reset clears it, so the two cannot change
                // places.
                Merge();
                Reset();
            }
        }
        co_await engine::NextFrame{};
    }
}

// Runs before OnUpdate stores the pick, so it works on the view passed in and not on squareView.
// Only an active cell is lifted.
void PlayerController::Handle(SquareView* view) {
    const std::shared_ptr<Square> cell = view->Square();
    if (!cell) return;
    if (cell->IsBox() || cell->IsDisable()) {
        cache = view;
        return;
    }
    if (!cell->IsActive()) return;
    // The original is hidden by its renderers alone and its plate separately, because the copy
    // stands in for it until Reset shows both again.
    view->SetPress();
    view->SetLifted(true);
    ActiveEffectSquares(view);
    // A copy left over from a drag whose board was replaced meanwhile.
    if (engine::GameObject* stale = model.get()) {
        stale->SetActive(false);
        engine::Destroy(stale);
    }
    model = nullptr;
    const std::shared_ptr<Theme>& theme = ThemeResource::Require().CurrentTheme();
    const auto expression = theme->SquareExpression(cell->Value());
    // A missing picture does not cancel the pick: model stays null, nothing follows the finger,
    // and the release still reaches Merge. Values count from 0, so value 4 is logged as level 5.
    if (!expression) {
        engine::Log::Error(
            fmt::format("{0} has no president for a piece of level {1}: the lifted piece shows none",
                        theme->name, cell->Value() + 1));
        return;
    }
    const engine::GameObject* templ = BoardAssets::Template(expression->prefab);
    if (!templ) return;
    engine::GameObject* copy = engine::Instantiate(templ, transform());
    model = copy;
    // Above everything while held: the pieces, the plates and the HUD.
    for (engine::MeshRenderer* renderer : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetSortingOrder(BoardLayers::DraggedSortingOrder);
}

// Needs a view with a cell, as Handle has checked. The picked view is left out, and each lit view
// is kept in equalSquares so that exactly those are restored.
void PlayerController::ActiveEffectSquares(SquareView* view) {
    equalSquares.Reset();
    ::SubGame* board = SubGame();
    if (!board) return;
    const std::shared_ptr<Square> picked = view->Square();
    for (const auto& other : board->SquareViews) {
        if (!other || other.get() == view) continue;
        const auto& cell = other->Square();
        if (cell && cell->IsActive() && cell->Value() == picked->Value()) {
            other->SetBackgroundPress();
            equalSquares->push_back(other);
        }
    }
}

void PlayerController::DisableEffectSquares() {
    // A view may have been destroyed during the drag, which leaves its handle empty.
    for (const auto& view : equalSquares)
        if (view) view->ResetBackground();
    equalSquares.Reset();
}

// Here main is the cell dropped on and support the cell the piece came from. A drop outside the
// cells, or back on its own cell, changes nothing.
void PlayerController::Merge() {
    if (!squareView) return;
    SquareView* target = ViewUnderPointer();
    if (!target || target == squareView.get()) return;
    const std::shared_ptr<::GameData> record = GameData();
    if (!record) return;
    const std::shared_ptr<Square> main = target->Square();
    const std::shared_ptr<Square> support = CurrentSquare();
    if (!main || !support) return;

    if (support->IsActive() && main->IsActive() && support->Value() == main->Value()) {
        // Values count from 0: with 10 animals the top piece has value 9, and 9 + 1 == 10 takes
        // this branch.
        if (main->Value() + 1 == ThemeResource::Require().AnimalCount()) {
            // Two top-level pieces end the theme instead of merging.
            if (ThemeResource::Require().ThemeEnd())
                BoardPopups::ShowPresidentMax();
            else
                BoardPopups::ShowWin();
        } else {
            // The whole object is switched off, not just its renderers: the Reset that follows
            // turns the renderers back on, and SetLifted brings the plate back only for an active
            // model.
            if (engine::GameObject* hidden = squareView->MainModel()) hidden->SetActive(false);
            const engine::Ref<PlayerController> self(this);
            // The completion runs after the animation, so it holds the record and both cells
            // itself and does not ask for the current board again. The controller is held by a
            // handle, and the record is merged even if it has gone.
            CommandProcess::Instance().ExecuteCommand(
                std::make_shared<MergeCommand>(target, [self, record, main, support] {
                    record->Merge(main, support);
                    if (PlayerController* c = self.get()) c->StartRoutine(c->NewPet(main, record));
                    SoundManager::Instance()->PlayMergeSound();
                }));
        }
    }
    record->Move(main, support);
    record->Convert(main, support);
    SoundManager::Instance()->PlayMoveSound();
}

// Announces a piece that is the only one of the highest level. With a top value of 5, a single 5
// on the board gives a count of 1 and shows the popup; a second 5 gives 2 and shows nothing.
// Disabled cells count too.
engine::Routine PlayerController::NewPet(std::shared_ptr<Square> su, std::shared_ptr<::GameData> record) {
    const bool isTop = su->Value() == record->ValueMax();
    co_await engine::NextFrame{};
    const int top = record->ValueMax();
    int count = 0;
    for (const auto& cell : record->board->data)
        if ((cell->IsActive() || cell->IsDisable()) && cell->Value() == top) ++count;
    if (isTop && count == 1) {
        BoardPopups::ShowNewCharacter();
        EventDispatcher::Instance().Dispatch(EventKey::NEW_PET);
    }
}

// Also runs with nothing picked, since each part checks its own handle. The view is restored
// before squareView is cleared, and the copy is switched off because its destruction waits for the
// frame's end.
void PlayerController::Reset() {
    if (squareView) {
        squareView->SetLifted(false);
        squareView->Reset();
    }
    DisableEffectSquares();
    squareView = nullptr;
    if (engine::GameObject* copy = model.get()) {
        copy->SetActive(false);
        engine::Destroy(copy);
    }
    model = nullptr;
}
