#include "platform/core/Application.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Time.h"

namespace engine {
namespace {
Application* g_current = nullptr;
} // namespace

Application::Application() {
    if (g_current) throw std::logic_error("only one Application may run at a time");
    g_current = this;
    Scene::Active().Clear();
    Time::Reset();
}

Application::~Application() {
    Scene::Active().Clear();
    g_current = nullptr;
}

Application* Application::Current() {
    return g_current;
}

Application::HookId Application::AddHook(Phase phase, std::function<void()> fn) {
    const HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Application::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
    if (!inFrame_)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                     hooks_.end());
}

void Application::RunHooks(Phase phase) {
    // A hook may add hooks (the first tween of a run installs the tween layer), which
    // can move the list: each one runs from a copy.
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        std::function<void()> fn = hooks_[i].fn;
        fn();
    }
}

void Application::SetFocus(bool hasFocus) {
    focusEvents_.push_back(hasFocus);
}

void Application::SetPaused(bool paused) {
    pauseEvents_.push_back(paused);
}

void Application::Quit() {
    quitRequested_ = true;
}

void Application::Shutdown() {
    if (hasQuit_) return;
    hasQuit_ = true;
    scene().ForEachRunning([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Application::Step(float dt) {
    if (hasQuit_) return;
    inFrame_ = true;
    Scene& s = scene();
    Time::BeginFrame(dt);

    RunHooks(Phase::Input);
    auto focus = std::move(focusEvents_);
    focusEvents_.clear();
    for (bool f : focus) {
        hasFocus_ = f;
        s.ForEachRunning([f](Behaviour& b) { b.OnApplicationFocus(f); });
    }
    auto pause = std::move(pauseEvents_);
    pauseEvents_.clear();
    for (bool p : pause) {
        paused_ = p;
        s.ForEachRunning([p](Behaviour& b) { b.OnApplicationPause(p); });
    }

    s.RunStartPass();
    s.RunUpdatePass();
    s.routines().RunUpdatePass();
    RunHooks(Phase::Animate);
    s.RunLateUpdatePass();
    RunHooks(Phase::Render);
    s.routines().RunEndOfFramePass();
    RunHooks(Phase::EndOfFrame);
    s.ProcessDestroys(true);
    s.ProcessReload();

    inFrame_ = false;
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                 hooks_.end());
    if (quitRequested_) Shutdown();
}

} // namespace engine
