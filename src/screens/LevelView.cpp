#include "screens/LevelView.h"

#include <string>

#include "board/SquareView.h"
#include "board/SubGame.h"
#include "foundation/EventDispatcher.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/Square.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/RateMePopup.h"
#include "screens/RunningGame.h"
#include "ui/StackUI.h"

namespace {
// Every sixth level (0, 6, 12 ...) asks for a rating until the player has rated.
constexpr int RatingEvery = 6;
} // namespace

void LevelView::Start() {
    StartRoutine(StartRoutineBody());
}

// These registrations must mirror the removals in OnDisable, key for key and method for method;
// one left behind would keep the bus calling a disabled view.
void LevelView::OnEnable() {
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventKey::LEVEL_CHANGED, this, &LevelView::OnLevelChanged);
    bus.AddListener(EventKey::DO_MERGE, this, &LevelView::OnMerge);
    bus.AddListener(EventKey::MANAGER_STARTGAME, this, &LevelView::OnStartGame);
}

void LevelView::OnDisable() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventKey::LEVEL_CHANGED, this, &LevelView::OnLevelChanged);
    bus.RemoveListener(EventKey::DO_MERGE, this, &LevelView::OnMerge);
    bus.RemoveListener(EventKey::MANAGER_STARTGAME, this, &LevelView::OnStartGame);
}

std::shared_ptr<GameData> LevelView::GameData() const {
    return screens::RunningGameData();
}

const std::vector<engine::Ref<SquareView>>* LevelView::SquareViews() const {
    SubGame* board = screens::RunningBoard();
    return board ? &board->SquareViews.get() : nullptr;
}

// The first refresh waits one frame instead of running inside Start. It goes through
// OnLevelChanged, so it can also open the rating prompt.
engine::Routine LevelView::StartRoutineBody() {
    co_await engine::NextFrame{};
    OnExpChanged();
    OnLevelChanged();
}

void LevelView::OnExpChanged() {
    // Without a running board there is nothing to show (between two boards).
    const auto data = GameData();
    if (!data || !process) return;
    process->SetFillAmount(screens::ExpRatio(*data));
}

void LevelView::OnLevelChanged() {
    const auto data = GameData();
    if (!data) return;
    if (levelText) levelText->SetText(std::to_string(data->level));
    // Every sixth level from the sixth: a new game at level 0 is not asked.
    if (data->level < 1 || data->level % RatingEvery != 0 || Settings::Rated()) return;
    if (StackUI* stack = StackUI::Instance()) stack->Show<RateMePopup>(std::any{}, false, true);
}

// A new board brings its own level: the number and the ring follow it (the
// rating step belongs to level changes and to the view's start).
void LevelView::OnStartGame() {
    const auto data = GameData();
    if (!data) return;
    if (levelText) levelText->SetText(std::to_string(data->level));
    OnExpChanged();
}

// The event must carry a std::shared_ptr<Square>; the pointer form of any_cast yields null for
// another type, so such an event is ignored instead of throwing.
void LevelView::OnMerge(const std::any& data) {
    const auto* square = std::any_cast<std::shared_ptr<Square>>(&data);
    const auto* views = SquareViews();
    if (!square || !*square || !views || !effectPrefab) return;
    const SquareView* view = nullptr;
    // Views are matched by the identity of the square they show, not by its value, since several
    // pieces can share a level.
    for (const auto& v : *views)
        if (v && v->Square() == *square) {
            view = v.get();
            break;
        }
    // The board was rebuilt since the merge: no piece to fly from.
    if (!view) return;
    engine::GameObject* copy = engine::Instantiate(effectPrefab.get());
    copy->transform()->SetPosition(view->transform()->position() + glm::vec3(0.0f, 0.7f, 0.0f) -
                                   glm::vec3(0.0f, 0.0f, 0.5f));
    // Without a level label the trail flies to this view's own position.
    engine::Tween::Move(copy->transform(),
                        screens::WorldPointOf(levelText ? levelText->transform() : transform()), FlightTime);
    StartRoutine(IEDestroy(copy, FlightTime));
}

// The handle is taken by value so that the suspended routine owns its copy. With the constants
// here the trail flies for 1 second, stops emitting, waits 1 more second for its particles to
// fade, and is then destroyed with a further delay of 1 second, about 3 seconds after the merge.
engine::Routine LevelView::IEDestroy(engine::Ref<engine::GameObject> e, float t) {
    co_await engine::Seconds{t};
    if (e)
        if (auto* particles = e->GetComponent<engine::ParticleSystem>()) particles->Stop();
    // Runs even if the trail has already been destroyed, so the bar still catches up with the
    // merge.
    OnExpChanged();
    co_await engine::Seconds{1.0};
    if (e) engine::Destroy(e.get(), 1.0f);
}
