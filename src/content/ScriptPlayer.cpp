/*
 * Starts each scripted action once game time reaches its time and turns it into scheduled touches,
 * injected keys, a focus change, a slider move, a quit or a hook call. Update walks the list with
 * one cursor, so actions start in list order, and Run carries out one of them. Element names are
 * looked up in the active scene when the action starts, not when the script is set. A target that
 * cannot be found is logged and kept as a warning, and the script goes on.
 */
#include "content/ScriptPlayer.h"

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "ui/Slider.h"

namespace {

// Touches of a script use their own finger so they never mix with a real one.
constexpr int kScriptFinger = 7;
// A drag moves over this many frames between its press and its release.
constexpr int kDragMoveFrames = 4;

// Walks depth first, parent before children, and overwrites `last` at each match, so a matching
// child wins over its parent. An inactive object hides its whole subtree.
void Collect(engine::GameObject* go, const std::string& name, engine::GameObject*& last) {
    if (!go->activeInHierarchy()) return;
    if (go->name() == name && go->GetComponent<engine::ui::RectTransform>()) last = go;
    for (engine::Transform* c : go->transform()->children())
        Collect(c->gameObject(), name, last);
}

} // namespace

// Rewinds to the first action; warnings gathered earlier stay.
void ScriptPlayer::SetScript(std::vector<ScriptAction> actions) {
    actions_ = std::move(actions);
    next_ = 0;
}

engine::GameObject* ScriptPlayer::FindUiObject(const std::string& name) {
    // Later in hierarchy order draws on top, so the last match is the topmost.
    engine::GameObject* last = nullptr;
    for (engine::GameObject* root : engine::Scene::Active().roots())
        Collect(root, name, last);
    return last;
}

std::optional<glm::vec2> ScriptPlayer::FindUiPoint(const std::string& name) {
    engine::GameObject* last = FindUiObject(name);
    if (!last) return std::nullopt;
    auto* rt = last->GetComponent<engine::ui::RectTransform>();
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 40) and
    // (300, 80) give (200, 60).
    return glm::vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

void ScriptPlayer::Warn(const ScriptAction& a, const std::string& what) {
    std::string msg = fmt::format("script line {0}: {1}", a.line, what);
    engine::Log::Warning(msg);
    warnings_.push_back(std::move(msg));
}

void ScriptPlayer::Update() {
    // The small margin lets a clock a hair short count as reached: 1.9999995 starts an action set
    // for 2.0. Several due actions start in the same frame.
    while (next_ < actions_.size() && actions_[next_].time <= engine::Time::time() + 1e-6) {
        Run(actions_[next_]);
        // Moves on even after a warning, so a failed action is not retried.
        ++next_;
    }
}

void ScriptPlayer::Run(const ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    using engine::Input;
    using engine::TouchPhase;
    engine::Application* app = engine::Application::Current();
    switch (a.kind) {
    case Kind::Drag: {
        auto from = cellScreenPoint ? cellScreenPoint(a.from) : std::nullopt;
        auto to = cellScreenPoint ? cellScreenPoint(a.to) : std::nullopt;
        if (!from || !to) {
            Warn(a, "drag: the board is not on screen");
            return;
        }
        Input::ScheduleTouch(0, kScriptFinger, TouchPhase::Began, *from);
        // With four moves t is 0.25, 0.5, 0.75 and 1, so the finger is already on the target one
        // frame before its release.
        for (int i = 1; i <= kDragMoveFrames; ++i) {
            const float t = static_cast<float>(i) / kDragMoveFrames;
            Input::ScheduleTouch(i, kScriptFinger, TouchPhase::Moved, *from + (*to - *from) * t);
        }
        Input::ScheduleTouch(kDragMoveFrames + 1, kScriptFinger, TouchPhase::Ended, *to);
        break;
    }
    case Kind::Tap: {
        auto p = FindUiPoint(a.name);
        if (!p) {
            Warn(a, fmt::format("tap: no active element named '{0}'", a.name));
            return;
        }
        Input::ScheduleTouch(0, kScriptFinger, TouchPhase::Began, *p);
        Input::ScheduleTouch(1, kScriptFinger, TouchPhase::Ended, *p);
        break;
    }
    case Kind::FocusOut:
        if (app) app->SetFocus(false);
        break;
    case Kind::FocusIn:
        if (app) app->SetFocus(true);
        break;
    case Kind::Quit:
        if (app) app->Quit();
        break;
    case Kind::Set: {
        engine::GameObject* go = FindUiObject(a.name);
        // Only the topmost element of that name is tried; one without a Slider gives the warning.
        Slider* slider = go ? go->GetComponent<Slider>() : nullptr;
        if (!slider) {
            Warn(a, fmt::format("set: no active slider named '{0}'", a.name));
            return;
        }
        slider->Slide(a.value);
        break;
    }
    case Kind::Key: {
        // A press and its release: the input step spreads them over two frames.
        const engine::KeyCode key = engine::KeyFromName(a.name);
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        break;
    }
    case Kind::Dev:
        if (devHook)
            devHook(a.name);
        else
            Warn(a, "dev: no developer hooks in this scene");
        break;
    }
}
