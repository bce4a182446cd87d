/*
 * Drives the scene's passes and the modules' hooks through Step, one frame per call. Focus, pause
 * and quit calls only leave a note, which Step acts on at a fixed point of a frame. Hooks of all
 * phases share one list sorted by place, and RunHooks walks it for one phase at a time. Hooks may
 * add or remove others as they run: an addition shifts the running index, a removal is only marked
 * until the frame ends.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <stdexcept>

#include <time.h>

#include "platform/core/QuitSignals.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {
// CPU time of the calling thread, so time spent asleep does not count. 2 s and 500000 ns give
// 2000.5 ms.
double FrameProfile::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

Application::Application() : runtime_(&Runtime::Current()) {
    Application*& current = RuntimeParts::application();
    // Thrown before anything is changed, so the first application keeps its scene and clock.
    if (current) throw std::logic_error("only one Application may run at a time");
    current = this;
    Scene::Active().Clear();
    Time::Reset();
    runtime_->installHooks_(*this);
}

Application::~Application() {
    if (!runtime_) return;
    const Runtime::Inside inside(*runtime_);
    Scene::Active().Clear();
    // The modules whose hooks these are learn in this run that the application ended.
    hooks_.clear();
    RuntimeParts::application() = nullptr;
}

void Application::RunEnds() {
    hooks_.clear();
    // Tells the destructor that the run is gone, so that it returns without touching it.
    runtime_ = nullptr;
}

Application* Application::Current() {
    return RuntimeParts::application();
}

Application::HookId Application::AddHook(Phase phase, std::function<void()> fn, HookPlace place) {
    const HookId id = nextHook_++;
    // upper_bound lands behind hooks of the same place, which keeps those in the order they were
    // added.
    const auto at = std::upper_bound(hooks_.begin(), hooks_.end(), place,
                                     [](HookPlace p, const Hook& h) { return p < h.place; });
    const size_t index = static_cast<size_t>(at - hooks_.begin());
    hooks_.insert(at, {id, phase, place, std::make_unique<std::function<void()>>(std::move(fn))});
    // With hook 2 running, an insert at 1 moves it to 3; without this step the loop would go on to
    // 3 and run it twice.
    if (inFrame_ && index <= runningHook_) ++runningHook_;
    return id;
}

void Application::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.removed = true;
    if (!inFrame_) EraseRemovedHooks();
}

std::vector<Application::HookPlace> Application::hookPlaces(Phase phase) const {
    std::vector<HookPlace> out;
    for (const Hook& h : hooks_)
        if (h.phase == phase && !h.removed) out.push_back(h.place);
    return out;
}

void Application::EraseRemovedHooks() {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
                 hooks_.end());
}

void Application::RunHooks(Phase phase) {
    // A hook may add hooks (the first tween of a run installs the tween layer), which
    // can move the list, or remove one, itself included: the callable lives on the
    // heap, so it stays where it is, and a removed one is erased after the frame.
    const HookId addedBefore = nextHook_;
    for (runningHook_ = 0; runningHook_ < hooks_.size(); ++runningHook_) {
        const Hook& h = hooks_[runningHook_];
        // Ids only rise, so one at or above the count taken before the loop belongs to a hook
        // added during this phase.
        if (h.phase != phase || h.removed || h.id >= addedBefore) continue;
        std::function<void()>& fn = *h.fn;
        if (fn) fn();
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
    // Set before the callbacks, so a behaviour that calls Shutdown from its own does not start a
    // second round.
    hasQuit_ = true;
    scene().ForEachRunning([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Application::Step(float dt) {
    if (hasQuit_) return;
    if (QuitSignals::Received()) quitRequested_ = true;
    inFrame_ = true;
    Scene& s = scene();
    double last = profiling_ ? FrameProfile::ThreadCpuMs() : 0;
    // Books the time since the mark before it: readings of 10, 12 and 15 ms give steps of 2 and 3.
    auto mark = [&](FrameProfile::Step step) {
        if (!profiling_) return;
        const double now = FrameProfile::ThreadCpuMs();
        profile_.ms[step] = now - last;
        last = now;
    };
    Time::BeginFrame(dt);

    RunHooks(Phase::Input);
    // The list is taken out before it is delivered, so a SetFocus call made by a behaviour here
    // waits for the next frame and does not disturb the loop.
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
    mark(FrameProfile::Input);

    s.RunStartPass();
    mark(FrameProfile::Start);
    s.RunUpdatePass();
    mark(FrameProfile::Update);
    s.routines().RunUpdatePass();
    mark(FrameProfile::Routines);
    RunHooks(Phase::Animate);
    mark(FrameProfile::Animate);
    s.RunLateUpdatePass();
    mark(FrameProfile::LateUpdate);
    RunHooks(Phase::Render);
    mark(FrameProfile::Render);
    s.routines().RunEndOfFramePass();
    RunHooks(Phase::EndOfFrame);
    mark(FrameProfile::EndOfFrame);
    s.ProcessDestroys(true);
    s.ProcessReload();
    mark(FrameProfile::Destroy);

    // Cleared before the quit step, so a hook removed in OnApplicationQuit is erased at once; no
    // later frame would do it.
    inFrame_ = false;
    EraseRemovedHooks();
    if (quitRequested_) Shutdown();
}

} // namespace engine
