#include "board/effects/EffectMerch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "board/BoardAssets.h"
#include "board/Game.h"
#include "board/SubGame.h"
#include "board/SquareView.h"
#include "board/effects/EffectController.h"
#include "model/GameResource.h"
#include "model/SquareExpression.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace {
// A star burst outlives its particles; it is cleared away after this.
constexpr float kStarLifetime = 5.0f;

// The copies slide over the neighbouring cells: they draw above the pieces there.
engine::GameObject* Raised(engine::GameObject* copy) {
    for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetSortingOrder(r->sortingOrder() + 1);
    return copy;
}
// The x of the running board's leftmost and rightmost cell centres.
std::optional<std::pair<float, float>> BoardColumns() {
    const Game* game = Game::Instance();
    const SubGame* board = game ? game->SubGame() : nullptr;
    if (!board) return std::nullopt;
    std::optional<std::pair<float, float>> out;
    for (const auto& view : board->SquareViews) {
        if (!view) continue;
        const float x = view->transform()->position().x;
        out = out ? std::pair{std::min(out->first, x), std::max(out->second, x)} : std::pair{x, x};
    }
    return out;
}
} // namespace

engine::Routine EffectMerch::Run(engine::Ref<SquareView> squareView) {
    if (!squareView) co_return;
    // The routine runs on the dispatcher: this effect may be gone after any wait.
    const engine::Ref<EffectMerch> self(this);

    squareView->SetPress();
    const glm::vec3 cell = squareView->transform()->position();
    transform()->SetPosition(cell + offset);
    // A slide cut short by an earlier run must not pull against this one.
    if (a) engine::Tween::Kill(a.get());
    if (b) engine::Tween::Kill(b.get());
    // The copies start a unit either side, but never beyond the board's
    // outer columns: in an edge column the outer copy starts over the cell.
    float left = -1.0f, right = 1.0f;
    if (const auto columns = BoardColumns()) {
        left = std::max(left, std::min(0.0f, columns->first - cell.x));
        right = std::min(right, std::max(0.0f, columns->second - cell.x));
    }
    if (a) a->SetLocalPosition({left, 0.0f, 0.0f});
    if (b) b->SetLocalPosition({right, 0.0f, 0.0f});

    DestroyCopies();
    const std::shared_ptr<::SquareExpression> shown = squareView->SquareExpression();
    if (const engine::GameObject* piece = shown ? BoardAssets::Template(shown->prefab) : nullptr) {
        if (a) ap = Raised(engine::Instantiate(piece, a.get()));
        if (b) bp = Raised(engine::Instantiate(piece, b.get()));
    }
    if (a) engine::Tween::LocalMove(a.get(), glm::vec3(0.0f), time).SetEase(ease);
    if (b) engine::Tween::LocalMove(b.get(), glm::vec3(0.0f), time).SetEase(ease);

    co_await engine::Seconds{time};
    if (!self) co_return;
    DestroyCopies();
    if (!squareView) co_return;
    squareView->DoMerge();
    squareView->Reset();
    BurstStars(squareView->transform()->position());
}

void EffectMerch::DestroyCopies() {
    if (ap) engine::Destroy(ap.get());
    if (bp) engine::Destroy(bp.get());
    ap = nullptr;
    bp = nullptr;
}

void EffectMerch::BurstStars(const glm::vec3& at) {
    const auto resources = GameResource::Instance();
    const engine::GameObject* templ = resources ? BoardAssets::Template(resources->starEffect) : nullptr;
    if (!templ) return;
    engine::GameObject* stars = engine::Instantiate(templ, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* controller = stars->GetComponent<EffectController>()) controller->Set(effectTarget.get());
    stars->SetActive(true);
    engine::Destroy(stars, kStarLifetime);
}
